// The desktop plug-in: analytics lines in the data folder, and the advert, video and rating overlays.

#include "game/services/DesktopNativeManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/bridge/Bridge.h"
#include "engine/bridge/MessageReceivers.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "tests/bridge/BridgeFixture.h"

namespace {

using eng::Bridge;
using eng::JavaObject;
using game::DesktopNativeManager;
using Overlay = game::DesktopNativeManager::Overlay;
namespace nm = game::native_manager;

// A file that cannot be opened reads as no lines at all, so callers assert the count before they
// index into the result.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Tests send requests through plugin, the handle the bridge gives out for the plug-in's class, and
// look at the outcome through manager, the C++ object that answers those calls. What the plug-in
// sends back to the game is collected in reports.
class DesktopNativeManagerTest : public bridge_support::BridgeTest {
protected:
    DesktopNativeManagerTest()
        : manager(DesktopNativeManager::Install(Bridge::Of(GetWorld()).Registry(), Platform())) {
        // The video's result travels as a message to the object of this name, so the receiver has
        // to be registered before any video ends.
        eng::Object* receiver = GetWorld().CreateObject(nm::DEFAULT_RECEIVER);
        eng::MessageReceivers::Register(*receiver, nm::VIDEO_COMPLETE_MESSAGE,
                                        [this](const std::string& arg) { reports.push_back(arg); });
        // New looks the class up in the registry, so this has to follow the Install in the
        // initialiser list.
        plugin = Bridge::Of(GetWorld()).New(nm::CLASS_NAME);
        // The overlays' own behaviour, with every request shown; the restraint has tests of its own.
        manager->SetRestraint(Unrestrained());
    }

    // Zero removes the level thresholds and the waiting times. The prompts per run are a ceiling
    // instead, so that one is set far above the two prompts a single test asks for at most.
    static game::PluginRestraint Unrestrained() {
        game::PluginRestraint none;
        none.InterstitialFirstLevel = 0;
        none.InterstitialGapSeconds = 0.0;
        none.InterstitialAfterVideoSeconds = 0.0;
        none.RateFirstLevel = 0;
        none.RatePromptsPerRun = 1000;
        none.RateLaterClears = 0;
        return none;
    }

    std::shared_ptr<DesktopNativeManager> manager;
    JavaObject plugin;
    std::vector<std::string> reports;
};

// The clock and the zone offset are set separately, so the expected text is exact on any machine:
// 05:06:07 UTC plus 7200 seconds reads 07:06:07+02:00.
TEST_F(DesktopNativeManagerTest, ReportEventAppendsOneJsonLinePerEventWithLocalTime) {
    // 2027-03-04 05:06:07 UTC, in a zone two hours ahead.
    Platform().SetWallClock(1804136767, 2 * 3600);
    ASSERT_TRUE(plugin.Call(nm::REPORT_EVENT, "CLEAR_LEVEL_1"));
    // The same instant five and a half hours behind UTC: 05:06:07 less 5:30 is 23:36:07 on the day
    // before, so the date has to shift too and the offset has to show its minutes.
    Platform().SetWallClock(1804136767, -(5 * 3600 + 30 * 60));
    // A raw newline in the name would split the record over two lines. It has to be escaped for
    // the count of two below to hold and for the parsed name to come back unchanged.
    ASSERT_TRUE(plugin.Call(nm::REPORT_EVENT, "odd \"name\"\n"));

    EXPECT_EQ(manager->AnalyticsPath(), DataFolder() / "analytics.jsonl");
    std::vector<std::string> lines = ReadLines(manager->AnalyticsPath());
    // Fatal, because the lines are indexed next.
    ASSERT_EQ(lines.size(), 2u);
    auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first, (nlohmann::json{{"event", "CLEAR_LEVEL_1"}, {"time", "2027-03-04T07:06:07+02:00"}}));
    auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["event"], "odd \"name\"\n");
    EXPECT_EQ(second["time"], "2027-03-03T23:36:07-05:30");
}

// The stream is a temporary, so the earlier line is flushed and the file closed before the plug-in
// opens it. One line afterwards instead of two would mean the file had been truncated.
TEST_F(DesktopNativeManagerTest, EventsAreAppendedToWhatTheFileHeld) {
    { std::ofstream(DataFolder() / "analytics.jsonl") << "{\"event\":\"earlier\",\"time\":\"x\"}\n"; }
    plugin.Call(nm::REPORT_EVENT, "later");
    std::vector<std::string> lines = ReadLines(DataFolder() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "later");
}

TEST_F(DesktopNativeManagerTest, AnalyticsThatCannotBeWrittenIsLoggedAndPlayGoesOn) {
    std::filesystem::create_directory(DataFolder() / "analytics.jsonl");  // the file's place is taken
    eng::LogCapture log;
    // The call still succeeds: a failed write shows up in the log and not as a refused call.
    EXPECT_TRUE(plugin.Call(nm::REPORT_EVENT, "CLEAR_LEVEL_2"));
    EXPECT_TRUE(log.Contains("CLEAR_LEVEL_2"));

    eng::HeadlessPlatform noFolder;  // a platform that names no data folder
    // Built directly instead of through Install, since only its path is asked for. Without a data
    // folder the path stays empty.
    DesktopNativeManager lost(noFolder);
    EXPECT_TRUE(lost.AnalyticsPath().empty());
}

// A pipe under a file's name would freeze the first clear, a link would send the writes elsewhere:
// neither is waited on, followed or replaced, and play goes on.
TEST_F(DesktopNativeManagerTest, PipesAndLinksInThePlugInsFilesAreNeitherWaitedOnNorFollowed) {
    namespace fs = std::filesystem;
    // This file is the witness: a write that followed one of the links below would change its
    // text.
    const fs::path notes = DataFolder() / "elsewhere" / "notes.txt";
    fs::create_directories(notes.parent_path());
    { std::ofstream(notes) << "my notes\n"; }
    struct Case {
        const char* Name;
        std::function<void()> Make;
        // Serves as a flag. Null means neither file may have become a regular one; any text means
        // the state file has to be written in spite of the obstacle.
        const char* Untouched;
    };
    const fs::path state = DataFolder() / DesktopNativeManager::STATE_FILE;
    const fs::path analytics = DataFolder() / "analytics.jsonl";
    for (const Case& c : {
             Case{"pipes",
                  [&] {
                      // A fatal assertion here leaves only this lambda, not the test around it.
                      ASSERT_EQ(::mkfifo(state.c_str(), 0644), 0);
                      ASSERT_EQ(::mkfifo(analytics.c_str(), 0644), 0);
                  },
                  nullptr},
             Case{"links",
                  [&] {
                      fs::create_symlink(notes, state);
                      fs::create_symlink(notes, analytics);
                  },
                  nullptr},
             Case{"a link under the temp name",
                  [&] {
                      fs::path temp = state;
                      // += appends to the file name itself, where / would add a folder level.
                      temp += ".tmp";
                      fs::create_symlink(notes, temp);
                  },
                  "state written"},
         }) {
        SCOPED_TRACE(c.Name);
        // Clears what the case before left behind. Removing a link takes away the link and not its
        // target, and a path that does not exist is no error.
        for (const fs::path& path : {state, analytics, fs::path(state.string() + ".tmp")}) fs::remove(path);
        c.Make();
        // A new run of the plug-in, which reads its memory afresh.
        auto fresh = DesktopNativeManager::Install(Bridge::Of(GetWorld()).Registry(), Platform());
        eng::LogCapture log;
        // Nobody holds the other end of the pipes, so a plain blocking open would hang the test
        // right here.
        EXPECT_TRUE(Bridge::Of(GetWorld()).New(nm::CLASS_NAME).Call(nm::REPORT_EVENT, "CLEAR_LEVEL_6"));
        // Clearing level 6 is remembered as 7, one above the number in the event's name. That
        // value holds in memory even in the cases where the state file cannot be written.
        EXPECT_EQ(fresh->ClearedLevel(), 7);
        std::ifstream in(notes);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "my notes\n");
        if (c.Untouched) {
            // symlink_status looks at the path itself. status would follow a link to the notes and
            // call it a regular file.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(state)));
            EXPECT_EQ(nlohmann::json::parse(std::ifstream(state))["clearedLevel"], 7);
        } else {
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(state)));
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(analytics)));
            EXPECT_TRUE(log.Contains("not written")) << ::testing::PrintToString(log.Texts());
        }
    }
}

// Both ways to end a video run through the same steps and differ only in the report they send.
TEST_F(DesktopNativeManagerTest, VideoWatchedToTheEndOrClosedEarlyReportsTrueOrFalse) {
    struct Case {
        const char* Name;
        bool (DesktopNativeManager::*End)();
        const char* Report;
    };
    const Case cases[] = {
        {"finished", &DesktopNativeManager::FinishVideo, "true"},
        {"closed early", &DesktopNativeManager::CloseVideoEarly, "false"},
    };
    for (const Case& c : cases) {
        reports.clear();
        plugin.Call(nm::SHOW_VIDEO_ADS);
        EXPECT_EQ(manager->Showing(), Overlay::Video) << c.Name;
        // A request starts at the full length, also for the second case, which follows a video
        // that has already ended.
        EXPECT_DOUBLE_EQ(manager->VideoSecondsLeft(), DesktopNativeManager::VIDEO_SECONDS);

        EXPECT_TRUE(((*manager).*c.End)()) << c.Name;
        EXPECT_EQ(manager->Showing(), Overlay::None);
        // The report is checked only after a frame has run, which gives the message its chance to
        // arrive.
        Frame();
        EXPECT_EQ(reports, std::vector<std::string>{c.Report}) << c.Name;
        // Ending twice has to be refused, or the game could be told of one video two times.
        EXPECT_FALSE(((*manager).*c.End)()) << "nothing left to end";
    }
}

// A frame counts as 1/60 second: 30 of them take 0.5 from the 1.0 set here. Another 30 would just
// reach zero, and the two extra ones leave room for rounding.
TEST_F(DesktopNativeManagerTest, VideoCountsDownWithFramesAndReportsTrueAtItsEnd) {
    manager->SetVideoSeconds(1.0);
    plugin.Call(nm::SHOW_VIDEO_ADS);
    Frame(30);
    EXPECT_NEAR(manager->VideoSecondsLeft(), 0.5, 1e-6);
    EXPECT_TRUE(reports.empty());

    // The countdown therefore has to run on time that the time scale does not touch.
    GetWorld().SetTimeScale(0.0);  // a paused game does not hold the advert up
    Frame(32);
    EXPECT_EQ(manager->Showing(), Overlay::None);
    EXPECT_EQ(reports, std::vector<std::string>{"true"});
}

TEST_F(DesktopNativeManagerTest, VideoThatIsNotReadyIsNotShownAndReportsNothing) {
    EXPECT_TRUE(plugin.CallStaticBool(nm::CAN_SHOW_VIDEO_ADS));
    manager->SetVideoReady(false);
    EXPECT_FALSE(plugin.CallStaticBool(nm::CAN_SHOW_VIDEO_ADS));

    plugin.Call(nm::SHOW_VIDEO_ADS);
    EXPECT_EQ(manager->Showing(), Overlay::None);
    // At 1/60 second a frame this is more than six seconds, long enough for a stray report to turn
    // up.
    Frame(400);
    EXPECT_TRUE(reports.empty());
}

TEST_F(DesktopNativeManagerTest, InterstitialAndRatePromptAreClosedByThePlayer) {
    plugin.Call(nm::SHOW_INTERSTITIAL_ADS);
    EXPECT_EQ(manager->Showing(), Overlay::Interstitial);
    Frame(600);
    EXPECT_EQ(manager->Showing(), Overlay::Interstitial) << "stays until closed";
    // An answer to a prompt that is not showing is refused and leaves the interstitial open, as
    // the successful close on the next line proves.
    EXPECT_FALSE(manager->AnswerRate(DesktopNativeManager::RateAnswer::Rate));
    EXPECT_TRUE(manager->CloseInterstitial());
    EXPECT_EQ(manager->Showing(), Overlay::None);

    plugin.Call(nm::SHOW_RATE_POPUP);
    EXPECT_EQ(manager->Showing(), Overlay::RatePrompt);
    EXPECT_FALSE(manager->CloseInterstitial());
    EXPECT_TRUE(manager->AnswerRate(DesktopNativeManager::RateAnswer::Later));
    // Later closes the prompt without opening the store page.
    EXPECT_TRUE(Platform().OpenedUrls().empty());

    // The store address is put together from the package name, so it is set before the answer that
    // opens the page.
    Platform().SetPackageName("com.telvor.Shuntling");
    plugin.Call(nm::SHOW_RATE_POPUP);
    EXPECT_TRUE(manager->AnswerRate(DesktopNativeManager::RateAnswer::Rate));
    EXPECT_EQ(Platform().OpenedUrls(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.telvor.Shuntling"});
    EXPECT_TRUE(reports.empty()) << "only videos report to the game";
}

TEST_F(DesktopNativeManagerTest, NewRequestReplacesTheOverlayButNeverARunningVideo) {
    plugin.Call(nm::SHOW_RATE_POPUP);
    plugin.Call(nm::SHOW_INTERSTITIAL_ADS);
    EXPECT_EQ(manager->Showing(), Overlay::Interstitial);
    plugin.Call(nm::SHOW_VIDEO_ADS);
    EXPECT_EQ(manager->Showing(), Overlay::Video);

    // Lets some of the video pass first. With the full time still left, a restart would give the
    // same number and go unnoticed.
    Frame(60);
    double left = manager->VideoSecondsLeft();
    plugin.Call(nm::SHOW_INTERSTITIAL_ADS);
    plugin.Call(nm::SHOW_RATE_POPUP);
    plugin.Call(nm::SHOW_VIDEO_ADS);
    EXPECT_EQ(manager->Showing(), Overlay::Video);
    EXPECT_DOUBLE_EQ(manager->VideoSecondsLeft(), left) << "a second request does not restart it";

    manager->FinishVideo();
    Frame();
    // A single report shows that the ignored second video request left nothing queued behind the
    // first.
    EXPECT_EQ(reports, std::vector<std::string>{"true"});
}

TEST_F(DesktopNativeManagerTest, BannerCallsAreOnlyRecorded) {
    EXPECT_FALSE(manager->BannerShown());
    EXPECT_TRUE(plugin.Call(nm::SHOW_BANNER_ADS));
    EXPECT_TRUE(manager->BannerShown());
    EXPECT_TRUE(plugin.Call(nm::HIDE_BANNER_ADS));
    EXPECT_FALSE(manager->BannerShown());
    // The banner is a flag apart from the overlays, so it neither opens one nor takes one's place.
    EXPECT_EQ(manager->Showing(), Overlay::None);
}

// Four kinds of mismatch: an unknown method, a missing argument, one too many, and an unknown
// static method.
TEST_F(DesktopNativeManagerTest, CallsOutsideThePluginsMethodsAreRefused) {
    eng::LogCapture log;
    EXPECT_FALSE(plugin.Call("ShowIntersititalAds"));
    EXPECT_FALSE(plugin.Call(nm::REPORT_EVENT));
    EXPECT_FALSE(plugin.Call(nm::SHOW_VIDEO_ADS, "unexpected"));
    EXPECT_FALSE(plugin.CallStaticBool("IsSomething"));
    EXPECT_EQ(manager->Showing(), Overlay::None);
    // The event call without its argument has to be turned down before the file is created.
    EXPECT_FALSE(std::filesystem::exists(manager->AnalyticsPath()));
    // Each refused call logs exactly one line.
    EXPECT_EQ(log.Lines().size(), 4u);
}

// Needs no fixture, as OverlayName is static. The strings are pinned because they go into the
// state dump.
TEST(DesktopNativeManagerNames, OverlaysHaveNamesForTheStateDump) {
    EXPECT_STREQ(DesktopNativeManager::OverlayName(Overlay::None), "None");
    EXPECT_STREQ(DesktopNativeManager::OverlayName(Overlay::Interstitial), "Interstitial");
    EXPECT_STREQ(DesktopNativeManager::OverlayName(Overlay::Video), "Video");
    EXPECT_STREQ(DesktopNativeManager::OverlayName(Overlay::RatePrompt), "RatePrompt");
}

}  // namespace
