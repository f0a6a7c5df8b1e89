#pragma once
// The button widget: four states, each with a sprite name and a colour, tinting its target and the
// widgets below it on every state change; clicks come from the UI system's hit test.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/ClickHandler.h"
#include "engine/ui/LiveTarget.h"

namespace eng {

class UISprite;
class Widget;

enum class ButtonState { Normal, Hover, Pressed, Disabled };

class UIButton : public Component, public ClickHandler {
public:
    // The object whose widgets are tinted and whose sprite shows the state sprite; null (or a
    // destroyed object) for this button's own object.
    Object* TintTarget = nullptr;
    float TintDuration = 0.2f;

    Color DefaultColor = Color::White();
    // Kept with the other state colours for the scene's record; hover shows the default colour.
    Color HoverColor{225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f};
    Color PressedColor{183.0f / 255.0f, 163.0f / 255.0f, 123.0f / 255.0f, 1.0f};
    Color DisabledColor{0.5f, 0.5f, 0.5f, 1.0f};

    // An empty state sprite shows the normal one; an empty normal sprite is taken from the target's
    // sprite at the first state change.
    std::string NormalSprite;
    std::string HoverSprite;
    std::string PressedSprite;
    std::string DisabledSprite;

    // Runs on every click, after the click handlers listed before this button on its object.
    Event<> Clicked;

    // The widget's own switch: a disabled button takes no clicks and shows its disabled look.
    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool enabled);
    // Whether a click may reach it now.
    bool AcceptsClicks() const { return _isEnabled && IsActiveAndEnabled(); }

    ButtonState State() const { return _state; }
    // Applies the state's colour and sprite; immediate ends every colour tween at its end colour.
    void SetState(ButtonState state, bool immediate);
    // The colour a state tints with, after the hover rule.
    Color StateColor(ButtonState state) const;
    const std::string& StateSprite(ButtonState state) const;

    Object& Target() const;
    // The widget whose rectangle is the button's hit area: the first one on the button's object.
    Widget* HitWidget() const;
    UISprite* TargetSprite() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnClick() override { Clicked.Raise(); }

private:
    void ApplyState(bool immediate);

    bool _isEnabled = true;
    ButtonState _state = ButtonState::Normal;
    LiveTarget _target;
};

}  // namespace eng
