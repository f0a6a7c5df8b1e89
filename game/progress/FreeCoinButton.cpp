/*
 * Adds FREE_COINS for a watched video. A press subscribes to the completion event before asking
 * for the video; the handler unsubscribes and then stores the new total, which also raises the
 * coin event.
 */
#include "game/progress/FreeCoinButton.h"

#include "game/progress/UserData.h"
#include "game/services/NativeController.h"

namespace game {

void FreeCoinButton::OnClickButton() {
    NativeController* native = NativeController::Instance();
    if (!native->CanShowVideo()) return;
    // One subscription however often it is pressed, so one watched video pays once.
    if (NativeController::OnVideoComplete.Count(this, &FreeCoinButton::OnVideoComplete) == 0)
        NativeController::OnVideoComplete.Add(this, &FreeCoinButton::OnVideoComplete);
    native->ShowVideoAds();
}

void FreeCoinButton::OnVideoComplete() {
    NativeController::OnVideoComplete.Remove(this, &FreeCoinButton::OnVideoComplete);
    UserData::SetTotalCoin(UserData::AddCoins(UserData::TotalCoin(), FREE_COINS));
}

void FreeCoinButton::OnDestroy() {
    // Drops a subscription still waiting for its video.
    NativeController::OnVideoComplete.Remove(this, &FreeCoinButton::OnVideoComplete);
}

}  // namespace game
