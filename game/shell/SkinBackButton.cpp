/*
 * Requests the interstitial advert first, then has the UI controller hide the skin screen.
 */
#include "game/shell/SkinBackButton.h"

#include "game/services/NativeController.h"
#include "game/shell/UIController.h"

namespace game {

void SkinBackButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    NativeController::Instance()->ShowIntersititalAds();
    UIController::Instance()->HideSkin();
}

}  // namespace game
