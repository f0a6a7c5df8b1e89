#pragma once
// Buys a random locked skin; enabled only while the player can afford one and one is left.

#include "game/common/ButtonAssisstant.h"
#include "game/progress/SkinController.h"

namespace game {

class UnlockRandomButton : public ButtonAssisstant {
public:
    int Cost = SkinController::UNLOCK_COST;
    int Min = 0;
    int Max = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnClickButton() override;

    void CheckStatus();
};

}  // namespace game
