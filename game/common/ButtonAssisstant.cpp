/*
 * Finds the widgets on the button's own object and drives them for the subclasses. Awake fills the
 * pointers that were not set beforehand, a click fires the animator trigger before the subclass's
 * action, and the update methods copy one look into all four button states.
 */
#include "game/common/ButtonAssisstant.h"

namespace game {

void ButtonAssisstant::Awake() {
    if (!_animator) _animator = GetObject().GetComponent<eng::Animator>();
    if (!_button) _button = GetObject().GetComponent<eng::UIButton>();
    if (!_sprite) _sprite = GetObject().GetComponent<eng::UISprite>();
    if (!_transform) _transform = &GetObject();
    _collider = GetObject().GetComponent<eng::BoxBody>();
}

void ButtonAssisstant::OnClick() {
    if (_animator) _animator->SetTrigger(eng::Animator::PRESSED);
    OnClickButton();
}

void ButtonAssisstant::UpdateButtonSprite(const std::string& name) {
    if (!_button) return;
    _button->NormalSprite = name;
    _button->PressedSprite = name;
    _button->HoverSprite = name;
    _button->DisabledSprite = name;
}

// Copies the tint as it is now, so a later change of the sprite's tint needs another call.
void ButtonAssisstant::UpdateButtonColor() {
    if (!_button || !_sprite) return;
    _button->DefaultColor = _sprite->Tint;
    _button->HoverColor = _button->DefaultColor;
    _button->PressedColor = _button->DefaultColor;
    _button->DisabledColor = _button->DefaultColor;
}

void ButtonAssisstant::DisableButton() {
    // Looked up here too, so the call also works before Awake has run.
    if (!_button) _button = GetObject().GetComponent<eng::UIButton>();
    if (_button) _button->SetIsEnabled(false);
}

void ButtonAssisstant::EnableButton() {
    if (!_button) _button = GetObject().GetComponent<eng::UIButton>();
    if (_button) _button->SetIsEnabled(true);
}

}  // namespace game
