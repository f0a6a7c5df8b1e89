// The desktop plug-in's restraint: the game asks for an advert after every level and for a rating at
// every clear; the plug-in shows few of them, and writes down what it showed and what it held back.

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/bridge/Bridge.h"
#include "engine/bridge/MessageReceivers.h"
#include "engine/core/Log.h"
#include "game/services/DesktopNativeManager.h"
#include "game/services/GameIdentity.h"
#include "tests/bridge/BridgeFixture.h"

namespace {

using game::DesktopNativeManager;
using game::PluginRestraint;
using Overlay = DesktopNativeManager::Overlay;
using Answer = DesktopNativeManager::RateAnswer;
namespace nm = game::native_manager;

// Checks when the desktop plug-in grants or refuses an advert or a rating prompt, first on the
// bare decision function and then through whole runs of the game. The fixture keeps one data
// folder while `Restart` replaces the plug-in, so whatever survives has come from the state file.
// Tests clear levels, let play time pass and ask, then look at the overlay or at the analytics
// lines. A refusal is no error: it leaves the overlay closed and is written down with its reason.
TEST(InterstitialVeto, LevelTimeSinceTheLastAdvertAndSinceAVideo) {
    const std::optional<double> none;
    struct Case {
        int ClearedLevel;
        // An empty optional means that it has not happened yet, which is different from 0 seconds
        // ago and never holds an advert back.
        std::optional<double> SinceAdvert, SinceVideo;
        bool Shown;
    };
    // The rows sit on both sides of each limit, and the limits themselves count as reached: 179.9
    // s is refused and 180.0 s allowed, 29.9 s refused and 30.0 s allowed. The last rows let a
    // single rule decide: at 100 s after both, the video rule is satisfied but the advert gap is
    // not, and at level 4 only the level is short.
    const Case cases[] = {
        {0, none, none, false},  // a new player
        {4, none, none, false},  // one level short
        {5, none, none, true},   // the first advert may come once level 5 is cleared
        {30, none, none, true},    {30, 179.9, none, false},  // one advert per three minutes of play
        {30, 180.0, none, true},   {30, 600.0, none, true},
        {30, none, 29.9, false},  // not just after a rewarded video
        {30, none, 30.0, true},    {30, 600.0, 5.0, false},
        {30, 100.0, 100.0, false}, {4, 600.0, 600.0, false},
    };
    PluginRestraint restraint;
    for (const Case& c : cases) {
        // The function returns the reason for refusing, so an empty string means that the advert
        // may be shown.
        std::string veto =
            DesktopNativeManager::InterstitialVeto(restraint, c.ClearedLevel, c.SinceAdvert, c.SinceVideo);
        EXPECT_EQ(veto.empty(), c.Shown)
            << "level " << c.ClearedLevel << ", advert " << c.SinceAdvert.value_or(-1) << " s ago, video "
            << c.SinceVideo.value_or(-1) << " s ago: " << veto;
    }
}

// With the limits at 2, 60 and 0, the first call meets each one exactly and passes; one level or
// one second less is refused. An after-video figure of 0.0 switches that rule off, even for a
// video that ended just now.
TEST(InterstitialVeto, TheFiguresAreSettings) {
    PluginRestraint restraint;
    restraint.InterstitialFirstLevel = 2;
    restraint.InterstitialGapSeconds = 60.0;
    restraint.InterstitialAfterVideoSeconds = 0.0;
    EXPECT_TRUE(DesktopNativeManager::InterstitialVeto(restraint, 2, 60.0, 0.0).empty());
    EXPECT_FALSE(DesktopNativeManager::InterstitialVeto(restraint, 1, 60.0, 0.0).empty());
    EXPECT_FALSE(DesktopNativeManager::InterstitialVeto(restraint, 2, 59.0, 0.0).empty());
}

class PluginRestraintTest : public bridge_support::BridgeTest {
protected:
    // The package name is set before the first plug-in is made. Video reports are received and
    // dropped, as these tests look only at the overlays and files.
    PluginRestraintTest() {
        Platform().SetPackageName(game::GameIdentity::PACKAGE_NAME);  // as every main names the game
        eng::Object* receiver = GetWorld().CreateObject(nm::DEFAULT_RECEIVER);
        eng::MessageReceivers::Register(*receiver, nm::VIDEO_COMPLETE_MESSAGE, [](const std::string&) {});
        Restart();
    }

    // A new run of the game: a new plug-in on the same data folder.
    void Restart() {
        // Both members are replaced, and in this order: the object must be created after the new
        // manager is installed, so that calls on `plugin` and questions to `manager` concern the
        // same run.
        manager = DesktopNativeManager::Install(eng::Bridge::Of(GetWorld()).Registry(), Platform());
        plugin = eng::Bridge::Of(GetWorld()).New(nm::CLASS_NAME);
    }
    // What the game sends at the clear of `level` (its stage is one less).
    void Clear(int level) { plugin.Call(nm::REPORT_EVENT, "CLEAR_LEVEL_" + std::to_string(level - 1)); }
    // Half-second frames keep minutes of play cheap: 170 s takes 340 frames. Steps of 0.5 also add
    // up exactly in binary, so 170 s and then 10 s reach the 180 s limit with no rounding error.
    // The usual frame length is put back afterwards.
    void PlaySeconds(double seconds) {
        Platform().SetFrameSeconds(0.5);
        Frame(static_cast<int>(seconds * 2.0 + 0.5));
        Platform().SetFrameSeconds(1.0 / 60.0);
    }
    // Closes the advert again so that it cannot be taken for the answer to the next request. When
    // a video or nothing is showing, the close is refused and changes nothing.
    bool AskAdvert() {
        plugin.Call(nm::SHOW_INTERSTITIAL_ADS);
        bool shown = manager->Showing() == Overlay::Interstitial;
        manager->CloseInterstitial();
        return shown;
    }
    // Unlike `AskAdvert`, this leaves the prompt open, because the tests go on to answer it. An
    // unanswered prompt would make a later call return true as well.
    bool AskRating() {
        plugin.Call(nm::SHOW_RATE_POPUP);
        return manager->Showing() == Overlay::RatePrompt;
    }
    // A missing file gives an empty list, while a malformed line makes the parser throw and so
    // fails the test.
    std::vector<nlohmann::json> Analytics() {
        std::vector<nlohmann::json> lines;
        std::ifstream in(manager->AnalyticsPath());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::shared_ptr<DesktopNativeManager> manager;
    eng::JavaObject plugin;
};

TEST_F(PluginRestraintTest, AdvertsWaitForLevelFiveThenComeAtMostEveryThreeMinutesOfPlay) {
    for (int level = 1; level <= 4; ++level) {
        Clear(level);
        // More than the three-minute gap passes before each request, so only the level can be the
        // reason for refusing.
        PlaySeconds(200);
        EXPECT_FALSE(AskAdvert()) << "after level " << level;
    }
    Clear(5);
    EXPECT_TRUE(AskAdvert()) << "after level 5";
    Clear(6);
    PlaySeconds(170);
    // The refused request must not start the gap again: 10 s later, 180 s after the advert that
    // was shown, the next one is allowed.
    EXPECT_FALSE(AskAdvert()) << "170 s after the last";
    PlaySeconds(10);
    EXPECT_TRUE(AskAdvert()) << "180 s after the last";
}

TEST_F(PluginRestraintTest, NoAdvertWithinHalfAMinuteOfARewardedVideo) {
    Clear(12);
    plugin.Call(nm::SHOW_VIDEO_ADS);
    EXPECT_FALSE(AskAdvert()) << "the video is showing";
    // A video closed early holds adverts back just as one watched to the end would. It also shows
    // that the refused request left the video running.
    ASSERT_TRUE(manager->CloseVideoEarly());
    PlaySeconds(20);
    EXPECT_FALSE(AskAdvert()) << "20 s after the video";
    PlaySeconds(10);
    EXPECT_TRUE(AskAdvert()) << "30 s after the video";

    // Rewarded videos themselves are never held back.
    plugin.Call(nm::SHOW_VIDEO_ADS);
    EXPECT_EQ(manager->Showing(), Overlay::Video);
    std::vector<nlohmann::json> videos;
    for (const auto& line : Analytics())
        if (line["event"] == "ShowVideoAds") videos.push_back(line);
    ASSERT_EQ(videos.size(), 2u);
    EXPECT_EQ(videos[0]["shown"], true);
    EXPECT_EQ(videos[1]["shown"], true);
}

TEST_F(PluginRestraintTest, TheLevelReachedIsRememberedAcrossARestart) {
    Clear(7);  // stages past 20 send no event but every tenth, so the plug-in keeps what it heard
    // The new plug-in has heard no event, so the 7 can only come from the state file, and it is
    // enough to allow an advert straight away.
    Restart();
    EXPECT_EQ(manager->ClearedLevel(), 7);
    EXPECT_TRUE(AskAdvert());
    Clear(3);
    EXPECT_EQ(manager->ClearedLevel(), 7) << "a lower level never lowers it";
}

TEST_F(PluginRestraintTest, TheRatingPromptWaitsForLevelTenAndComesOncePerRun) {
    for (int level = 1; level <= 9; ++level) {
        Clear(level);
        EXPECT_FALSE(AskRating()) << "at the clear of level " << level;
    }
    Clear(10);
    EXPECT_TRUE(AskRating());
    // Answering closes the prompt; left open, it would make the next `AskRating` return true.
    ASSERT_TRUE(manager->AnswerRate(Answer::Later));
    Clear(11);
    EXPECT_FALSE(AskRating()) << "once per run";
}

TEST_F(PluginRestraintTest, RatingAnswersAcrossARestart) {
    struct Case {
        Answer Given;
        int ClearsUntilShownAgain;  // 0: never again
    };
    const Case cases[] = {{Answer::Rate, 0}, {Answer::NoThanks, 0}, {Answer::Later, 20}};
    for (const Case& c : cases) {
        // The answers outlive a restart, so each case begins by deleting the file that holds them
        // and then starting a plug-in that has read nothing.
        std::filesystem::remove(DataFolder() / DesktopNativeManager::STATE_FILE);
        Restart();
        Clear(15);
        ASSERT_TRUE(AskRating()) << DesktopNativeManager::RateAnswerName(c.Given);
        ASSERT_TRUE(manager->AnswerRate(c.Given));
        int shownAt = 0;
        // Stops at the first clear that brings the prompt back and leaves `shownAt` at 0 if 60
        // clears do not. After Later at level 15, clears 1 to 19 are refused and the 20th, level
        // 35, shows it. As each clear is in a new run, the count of clears must be stored too.
        for (int clear = 1; clear <= 60 && !shownAt; ++clear) {
            Restart();  // every clear in a run of its own, so once-per-run never decides
            Clear(15 + clear);
            if (AskRating()) shownAt = clear;
        }
        EXPECT_EQ(shownAt, c.ClearsUntilShownAgain) << DesktopNativeManager::RateAnswerName(c.Given);
    }
    // "Rate" opened the game's own store page; the others opened nothing.
    EXPECT_EQ(Platform().OpenedUrls().size(), 1u);
}

TEST_F(PluginRestraintTest, TheAnalyticsFileSaysWhatWasShownAndWhatWasHeldBack) {
    Clear(3);
    AskAdvert();
    AskRating();
    Clear(12);
    AskRating();
    manager->AnswerRate(Answer::NoThanks);
    AskAdvert();

    std::vector<nlohmann::json> lines = Analytics();
    // Seven calls give seven lines in call order: clear, advert refused, rating refused, clear,
    // rating shown, answer, advert shown.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0]["event"], "CLEAR_LEVEL_2");
    EXPECT_EQ(lines[1]["event"], "ShowInterstitialAds");
    EXPECT_EQ(lines[1]["shown"], false);
    EXPECT_EQ(lines[1]["reason"], "level 5 not cleared yet");
    EXPECT_EQ(lines[2]["event"], "ShowRatePopup");
    EXPECT_EQ(lines[2]["shown"], false);
    EXPECT_EQ(lines[4]["event"], "ShowRatePopup");
    EXPECT_EQ(lines[4]["shown"], true);
    EXPECT_FALSE(lines[4].contains("reason"));
    // The time is copied from the line under test, so this compares the answer text and the exact
    // set of keys without depending on the clock.
    EXPECT_EQ(lines[5], (nlohmann::json{
                            {"event", "RateAnswer"}, {"answer", "No Thanks !"}, {"time", lines[5]["time"]}}));
    EXPECT_EQ(lines[6]["event"], "ShowInterstitialAds");
    EXPECT_EQ(lines[6]["shown"], true);
    for (const auto& line : lines) EXPECT_TRUE(line["time"].is_string());
}

TEST_F(PluginRestraintTest, ASessionThatIsNotThePlayersWritesNothing) {
    // One switch covers both files, the analytics and the remembered state. The prompt still
    // appears and can be answered, but neither leaves a trace on disk.
    manager->SetAnalyticsWritten(false);
    Clear(12);
    AskRating();
    manager->AnswerRate(Answer::NoThanks);
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / DesktopNativeManager::STATE_FILE));
    EXPECT_FALSE(std::filesystem::exists(manager->AnalyticsPath()));
}

TEST_F(PluginRestraintTest, ADamagedMemoryFileStartsAfreshWithALogLine) {
    // The JSON breaks off after a level of 40. None of it is used, not even the part that could be
    // read, so the level below is 0.
    std::ofstream(DataFolder() / DesktopNativeManager::STATE_FILE) << "{\"clearedLevel\": 40, ";
    Restart();
    // The capture starts after the restart and still sees the message, because the state file is
    // read when it is first needed, here by `ClearedLevel`, and not when the plug-in is made.
    eng::LogCapture log;
    EXPECT_EQ(manager->ClearedLevel(), 0);
    EXPECT_TRUE(log.Contains("damaged"));
}

}  // namespace
