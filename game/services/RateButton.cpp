/*
 * Runs the base button's click, then has SocialController open the store page.
 */
#include "game/services/RateButton.h"

#include "game/services/SocialController.h"

namespace game {

void RateButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    SocialController::Instance()->OpenPlayStore();
}

}  // namespace game
