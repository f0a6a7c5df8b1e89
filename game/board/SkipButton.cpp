#include "game/board/SkipButton.h"

#include "game/board/GameController.h"
#include "game/services/VideoRequest.h"

namespace game {

void SkipButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    // A replay is left at once: nothing is skipped, so no video is owed for it.
    if (auto* board = GetWorld().FindObjectOfType<GameController>(); board && board->IsReplay()) {
        board->Skip();
        return;
    }
    OnMovieAdsComplete();
}

void SkipButton::OnMovieAdsComplete() {
    // Asked on every press, ready or not: the plug-in decides.
    VideoRequest::Ask(*this, [this] { OnVideoComplete(); });
}

void SkipButton::OnVideoComplete() {
    GameController::Instance()->Skip();
}

void SkipButton::OnDisable() {
    VideoRequest::Drop(GetObject());
}

void SkipButton::OnDestroy() {
    VideoRequest::Drop(GetObject());
}

}  // namespace game
