/*
 * Runs the base button's click first, then asks SocialController for the leaderboard.
 */
#include "game/services/RankingButton.h"

#include "game/services/SocialController.h"

namespace game {

void RankingButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    SocialController::Instance()->ShowLeaderboard();
}

}  // namespace game
