#pragma once
// Base of every on-screen button: gathers its widget references, plays the press animation on a
// click and runs the subclass's action.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/fx/Animator.h"
#include "engine/physics/BoxBody.h"
#include "engine/ui/ClickHandler.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"

namespace game {

class ButtonAssisstant : public eng::Component, public eng::ClickHandler {
public:
    bool Toggle = false;
    std::string SpriteOn;
    std::string SpriteOff;

    void Awake() override;
    // The click notification from the button widget on this object.
    void OnClick() override;
    virtual void OnClickButton() {}

    void UpdateButtonSprite(const std::string& name);
    void UpdateButtonColor();
    void DisableButton();
    void EnableButton();

    eng::UIButton* Button() const { return _button; }
    eng::UISprite* Sprite() const { return _sprite; }

protected:
    eng::Animator* _animator = nullptr;
    eng::UIButton* _button = nullptr;
    eng::UISprite* _sprite = nullptr;
    eng::BoxBody* _collider = nullptr;
    eng::Object* _transform = nullptr;
};

}  // namespace game
