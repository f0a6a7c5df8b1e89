/*
 * Rechecks the balance and the locked skins when enabled and at each coin change, and passes a
 * click on to the skin controller.
 */
#include "game/progress/UnlockRandomButton.h"

#include "game/common/UserData.h"
#include "game/progress/SkinController.h"

namespace game {

void UnlockRandomButton::OnEnable() {
    UserData::OnCoinChange.Add(this, &UnlockRandomButton::CheckStatus);
    CheckStatus();
}

void UnlockRandomButton::OnDisable() {
    UserData::OnCoinChange.Remove(this, &UnlockRandomButton::CheckStatus);
}

void UnlockRandomButton::CheckStatus() {
    // Starts from disabled, so both a short balance and an empty range leave it off. Max is
    // exclusive.
    DisableButton();
    if (UserData::TotalCoin() < Cost) return;
    for (int id = Min; id < Max; ++id)
        if (UserData::GetSkinStatus(id) == 0) EnableButton();
}

void UnlockRandomButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    SkinController::Instance()->RandomUnlock(Cost, Min, Max);
}

}  // namespace game
