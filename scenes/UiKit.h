#pragma once
// Small builders for the game's widgets, so the scene reads as a layout rather than as plumbing.

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIDock.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"

namespace game::ui {

// Drawing depths of the game scene's layers: the HUD under the controls under the popups.
inline constexpr int DEPTH_HUD = 10;
inline constexpr int DEPTH_CONTROLS = 20;
inline constexpr int DEPTH_POPUP = 50;

eng::Color Rgb(int r, int g, int b, float a = 1.0f);

// Palette of the interface.
struct Colors {
    static eng::Color Ink();        // dark text
    static eng::Color Cream();      // cards
    static eng::Color Primary();    // main buttons
    static eng::Color Secondary();  // small round buttons
    static eng::Color Accent();     // rewards, videos
    static eng::Color Success();    // next, claim
    static eng::Color Dim();        // behind popups
    static eng::Color Star();       // a star earned
    static eng::Color StarOff();    // a star not earned: a pale shadow of the gold on the cream card
};

eng::Object* Node(eng::Object& parent, const std::string& name, eng::Vec2 at);
eng::UISprite* Sprite(eng::Object& parent, const std::string& name, const std::string& sprite, eng::Vec2 at,
                      eng::Vec2 size, eng::Color tint, int depth, bool sliced = false);
eng::UILabel* Label(eng::Object& parent, const std::string& name, const std::string& text, eng::Vec2 at,
                    eng::Vec2 size, int fontSize, eng::Color tint, int depth);
eng::UILabel* Icon(eng::Object& parent, const std::string& name, const std::string& icon, eng::Vec2 at,
                   int size, eng::Color tint, int depth);
// A button object: its sprite is the hit area, with a press punch and an icon and/or caption.
eng::Object* Button(eng::Object& parent, const std::string& name, const std::string& sprite, eng::Vec2 at,
                    eng::Vec2 size, eng::Color tint, int depth, const std::string& icon = {},
                    const std::string& caption = {}, int fontSize = 34);
// The same button made on an object of its own, as a template's root.
eng::Object* ButtonOn(eng::Object& o, const std::string& sprite, eng::Vec2 size, eng::Color tint, int depth,
                      const std::string& icon = {}, const std::string& caption = {}, int fontSize = 34);
// "+50" for ("+", 50): a caption that shows a constant of the game.
std::string Caption(const std::string& prefix, int amount);
// Shows a toggle's off state beyond its sunken sprite: a slash over a faded icon.
class ToggleLook : public eng::Component {
public:
    std::string OffSprite;
    eng::Object* Slash = nullptr;
    eng::UILabel* Icon = nullptr;
    static constexpr float OFF_ICON_ALPHA = 0.45f;

    bool IsOff() const;
    void LateUpdate() override;
};

// The rectangle the top strip hangs from (a hidden sprite on this object): the strip's offsets, fixed
// in layout units, then put its top edge past the screen's top, under a notch too, and its bottom edge
// `Below` layout units under the safe area's top, the HUD's lower edge, whatever the screen's shape.
class TopStripFrame : public eng::Component {
public:
    eng::Object* Strip = nullptr;  // anchored to this object, by its bottom offset
    float Below = 0.0f;

    void Place();
    void OnEnable() override { Place(); }
    void LateUpdate() override { Place(); }
};

// A node kept at a point of the layout root's safe area: `relative` 0..1 across and up it, plus
// `offset` in layout units; a wide screen may put it elsewhere.
eng::Object* Dock(eng::Object& parent, const std::string& name, eng::Vec2 relative, eng::Vec2 offset);
eng::Object* Dock(eng::Object& parent, const std::string& name, eng::DockPlacement tall,
                  eng::DockPlacement wide);
// A position tweener that brings an object in from beyond a screen edge (another on a wide screen);
// hidden, the object is wholly off the screen whatever its shape. Disabled until played.
eng::UITweener* SlideIn(eng::Object& object, eng::ScreenEdge tall, eng::ScreenEdge wide, float duration,
                        float delay);

}  // namespace game::ui
