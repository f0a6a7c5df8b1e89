/*
 * Runs the shared button click first, then starts the game and hides the parent panel, if any.
 */
#include "game/board/StartGameButton.h"

#include "game/board/GameController.h"

namespace game {

void StartGameButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    GameController::Instance()->StartGame();
    if (eng::Object* panel = GetObject().Parent()) panel->SetActive(false);
}

}  // namespace game
