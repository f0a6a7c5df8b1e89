/*
 * Drops presses during the lockout; the flag falls before ResetGame runs, and a delayed callback
 * raises it again.
 */
#include "game/board/ResetButton.h"

#include "engine/tween/Tween.h"
#include "game/board/GameController.h"

namespace game {

void ResetButton::OnClickButton() {
    if (!_canReset) return;
    _canReset = false;
    eng::Tweens(GetObject()).NewSequence(GetObject()).AppendInterval(LOCKOUT_SECONDS).AppendCallback([this] {
        _canReset = true;
    });
    GameController::Instance()->ResetGame();
}

}  // namespace game
