/*
 * Sets up a world with one layout root and gives tests short ways to build widgets under it and to
 * feed it pointer input. Builders attach components to objects made by the world and hand back
 * plain pointers, which are used only while the UiWorld lives. Pointer helpers queue an event and
 * then tick, so its effects can be checked right after the call. Screen() adds the fixed centre
 * (375, 667) and so is right only for the default screen size.
 */
#pragma once
// A world with a layout root on a 750 x 1334 screen (one pixel per layout unit), and builders for
// the widgets the UI tests need.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/ClickHandler.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"

namespace uitest {

constexpr double FRAME = 1.0 / 60.0;

// The four checks are non-fatal, so one wrong rect shows all its wrong sides at once.
inline void ExpectRect(const eng::Rect& r, float x, float y, float w, float h, float eps = 0.01f) {
    EXPECT_NEAR(r.x, x, eps);
    EXPECT_NEAR(r.y, y, eps);
    EXPECT_NEAR(r.width, w, eps);
    EXPECT_NEAR(r.height, h, eps);
}

// Counts the click notifications its object receives.
class ClickCounter : public eng::Component, public eng::ClickHandler {
public:
    int Clicks = 0;
    void OnClick() override { ++Clicks; }
};

struct UiWorld {
    eng::World World;
    eng::Object* Root;

    explicit UiWorld(eng::Vec2 screen = {750.0f, 1334.0f}) {
        World.SetScreenSize(screen);
        Root = World.CreateObject("UI Root");
        Root->AddComponent<eng::UIRoot>();
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) World.Tick(FRAME);
    }

    eng::UISystem& Ui() { return World.System<eng::UISystem>(); }

    // Layout point (origin at the screen centre, y up) to screen pixels.
    eng::Vec2 Screen(eng::Vec2 layout) const { return {375.0f + layout.x, 667.0f - layout.y}; }

    // A null parent means the layout root, so the sprite is laid out and drawn without further
    // setup.
    eng::UISprite* Sprite(const std::string& name, eng::Object* parent, eng::Vec2 pos, eng::Vec2 size,
                          int depth = 0) {
        eng::Object* o = World.CreateObject(name, parent ? parent : Root);
        o->SetLocalPosition({pos.x, pos.y, 0.0f});
        auto* s = o->AddComponent<eng::UISprite>();
        s->Width = size.x;
        s->Height = size.y;
        s->Depth = depth;
        s->SpriteName = name;
        return s;
    }

    struct ButtonParts {
        eng::Object* Object;
        eng::UISprite* Sprite;
        eng::UIButton* Button;
        ClickCounter* Counter;
    };
    // The counter sits on the same object as the sprite and the button, since it counts the clicks
    // its own object is told of.
    ButtonParts Button(const std::string& name, eng::Vec2 pos, eng::Vec2 size = {200.0f, 100.0f},
                       int depth = 0, eng::Object* parent = nullptr) {
        eng::UISprite* s = Sprite(name, parent, pos, size, depth);
        eng::Object& o = s->GetObject();
        auto* b = o.AddComponent<eng::UIButton>();
        auto* c = o.AddComponent<ClickCounter>();
        return {&o, s, b, c};
    }

    void Press(eng::Vec2 screen) {
        World.QueuePointerDown(screen);
        Tick();
    }
    void Move(eng::Vec2 screen) {
        World.QueuePointerMove(screen);
        Tick();
    }
    void Release(eng::Vec2 screen) {
        World.QueuePointerUp(screen);
        Tick();
    }
    // Both events are queued before the single tick, so press and release fall in the same frame.
    // Press followed by Release spreads them over two.
    void Click(eng::Vec2 screen) {
        World.QueuePointerDown(screen);
        World.QueuePointerUp(screen);
        Tick();
    }
};

// Alpha is compared as well. The default 0.001 is below one step of an 8-bit channel (1/255, about
// 0.004).
inline bool Near(eng::Color a, eng::Color b, float eps = 1e-3f) {
    return std::abs(a.r - b.r) < eps && std::abs(a.g - b.g) < eps && std::abs(a.b - b.b) < eps &&
           std::abs(a.a - b.a) < eps;
}

}  // namespace uitest
