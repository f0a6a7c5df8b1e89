/*
 * Fills a JSON state with the screen's size, its safe area and one entry per button that has a hit
 * widget, flagged by a test at the widget's centre.
 */
#include "scenes/LayoutState.h"

#include "engine/core/Object.h"
#include "engine/ui/UIDock.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widget.h"

namespace game {

bool ButtonShown(eng::World& world, const eng::UIButton& button) {
    eng::Widget* widget = button.HitWidget();
    if (!widget || !button.AcceptsClicks() || !widget->IsActiveAndEnabled()) return false;
    if (!eng::MeantShown(button.GetObject())) return false;
    eng::UISystem* ui = world.FindSystem<eng::UISystem>();
    // Another button over the centre makes this one count as hidden, even if its edges still show.
    return ui && ui->ButtonAt(widget->ScreenCenter()) == &button;
}

void AddLayoutState(eng::World& world, nlohmann::json& state) {
    eng::Vec2 size = world.ScreenSize();
    eng::EdgeInsets safe = world.SafeArea();
    // The insets become edges: a height of 1334 with a bottom inset of 34 gives 1300.
    state["screen"] = {{"w", size.x},
                       {"h", size.y},
                       {"safe", {safe.Left, safe.Top, size.x - safe.Right, size.y - safe.Bottom}}};
    nlohmann::json widgets = nlohmann::json::object();
    for (eng::UIButton* button : world.FindObjectsOfType<eng::UIButton>()) {
        eng::Widget* widget = button->HitWidget();
        if (!widget) continue;
        eng::Rect r = widget->ScreenRect();
        // Keyed by name, so of two buttons sharing one the later stays.
        widgets[button->GetObject().Name] = {{"rect", {r.x, r.y, r.x + r.width, r.y + r.height}},
                                             {"shown", ButtonShown(world, *button)}};
    }
    state["widgets"] = widgets;
}

}  // namespace game
