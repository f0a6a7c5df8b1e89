#pragma once
// SDL's events as the engine's input: the mouse or the first finger as the one pointer (in drawable
// pixels), Escape and the Android back key as the back key, focus loss, minimising and the system's
// background as application pause.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;

namespace eng {

class SdlWindow;
class World;

class SdlInput {
public:
    // What an event asks of the platform beyond the world's input.
    enum class Outcome { None, Quit, Screenshot };

    Outcome Handle(World& world, const SDL_Event& event, const SdlWindow& window);
    // Hands the pointer's moves of the events handled so far to the world.
    void Flush(World& world);
    // Forgets a press in progress and anything not yet handed over (the window is closing).
    void DropPointer();

    // Whether the game is in the background now (focus lost, minimised, or sent away by the system).
    bool Paused() const { return _paused; }
    bool Minimized() const { return _minimized; }

private:
    void UpdatePause(World& world);
    void ReleasePointer();
    void Pointer(int kind, Vec2 at);

    bool _focused = true, _minimized = false, _background = false, _paused = false;

    // The pointer: the mouse, or the first finger down, until it comes up.
    enum class PointerSource { None, Mouse, Finger };
    PointerSource _pointerSource = PointerSource::None;
    int64_t _fingerId = 0;
    Vec2 _lastPointer{0.0f};
    struct PendingPointer {
        int Kind;  // 0 down, 1 move, 2 up
        Vec2 At;
    };
    std::vector<PendingPointer> _pendingPointer;
};

}  // namespace eng
