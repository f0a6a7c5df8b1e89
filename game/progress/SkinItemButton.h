#pragma once
// One skin on the skin screen: selects its skin once unlocked, and sparkles when it has just been won.

#include "engine/core/Object.h"
#include "game/common/ButtonAssisstant.h"

namespace game {

class SkinItemButton : public ButtonAssisstant {
public:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnClickButton() override;

    void CheckStatus();
    void OnUnlockSkin(int id);

    int Id() const { return _id; }
    eng::Object* Icon() const { return _icon; }

private:
    int _id = 0;
    eng::Object* _icon = nullptr;
};

}  // namespace game
