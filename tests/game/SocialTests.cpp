// The social functions as a player meets them: the rating dialog and its three answers, the store
// pages, the score report's log line, the share from the clear panel and the privacy page.

#include <fstream>
#include <nlohmann/json.hpp>

#include "GameFixtureHelpers.h"
#include "engine/assets/Assets.h"
#include "engine/bridge/PlatformServices.h"
#include "engine/bridge/ShareService.h"
#include "engine/core/Log.h"
#include "game/services/GameSettings.h"
#include "game/services/SocialController.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

using eng::DialogResult;

// Answers every score report at once with the success it was given.
class FixedLeaderboard : public eng::LeaderboardService {
public:
    explicit FixedLeaderboard(bool success) : _success(success) {}
    void ReportScore(int64_t score, const std::string& id, Done done) override {
        // The report is recorded before the callback runs, and the callback runs inside this call,
        // so a caller's reaction to the result can be checked as soon as ReportScore returns, with
        // no frame in between.
        Reports.push_back({score, id});
        done(_success);
    }
    std::vector<std::pair<int64_t, std::string>> Reports;

private:
    bool _success;
};

// Each test begins with stage index 0 already started. A test that swaps the app or its folder has
// to call StartAt again, because the scene from SetUp goes with the old app.
class SocialTests : public GameFixture {
protected:
    void SetUp() override { StartAt(0); }
    // GameSettings is static and outlives the fixture, so a share link or privacy address set by
    // one test would otherwise reach the next.
    void TearDown() override { GameSettings::ResetToDefaults(); }
    SocialController& Social() { return *SocialController::Instance(); }
    const std::vector<std::string>& Urls() { return _platform.OpenedUrls(); }
    // The service is looked up through the current World at each call, so ask again after a
    // restart instead of keeping the reference. The cast throws std::bad_cast if the world holds
    // another kind of share service.
    eng::RecordingShareService& Share() {
        return dynamic_cast<eng::RecordingShareService&>(eng::PlatformServices::Of(World()).Share());
    }
    // A new run whose platform and store both keep their files in `folder`.
    void RestartIn(const test_support::TempFolder& folder) {
        // The pointer and then the app are destroyed before the platform object is overwritten in
        // place, so neither is alive while its contents change. Restart then builds the new app,
        // with its store in the same folder.
        _pointer.reset();
        _app.reset();
        _platform = eng::HeadlessPlatform(folder.Path().string());
        Restart(true, folder.Path().string());
    }
    // Both boards solved through the pointer, then the clear sequence up to its panel.
    void ClearShownLevel() {
        SolveBoard(World(), Pointer(), false);
        SolveBoard(World(), Pointer(), true);
        // Polls for at most 600 frames and stops at the first one that shows the panel; the
        // assertion after it turns a timeout into a failure. A fatal assertion returns from this
        // helper only, not from the test that called it.
        for (int i = 0; i < 600 && !Ui()->GameClear->ActiveSelf(); ++i) Frames(1);
        ASSERT_TRUE(Ui()->GameClear->ActiveSelf());
    }
};

TEST_F(SocialTests, TheRatingDialogAsksWithItsTitleMessageAndThreeButtons) {
    Social().ShowRatePopup();
    Frames(1);
    // Fatal, because the next line dereferences the current dialog.
    ASSERT_EQ(Dialogs().OpenCount(), 1u);
    eng::AlertDialog dialog = *Dialogs().Current();
    EXPECT_EQ(dialog.Title, "Velloran");
    EXPECT_EQ(dialog.Message,
              "If you enjoy playing Velloran, please take a moment to rate it. Thanks for your support !");
    EXPECT_EQ(dialog.Positive, "Rate");
    EXPECT_EQ(dialog.Negative, "No Thanks !");
    EXPECT_EQ(dialog.Neutral, "Later");
}

TEST_F(SocialTests, EachAnswerOfTheRatingDialog) {
    struct Case {
        DialogResult Answer;
        std::vector<std::string> Opened;  // the running package's own store page for "Rate"
        bool AskedAgain;
    };
    _platform.SetPackageName("com.telvor.Shuntling");
    // The order matters: the refusal is stored and stops later dialogs, so it has to come last.
    // Placed earlier, it would leave the following case with no dialog to answer.
    const Case cases[] = {
        {DialogResult::Positive,
         {"https://play.google.com/store/apps/details?id=com.telvor.Shuntling"},
         true},
        {DialogResult::Neutral, {}, true},
        {DialogResult::Negative, {}, false},
    };
    for (const Case& c : cases) {
        // The platform's list of opened addresses grows over the whole test, so each case compares
        // only what was added after this count. The "Later" case, for example, starts with the
        // "Rate" address already in the list and must add nothing.
        size_t urlsBefore = Urls().size();
        Social().ShowRatePopup();
        ASSERT_TRUE(Dialogs().Answer(c.Answer)) << eng::DialogResultName(c.Answer);
        Frames(1);
        std::vector<std::string> opened(Urls().begin() + static_cast<long>(urlsBefore), Urls().end());
        EXPECT_EQ(opened, c.Opened) << eng::DialogResultName(c.Answer);
        EXPECT_EQ(UserData::WontShowRateDialog(), !c.AskedAgain) << eng::DialogResultName(c.Answer);

        // A second request shows whether the answer really silences the dialog, not just whether
        // the flag was saved. If it opens, "Later" closes it, which leaves the flag unset and no
        // dialog open for the next case.
        Social().ShowRatePopup();
        EXPECT_EQ(Dialogs().OpenCount(), c.AskedAgain ? 1u : 0u) << eng::DialogResultName(c.Answer);
        if (Dialogs().OpenCount()) Dialogs().Answer(DialogResult::Neutral);
        Frames(1);
    }
}

TEST_F(SocialTests, NoThanksLastsAcrossARestart) {
    test_support::TempFolder folder;
    Restart(true, folder.Path().string());
    StartAt(0);
    Social().ShowRatePopup();
    ASSERT_TRUE(Dialogs().Answer(DialogResult::Negative));
    Frames(1);

    Restart(true, folder.Path().string());  // the store is read again from its file
    StartAt(0);
    EXPECT_TRUE(UserData::WontShowRateDialog());
    Social().ShowRatePopup();
    EXPECT_EQ(Dialogs().OpenCount(), 0u);
}

TEST_F(SocialTests, TheRateButtonOpensTheSisterAppsStorePage) {
    // The running package is given a different id from the one expected below, which shows that
    // this button opens a fixed page, unlike "Rate" in the dialog, which follows the package name.
    _platform.SetPackageName("com.telvor.Shuntling");
    ASSERT_TRUE(Pointer().Click("RateButton"));
    EXPECT_EQ(Urls(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.telvor.Tamblo"});
}

TEST_F(SocialTests, TheScoreReportWritesItsResultToTheLog) {
    for (bool success : {true, false}) {
        // A fresh board for each outcome keeps the count at three. The test holds on to its own
        // shared pointer so that it can read the reports after handing the board over.
        auto board = std::make_shared<FixedLeaderboard>(success);
        eng::PlatformServices::Of(World()).SetLeaderboard(board);
        // The type makes no difference to the result: 1, 0 and 7 all have to reach the same
        // leaderboard id with the same score.
        for (int type : {1, 0, 7}) {
            // A new capture for each report, so that a line logged by an earlier one cannot
            // satisfy the check.
            eng::LogCapture log;
            Social().ReportScore(1234, type);
            EXPECT_TRUE(log.Contains(success ? "Reported score successfully" : "Failed to report score"))
                << "type " << type;
            EXPECT_FALSE(log.Contains(success ? "Failed to report score" : "Reported score successfully"));
        }
        ASSERT_EQ(board->Reports.size(), 3u);
        for (const auto& report : board->Reports)
            EXPECT_EQ(report, (std::pair<int64_t, std::string>{1234, "mirabont_leaderboard_1"}));
    }
}

TEST_F(SocialTests, TheShareButtonOnTheClearPanelSharesAScreenshotOfTheClear) {
    test_support::TempFolder folder;
    RestartIn(folder);
    GameSettings::SetShareUrl("https://shuntling.test/play");
    StartAt(0);
    std::vector<std::string> captured;
    // Set on the share service of the restarted world, and before the level is cleared, so the
    // hook is in place whenever the picture is taken. The file holds just the PNG signature, since
    // the test compares paths and never reads the image.
    Share().Capture = [&captured](const std::string& path) {
        std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n";
        captured.push_back(path);
        return true;
    };
    ClearShownLevel();
    ASSERT_TRUE(Pointer().Click("ShareButton"));

    std::string shot = (folder.Path() / "kivo_screenshot.png").string();
    // Comparing the whole list also proves that the picture was taken exactly once, in the
    // platform's own folder.
    EXPECT_EQ(captured, std::vector<std::string>{shot});
    ASSERT_EQ(Share().Shares().size(), 1u);
    EXPECT_EQ(Share().Shares()[0].ImagePath, shot);
    EXPECT_EQ(
        Share().Shares()[0].Message,
        "I just solved stage 1 in #k.i.v.o #impossible ! Do you want to try ?\nhttps://shuntling.test/play");
    Frames(2);
    EXPECT_TRUE(World().Find("ShareNotice")->ActiveSelf()) << "the player is told where it went";
    Seconds(3.5);
    EXPECT_FALSE(World().Find("ShareNotice")->ActiveSelf());
}

TEST_F(SocialTests, WithoutAPictureTheShareIsTheTextAloneAndNeverAnOldScreenshot) {
    test_support::TempFolder folder;
    RestartIn(folder);
    StartAt(0);
    // The old picture lies at the very path a new screenshot would use. The game has to delete it,
    // or a share that looked only for the file would send a picture of some earlier clear.
    std::ofstream(folder.Path() / "kivo_screenshot.png") << "an older picture";
    ClearShownLevel();
    ASSERT_TRUE(Pointer().Click("ShareButton"));  // no picture can be taken on this platform
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "kivo_screenshot.png"));
    ASSERT_EQ(Share().Shares().size(), 1u);
    EXPECT_EQ(Share().Shares()[0].ImagePath, "");
    // No link by default: the game has no page of its own to point to.
    EXPECT_EQ(Share().Shares()[0].Message,
              "Just try to move the box to it position. Don't hesitate and lose your patient !\nPlay Now "
              "\xE2\x9E\xA1 ");
}

TEST_F(SocialTests, ThePrivacyButtonOpensThePageShippedWithTheGame) {
    ASSERT_TRUE(Pointer().Click("PrivacyButton"));
    ASSERT_EQ(Urls().size(), 1u);
    const std::string prefix = "file://";
    // Fatal, because substr below throws if the address is shorter than the prefix.
    ASSERT_EQ(Urls()[0].compare(0, prefix.size(), prefix), 0) << Urls()[0];
    std::string path = Urls()[0].substr(prefix.size());
    // The path is opened as it stands, without decoding. In a source folder with a space in its
    // name the address would hold %20, and the stream would not find the page.
    EXPECT_EQ(path.find('%'), std::string::npos) << "the source tree's path needs no escapes here";
    std::ifstream page(path);
    std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Shuntling and your privacy"), std::string::npos) << path;

    // The new address applies to the next click without a restart; TearDown puts the default back.
    ASSERT_TRUE(GameSettings::SetPrivacyUrl("https://shuntling.test/privacy"));
    ASSERT_TRUE(Pointer().Click("PrivacyButton"));
    EXPECT_EQ(Urls().back(), "https://shuntling.test/privacy");
}

TEST(GameSettingsTest, FileAddressesEscapeWhatCouldChangeTheirMeaning) {
    EXPECT_EQ(GameSettings::FileUrl("/opt/shuntling/assets/privacy.html"),
              "file:///opt/shuntling/assets/privacy.html");
    // An unescaped # or ? would end the path and begin a fragment or a query, and a bare % would
    // read as the start of an escape, so % itself becomes %25. The slashes stay as separators.
    EXPECT_EQ(GameSettings::FileUrl("/home/a b/#x?y%z\"'.html"),
              "file:///home/a%20b/%23x%3Fy%25z%22%27.html");
}

TEST(GameSettingsTest, AddressesAreHttpsOnlyAndTheShareLinkMayBeNone) {
    EXPECT_EQ(GameSettings::ShareUrl(), "");
    EXPECT_FALSE(GameSettings::SetShareUrl("http://shuntling.test"));
    EXPECT_FALSE(GameSettings::SetPrivacyUrl("javascript:alert(1)"));
    // An empty address is refused here but accepted for the share link below: the privacy button
    // needs a page to open, while a share can go out without a link.
    EXPECT_FALSE(GameSettings::SetPrivacyUrl(""));
    EXPECT_TRUE(GameSettings::SetShareUrl("https://shuntling.test"));
    EXPECT_TRUE(GameSettings::SetShareUrl(""));
    EXPECT_EQ(GameSettings::ShareUrl(), "");
    // These tests have no fixture and so no TearDown; each one that changes the settings resets
    // them itself.
    GameSettings::ResetToDefaults();
}

TEST(GameSettingsTest, TheRestraintFiguresComeFromTheSettingsFile) {
    test_support::TempFolder folder;
    std::string path = (folder.Path() / "settings.json").string();
    std::ofstream(path) << R"({"interstitialFirstLevel": 2, "interstitialGapSeconds": 60,
        "interstitialAfterVideoSeconds": 10.5, "rateFirstLevel": 3, "ratePromptsPerRun": 2,
        "rateLaterClears": 5})";
    ASSERT_TRUE(GameSettings::LoadFile(path));
    // This reference is read again after the later loads and the reset, so the test relies on
    // Restraint() returning one object that is updated in place.
    const game::PluginRestraint& r = GameSettings::Restraint();
    EXPECT_EQ(r.InterstitialFirstLevel, 2);
    EXPECT_DOUBLE_EQ(r.InterstitialGapSeconds, 60.0);
    // The two waits in seconds may be fractions, as 10.5 is here, whereas 2.5 is refused below for
    // a count of clears.
    EXPECT_DOUBLE_EQ(r.InterstitialAfterVideoSeconds, 10.5);
    EXPECT_EQ(r.RateFirstLevel, 3);
    EXPECT_EQ(r.RatePromptsPerRun, 2);
    EXPECT_EQ(r.RateLaterClears, 5);

    // A bad value is named in the log, and nothing of that file is used, as the binary refuses it.
    for (const char* bad : {R"({"rateLaterClears": "many", "interstitialFirstLevel": 7})",
                            R"({"interstitialFirstLevel": 7, "rateLaterClears": -1})",
                            R"({"interstitialFirstLevel": 7, "rateLaterClears": 2.5})",
                            R"({"interstitialFirstLevel": 7, "rateLaterClears": 1e308})"}) {
        // Opening the stream empties the file, and the temporary closes at the end of the
        // statement, so LoadFile sees the finished text. Each bad file also holds a valid first
        // level of 7, before or after the bad value. Both figures must keep the 2 and 5 loaded
        // earlier, so a load applies everything or nothing. Text, a negative, a fraction and a
        // number far beyond an int's range all give the same message.
        std::ofstream(path) << bad;
        eng::LogCapture log;
        EXPECT_FALSE(GameSettings::LoadFile(path)) << bad;
        EXPECT_TRUE(log.Contains("rateLaterClears must be a whole number")) << bad;
        EXPECT_EQ(r.RateLaterClears, 5) << bad;
        EXPECT_EQ(r.InterstitialFirstLevel, 2) << bad;
    }

    GameSettings::ResetToDefaults();
    EXPECT_EQ(r.InterstitialFirstLevel, game::PluginRestraint::INTERSTITIAL_FIRST_LEVEL);
    EXPECT_EQ(r.RateLaterClears, game::PluginRestraint::RATE_LATER_CLEARS);
}

}  // namespace
}  // namespace game
