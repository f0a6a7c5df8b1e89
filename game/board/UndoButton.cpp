#include "game/board/UndoButton.h"

#include "game/board/GameController.h"

namespace game {

void UndoButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    GameController::Instance()->Undo();
}

void UndoButton::Start() {
    LateUpdate();
}

// After the frame's tweens: a move recorded at the end of a settle makes the button live in the same
// frame, so the next press finds it so.
void UndoButton::LateUpdate() {
    GameController* controller = GameController::Instance();
    bool live = controller && controller->CanUndo();
    if (Button() && Button()->IsEnabled() != live) live ? EnableButton() : DisableButton();
}

}  // namespace game
