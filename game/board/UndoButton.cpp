/*
 * After the shared button click handling, hands the undo to GameController.
 */
#include "game/board/UndoButton.h"

#include "game/board/GameController.h"

namespace game {

void UndoButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    GameController::Instance()->Undo();
}

}  // namespace game
