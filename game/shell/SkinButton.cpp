/*
 * Checks the coin total and then the skin ids once at start to decide whether the icon shows; a
 * press goes on to the UI controller.
 */
#include "game/shell/SkinButton.h"

#include "game/common/UserData.h"
#include "game/shell/UIController.h"

namespace game {

void SkinButton::Start() {
    _tween = GetObject().GetComponent<eng::TweenPosition>();
    if (UserData::TotalCoin() < BADGE_COINS) return;
    for (int id = 0; id < SKIN_IDS; ++id) {
        if (UserData::GetSkinStatus(id) == 0) {
            if (_tween) _tween->PlayForward();
            if (Icon) Icon->SetActive(true);
            // One id with status 0 is enough.
            return;
        }
    }
}

void SkinButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    UIController::Instance()->ShowSkin();
}

}  // namespace game
