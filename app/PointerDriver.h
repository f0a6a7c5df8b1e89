#pragma once
// Plays the game as a finger would: presses, moves and releases in screen pixels, frame by frame.
// The scripted driver, the autoplay and the scene tests all act through it.

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace game {

class PointerDriver {
public:
    static constexpr int DRAG_STEPS = 8;
    // Stop this short of the target cell: the release's snap carries the block the rest of the way,
    // and a float hair past a grid line can never push a long block one cell too far.
    static constexpr float SHORTFALL = 0.25f;

    PointerDriver(eng::World& world, eng::HeadlessPlatform& platform)
        : _world(world), _step([&world, &platform](int n) { platform.Step(world, n); }) {}
    // Any loop that runs `n` frames of the world (the desktop window's, say).
    PointerDriver(eng::World& world, std::function<void(int n)> step)
        : _world(world), _step(std::move(step)) {}

    void Frames(int n) { _step(n); }
    void Press(eng::Vec2 screen);
    void Move(eng::Vec2 screen);
    void Release();

    // Where a world point shows on the screen: through the view on top that has it inside its own
    // rectangle (with the boards stacked, each board's view).
    eng::Vec2 ScreenOf(eng::Vec3 world) const;
    // Where a point of a board object shows, through the view that draws that object.
    eng::Vec2 ScreenOf(const eng::Object& object, eng::Vec3 world) const;
    // Drags board object `index` (its place in the level's entries) `delta` world units along its axis
    // and waits until it has settled: the finger moves the pressed point of the block that far along
    // the block's axis, in its plane. False when there is no such object.
    bool Drag(int index, float delta);
    bool Tap(int index);
    // Presses and releases over the centre of the named object's widget, wherever it is. False when it
    // is not shown.
    bool Click(const std::string& name, std::string* why = nullptr);
    // As a finger would: clicks the named button only where a press reaches it. False, with the
    // reason, when none could: absent, hidden, disabled, off the screen, covered by another widget,
    // or carried away (by a tween, say) while pressed.
    bool ClickReachable(const std::string& name, std::string* why = nullptr);
    // Why a press could not click the named button now; empty when it could.
    std::string WhyNotClickable(const std::string& name) const;
    // Drags every move of one board's optimal solution from its start; the number of moves, or -1
    // when the board cannot be built or solved.
    int DragSolution(bool rightBoard);
    // Frames until the block is still, at most `maxFrames`.
    void WaitSettled(int index, int maxFrames = 120);

    eng::Vec2 Pointer() const { return _pointer; }
    // Where a finger presses a board object to take it: a point of its top that no other object
    // hides.
    eng::Vec2 PressPoint(eng::Object& object) const;

private:
    eng::Object* Entry(int index) const;

    eng::World& _world;
    std::function<void(int n)> _step;
    eng::Vec2 _pointer{0, 0};
};

}  // namespace game
