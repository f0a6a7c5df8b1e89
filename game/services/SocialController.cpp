/*
 * Builds the share text and hands sharing, score reports, rating and store pages to the platform
 * services and the Native bridge. ShareScreenshot depends on a file already written at
 * ScreenshotPath. ShowRatePopup passes its dialog's answer to ShowAlertAction, which can store the
 * refusal that keeps later popups away.
 */
#include "game/services/SocialController.h"

#include <filesystem>

#include "engine/bridge/LeaderboardService.h"
#include "engine/bridge/PlatformServices.h"
#include "engine/bridge/StorePage.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/common/UserData.h"
#include "game/services/GameSettings.h"
#include "game/services/NativeController.h"

namespace game {

void SocialController::Awake() {
    if (KeepFirstPersistent()) return;
    // A link already set on the component wins; the setting only fills an empty one.
    if (url.empty()) url = GameSettings::ShareUrl();
}

void SocialController::ReportScore(int64_t score, int type) {
    auto logResult = [](bool success) {
        eng::Log::Info(success ? "Reported score successfully" : "Failed to report score");
    };
    // The type only picks which stored callback is used, 1 or anything else; both report to the
    // same leaderboard.
    std::function<void(bool)>& done = type == 1 ? _reportDone : _reportDoneOther;
    if (!done) done = logResult;
    eng::PlatformServices::Of(GetWorld()).Leaderboard().ReportScore(score, LEADERBOARD_ID, done);
}

std::string SocialController::ScreenshotPath() {
    eng::Application* app = GetWorld().App();
    std::string folder = app ? app->PersistentDataPath() : std::string();
    return folder.empty() ? std::string() : (std::filesystem::path(folder) / SCREENSHOT_FILE).string();
}

void SocialController::ShareScreenshot() {
    std::string path = ScreenshotPath();
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, so sharing
    // falls back to the plain message.
    if (!path.empty() && std::filesystem::exists(path, ec)) {
        // Works on a copy, so the member keeps its {0} for the next share.
        std::string text = screenshotMessage;
        if (size_t at = text.find("{0}"); at != std::string::npos)
            text.replace(at, 3, std::to_string(UserData::GetCurrentStage()));
        Native::ShareScreenshot(text + url, path);
    } else {
        Native::ShareMessage(message + url);
    }
}

void SocialController::ShowRatingDialog() {
    Native::ShowRatingDialog();
}

void SocialController::ShowRatePopup() {
    if (UserData::WontShowRateDialog()) return;
    eng::World* world = &GetWorld();
    uint64_t self = GetObject().Id();
    eng::PlatformServices::Of(*world).Dialogs().Show(
        {RATE_TITLE, RATE_MESSAGE, RATE_POSITIVE, RATE_NEGATIVE, RATE_NEUTRAL},
        [this, world, self](eng::DialogResult result) {
            // The answer may come after this object is destroyed, so its id is checked before the
            // captured this is used.
            if (world->IsAlive(self)) ShowAlertAction(result);
        });
}

void SocialController::ShowAlertAction(eng::DialogResult result) {
    std::string name = eng::DialogResultName(result);
    if (name == "Positive") {
        if (eng::Application* app = GetWorld().App()) eng::OpenOwnStorePage(*app);
    } else if (name == "Negative") {
        UserData::SetWontShowRateDialog(true);
    }
}

void SocialController::OpenPlayStore() {
    if (eng::Application* app = GetWorld().App()) eng::OpenStorePage(*app, STORE_PACKAGE);
}

}  // namespace game
