/*
 * Runs the base class's click handling first, then has UIController hide the list.
 */
#include "game/shell/LevelsBackButton.h"

#include "game/shell/UIController.h"

namespace game {

void LevelsBackButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    UIController::Instance()->HideLevels();
}

}  // namespace game
