#pragma once
// The game's outward-facing social functions: the leaderboard report, sharing, the rating dialog
// and the store page.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/bridge/DialogService.h"
#include "engine/core/Event.h"
#include "game/common/Singleton.h"

namespace game {

class SocialController : public Singleton<SocialController> {
public:
    static constexpr const char* LEADERBOARD_ID = "mirabont_leaderboard_1";
    static constexpr const char* SCREENSHOT_FILE = "kivo_screenshot.png";
    static constexpr const char* RATE_TITLE = "Velloran";
    static constexpr const char* RATE_MESSAGE =
        "If you enjoy playing Velloran, please take a moment to rate it. Thanks for your support !";
    static constexpr const char* RATE_POSITIVE = "Rate";
    static constexpr const char* RATE_NEGATIVE = "No Thanks !";
    static constexpr const char* RATE_NEUTRAL = "Later";
    static constexpr const char* STORE_PACKAGE = "com.telvor.Tamblo";

    std::string message =
        "Just try to move the box to it position. Don't hesitate and lose your patient !\nPlay Now "
        "\xE2\x9E\xA1 ";
    std::string screenshotMessage =
        "I just solved stage {0} in #k.i.v.o #impossible ! Do you want to try ?\n";
    std::string url;  // the share link, a setting; empty: the text goes without one

    // Kept with no caller: nothing raises it and nothing listens (no ranking lookup on this platform).
    static inline eng::Event<int> OnGetUserRankingComplete;

    void Awake() override;

    // Kept with no caller in the game: there is no sign-in here, and no control reports a score.
    void AuthenticateToGameCenter() {}
    void ReportScore(int64_t score, int type);
    // Called only by the ranking button, which the scene does not place.
    void ShowLeaderboard() {}
    // The text names the level just solved (the stage, once a clear has moved it on) in place of {0}.
    void ShareScreenshot();
    // SCREENSHOT_FILE in the data folder; empty when there is none.
    std::string ScreenshotPath();
    // Kept with no caller in the game: the clear asks the plug-in for a rating
    // (NativeController::ShowRatePopup) rather than this dialog of the game's own, which
    // ShowAlertAction answers.
    void ShowRatingDialog();
    void ShowRatePopup();
    void ShowAlertAction(eng::DialogResult result);
    void OpenPlayStore();

private:
    std::function<void(bool)> _reportDone;
    std::function<void(bool)> _reportDoneOther;
};

}  // namespace game
