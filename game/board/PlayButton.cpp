/*
 * Runs the base class's click handling, then asks the controller to start.
 */
#include "game/board/PlayButton.h"

#include "game/board/GameController.h"

namespace game {

void PlayButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    GameController::Instance()->StartGame();
}

}  // namespace game
