/*
 * Switches the game scene's panels and slides its buttons as play moves from title to board to
 * clear screen. Start and each return from a pause compare the stored timestamp with the clock,
 * and a long enough absence opens the daily reward panel. GameData::DailyReward then holds the
 * title back until HideDailyReward clears it. Panels and buttons may be unset; their steps are
 * then skipped.
 */
#include "game/shell/UIController.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/common/GameData.h"
#include "game/common/UserData.h"
#include "game/progress/PackedDateTime.h"
#include "game/services/NativeController.h"

namespace game {
namespace {
void Play(eng::UITweener* tweener, bool forward) {
    if (tweener) tweener->Play(forward);
}
}  // namespace

// An unset panel counts as closed. Help is not among the popups, so the title overlay alone gives
// false.
bool UIController::IsUnderPopup() const {
    if (GameClear && GameClear->ActiveSelf()) return true;
    if (DailyReward && DailyReward->ActiveSelf()) return true;
    if (Levels && Levels->ActiveSelf()) return true;
    return Skin && Skin->ActiveSelf();
}

void UIController::ShowTitle() {
    if (GameData::DailyReward) return;
    Play(ButtonSkin, true);
    Play(ButtonLevels, true);
    if (Help) Help->SetActive(true);
}

void UIController::StartGame() {
    // Help's own active state is the guard: a second call finds it off and does nothing.
    if (!Help || !Help->ActiveSelf()) return;
    // True from here on means that play has begun, which stops HideDailyReward from bringing the
    // title back.
    _showTitle = true;
    Play(ButtonSkin, false);
    Play(ButtonLevels, false);
    Help->SetActive(false);
    Play(ButtonReset, true);
    Play(ButtonSkip, true);
    Play(ButtonSkipAnim, true);
}

// The intervals add up: heart at 0.1 s, confetti at 0.6 s, panel at 2.6 s. IsUnderPopup does not
// count the clear screen until that last step.
void UIController::ShowGameClear() {
    // Without a delay the button leaves at once.
    if (ButtonSkip) ButtonSkip->StartDelay = 0.0f;
    Play(ButtonSkip, false);
    if (ButtonReset) ButtonReset->StartDelay = 0.0f;
    Play(ButtonReset, false);
    // Bound to this controller: a home press mid-sequence drops the remaining steps with the scene.
    eng::Tweens(GetObject())
        .NewSequence(GetObject())
        .AppendInterval(HEART_AT)
        .AppendCallback([this] {
            OnGameClear.Raise();
            if (HeartFx) HeartFx->SetActive(true);
        })
        .AppendInterval(CONFETTI_AFTER)
        .AppendCallback([this] {
            if (ConfettiFx) ConfettiFx->SetActive(true);
        })
        .AppendInterval(PANEL_AFTER)
        .AppendCallback([this] {
            if (GameClear) GameClear->SetActive(true);
            NativeController::Instance()->ShowRatePopup();
        });
}

void UIController::ShowSkin() {
    if (Skin) Skin->SetActive(true);
    if (Skin3D) Skin3D->SetActive(true);
}

void UIController::HideSkin() {
    if (Skin) Skin->SetActive(false);
    if (Skin3D) Skin3D->SetActive(false);
}

void UIController::ShowLevels() {
    if (Levels) Levels->SetActive(true);
}

bool UIController::HideLevels() {
    if (!Levels || !Levels->ActiveSelf()) return false;
    Levels->SetActive(false);
    return true;
}

void UIController::EndGame() {
    Play(ButtonReset, false);
    Play(ButtonSkip, false);
}

void UIController::HideSkipButton() {
    if (!ButtonSkip) return;
    ButtonSkip->StartDelay = 0.0f;
    ButtonSkip->PlayReverse();
}

void UIController::ShowSkipButton() {
    if (!ButtonSkip) return;
    ButtonSkip->StartDelay = 0.0f;
    ButtonSkip->PlayForward();
}

void UIController::Start() {
    CheckDailyReward();
}

void UIController::OnApplicationPause(bool paused) {
    // While a reward is waiting, a pause keeps the old timestamp, so the reward is still due if
    // the game is closed before the claim.
    if (paused && !GameData::DailyReward)
        SaveDateTime();
    else
        CheckDailyReward();
}

void UIController::CheckDailyReward() {
    eng::Application* app = GetWorld().App();
    if (!app) return;
    _currentDate = PackedDateTime::LocalTicks(app->Now());
    eng::PreferenceStore& store = UserData::Store();
    if (store.HasKey(UserData::DAILY_REWARD)) {
        std::optional<int64_t> old = PackedDateTime::Read(store.GetString(UserData::DAILY_REWARD, ""), *app);
        if (!old) return;  // unreadable: no reward; the next pause writes a good value
        _oldDate = *old;
    } else {
        // With no timestamp the elapsed time is zero, so a first run earns nothing.
        _oldDate = _currentDate;
    }
    double minutes = static_cast<double>(_currentDate - _oldDate) / PackedDateTime::TICKS_PER_MINUTE;
    // Part minutes are dropped and the rest is capped: 14.9 minutes gives 14, below the 15 needed,
    // while 500 gives 200. A clock set back gives a negative value and no reward.
    _reward = std::min(static_cast<int>(minutes), DAILY_REWARD_MAX);
    if (_reward >= DAILY_REWARD_MINUTES) {
        GameData::DailyReward = true;
        GameData::DailyRewardValue = _reward;
        if (DailyReward) DailyReward->SetActive(true);
    }
}

std::string UIController::PackedNow() {
    eng::Application* app = GetWorld().App();
    if (!app) return {};
    eng::WallClock now = app->Now();
    return PackedDateTime::Write(PackedDateTime::LocalTicks(now), now.UtcOffsetSeconds);
}

void UIController::SaveDateTime() {
    std::string now = PackedNow();
    if (now.empty()) return;
    UserData::Store().SetString(UserData::DAILY_REWARD, now);
    UserData::Store().Flush();
}

void UIController::SaveDailyClaim(int coins) {
    // The timer restarts with the claim, not when the panel closes 2 s later: a quit in between
    // would otherwise keep the coins and leave the same reward due at the next start.
    std::string now = PackedNow();
    // Without an application there is no new time, so the stored timestamp is passed on unchanged.
    if (now.empty()) now = UserData::Store().GetString(UserData::DAILY_REWARD, "");
    UserData::SaveDailyClaim(coins, now);
}

void UIController::HideDailyReward() {
    // Cleared first, because ShowTitle returns at once while it is set.
    GameData::DailyReward = false;
    if (DailyReward) DailyReward->SetActive(false);
    if (!_showTitle) ShowTitle();
    // Stamped again, so the next reward counts from the closing of the panel.
    SaveDateTime();
}

}  // namespace game
