#include "engine/ui/UIButton.h"

#include "engine/core/Object.h"
#include "engine/ui/IgnoreTweenEffected.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/Widget.h"

namespace eng {
namespace {

// Tints the widgets of every active object below `object`, skipping the marked ones but not
// their children.
void TintBelow(const Object& object, Color color, float duration) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        const Object& child = *object.Child(i);
        if (!child.ActiveSelf()) continue;
        if (!child.GetComponent<IgnoreTweenEffected>())
            for (Widget* w : child.GetComponents<Widget>())
                if (w->IsActiveAndEnabled()) w->TweenTint(color, duration);
        TintBelow(child, color, duration);
    }
}

}  // namespace

void UIButton::SetIsEnabled(bool enabled) {
    if (enabled == _isEnabled) return;
    _isEnabled = enabled;
    // An inactive button catches up when it is switched on again (OnEnable).
    if (IsActiveAndEnabled()) SetState(enabled ? ButtonState::Normal : ButtonState::Disabled, false);
}

void UIButton::SetState(ButtonState state, bool immediate) {
    // A disabled button only leaves its disabled look through SetIsEnabled.
    if (!_isEnabled && state != ButtonState::Disabled) return;
    if (state == _state && !immediate) return;
    _state = state;
    ApplyState(immediate);
}

Color UIButton::StateColor(ButtonState state) const {
    switch (state) {
        case ButtonState::Normal:
            return DefaultColor;
        case ButtonState::Hover:
            return DefaultColor.a == 0.0f ? Color::White() : DefaultColor;
        case ButtonState::Pressed:
            return PressedColor;
        case ButtonState::Disabled:
            return DisabledColor;
    }
    return DefaultColor;
}

const std::string& UIButton::StateSprite(ButtonState state) const {
    const std::string* name = &NormalSprite;
    switch (state) {
        case ButtonState::Normal:
            break;
        case ButtonState::Hover:
            name = &HoverSprite;
            break;
        case ButtonState::Pressed:
            name = &PressedSprite;
            break;
        case ButtonState::Disabled:
            name = &DisabledSprite;
            break;
    }
    return name->empty() ? NormalSprite : *name;
}

Object& UIButton::Target() const {
    Object* target = _target.Resolve(GetWorld(), TintTarget);
    return target ? *target : GetObject();
}

Widget* UIButton::HitWidget() const {
    return GetObject().GetComponent<Widget>();
}

UISprite* UIButton::TargetSprite() const {
    return Target().GetComponent<UISprite>();
}

void UIButton::ApplyState(bool immediate) {
    // The hover rule replaces a see-through default colour for good, not just for this state.
    if (_state == ButtonState::Hover && DefaultColor.a == 0.0f) DefaultColor = Color::White();
    Color color = StateColor(_state);
    float duration = immediate ? 0.0f : TintDuration;

    Object& target = Target();
    UISprite* sprite = TargetSprite();
    // The first state change finds the target still in its normal look.
    if (NormalSprite.empty() && sprite) NormalSprite = sprite->SpriteName;
    for (Widget* w : target.GetComponents<Widget>()) w->TweenTint(color, duration);
    TintBelow(target, color, duration);

    if (sprite) {
        const std::string& name = StateSprite(_state);
        if (!name.empty()) sprite->SpriteName = name;
    }
}

void UIButton::OnEnable() {
    // A button that starts enabled keeps the colours the scene gave its widgets until a state change.
    ButtonState wanted = _isEnabled ? ButtonState::Normal : ButtonState::Disabled;
    if (wanted != _state) {
        _state = wanted;
        ApplyState(true);
    }
}

void UIButton::OnDisable() {
    if (_state == ButtonState::Hover || _state == ButtonState::Pressed) {
        _state = ButtonState::Normal;
        ApplyState(true);
    }
}

}  // namespace eng
