#include "game/progress/SkipButton.h"

#include "game/board/GameController.h"
#include "game/services/NativeController.h"

namespace game {

void SkipButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    OnMovieAdsComplete();
}

void SkipButton::OnMovieAdsComplete() {
    // One subscription however often it is pressed, so one watched video skips one level.
    if (NativeController::OnVideoComplete.Count(this, &SkipButton::OnVideoComplete) == 0)
        NativeController::OnVideoComplete.Add(this, &SkipButton::OnVideoComplete);
    NativeController::Instance()->ShowVideoAds();
}

void SkipButton::OnVideoComplete() {
    GameController::Instance()->Skip();
    NativeController::OnVideoComplete.Remove(this, &SkipButton::OnVideoComplete);
}

void SkipButton::OnDestroy() {
    NativeController::OnVideoComplete.Remove(this, &SkipButton::OnVideoComplete);
}

}  // namespace game
