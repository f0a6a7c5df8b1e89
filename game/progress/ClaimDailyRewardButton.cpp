/*
 * Pays out the pending daily reward, either at once or multiplied by VIDEO_FACTOR after a video. A
 * press starts the payment directly or subscribes to the video's completion, and both paths end in
 * InstantiateInCircle, which disables the buttons and launches the token flight. Disabling the
 * object resets it for the next reward.
 */
#include "game/progress/ClaimDailyRewardButton.h"

#include <string>

#include "game/board/GameData.h"
#include "game/progress/GemTokenFlight.h"
#include "game/services/NativeController.h"
#include "game/shell/UIController.h"

namespace game {

void ClaimDailyRewardButton::OnEnable() {
    if (!IsVideo) {
        if (!_scale) _scale = GetObject().GetComponent<eng::TweenScale>();
    } else if (LabelValue) {
        // The amount is read at each enable, so GameData must hold the reward before the panel
        // opens.
        LabelValue->Text = std::to_string(VIDEO_FACTOR * GameData::DailyRewardValue);
    }
    if (_scale) _scale->PlayForward();
}

void ClaimDailyRewardButton::OnDisable() {
    // The panel closing hands both buttons back ready for the next reward.
    EnableButton();
    _claimed = false;
    if (!IsVideo && _scale) _scale->ResetToBeginning();
}

void ClaimDailyRewardButton::OnDestroy() {
    // The event is static and outlives the button, so a handler left in it would point at a
    // destroyed object.
    NativeController::OnVideoComplete.Remove(this, &ClaimDailyRewardButton::OnVideoComplete);
}

void ClaimDailyRewardButton::OnClickButton() {
    if (_claimed) return;
    if (!IsVideo) {
        InstantiateInCircle(GameData::DailyRewardValue);
        return;
    }
    NativeController* native = NativeController::Instance();
    if (!native->CanShowVideo()) return;
    // A second press while the first video still runs must not make one video pay twice.
    if (NativeController::OnVideoComplete.Count(this, &ClaimDailyRewardButton::OnVideoComplete) == 0)
        NativeController::OnVideoComplete.Add(this, &ClaimDailyRewardButton::OnVideoComplete);
    native->ShowVideoAds();
}

void ClaimDailyRewardButton::OnVideoComplete() {
    InstantiateInCircle(VIDEO_FACTOR * GameData::DailyRewardValue);
    NativeController::OnVideoComplete.Remove(this, &ClaimDailyRewardButton::OnVideoComplete);
}

void ClaimDailyRewardButton::InstantiateInCircle(int howMany) {
    DisableButton();
    if (OtherButton) OtherButton->SetIsEnabled(false);
    // OnClickButton checks this flag, so a click that still arrives during the flight starts no
    // second payment.
    _claimed = true;
    // HideDailyReward runs 2 seconds after the payment starts, whether or not the tokens have
    // landed.
    GemTokenFlight::Pay(GetObject(), Target, GemPrefab, Goal, howMany,
                        [] { UIController::Instance()->HideDailyReward(); });
}

eng::Vec3 ClaimDailyRewardButton::RandomCircle(eng::Vec3 center, float radius) const {
    return GemTokenFlight::RandomCircle(center, radius);
}

}  // namespace game
