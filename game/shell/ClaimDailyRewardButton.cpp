#include "game/shell/ClaimDailyRewardButton.h"

#include <string>

#include "game/common/GameData.h"
#include "game/progress/GemTokenFlight.h"
#include "game/services/NativeController.h"
#include "game/services/VideoRequest.h"
#include "game/shell/UIController.h"

namespace game {

void ClaimDailyRewardButton::OnEnable() {
    if (!IsVideo) {
        if (!_scale) _scale = GetObject().GetComponent<eng::TweenScale>();
    } else if (LabelValue) {
        LabelValue->Text = std::to_string(VIDEO_FACTOR * GameData::DailyRewardValue);
    }
    if (_scale) _scale->PlayForward();
}

void ClaimDailyRewardButton::OnDisable() {
    // A video still waiting pays nothing once the panel has closed.
    VideoRequest::Drop(GetObject());
    // The panel closing hands both buttons back ready for the next reward.
    EnableButton();
    _claimed = false;
    if (!IsVideo && _scale) _scale->ResetToBeginning();
}

void ClaimDailyRewardButton::OnDestroy() {
    VideoRequest::Drop(GetObject());
}

void ClaimDailyRewardButton::OnClickButton() {
    if (_claimed) return;
    if (!IsVideo) {
        InstantiateInCircle(GameData::DailyRewardValue);
        return;
    }
    if (!NativeController::Instance()->CanShowVideo()) return;
    VideoRequest::Ask(*this, [this] { OnVideoComplete(); });
}

void ClaimDailyRewardButton::OnVideoComplete() {
    // Paid at most once per panel, whatever reports arrive.
    if (_claimed) return;
    InstantiateInCircle(VIDEO_FACTOR * GameData::DailyRewardValue);
}

void ClaimDailyRewardButton::InstantiateInCircle(int howMany) {
    DisableButton();
    if (OtherButton) OtherButton->SetIsEnabled(false);
    // Whichever claim pays, a video the other one still waits for pays nothing.
    VideoRequest::Drop(GetObject());
    if (OtherButton) VideoRequest::Drop(OtherButton->GetObject());
    _claimed = true;
    // Owed first, in the same save that restarts the timer; each token then moves a coin from owed
    // to the total, and whatever a quit leaves owed is paid at the next start.
    UIController::Instance()->SaveDailyClaim(howMany);
    GemTokenFlight::Pay(
        GetObject(), Target, GemPrefab, Goal, howMany, [] { UIController::Instance()->HideDailyReward(); },
        true);
}

eng::Vec3 ClaimDailyRewardButton::RandomCircle(eng::Vec3 center, float radius) const {
    return GemTokenFlight::RandomCircle(center, radius);
}

}  // namespace game
