// The skip and free-coins buttons: a watched rewarded video pays once; a video closed early pays
// nothing yet; the free coins need a ready video, the skip asks for one anyway.

#include "game/board/SkipButton.h"
#include "game/services/FreeCoinButton.h"
#include "game/services/VideoRequest.h"
#include "tests/progress/ProgressFixture.h"

namespace progress_test {
namespace {

using game::FreeCoinButton;
using game::NativeController;
using game::SkipButton;
using game::UserData;

// Plays the part of the ad plug-in: a test clicks a reward button, reports the video as watched or
// closed early, and checks what was paid. A click leaves a pending request tied to its button's
// object, and the next report ends it. Besides coins and stages, the tests look at the number of
// OnVideoComplete handlers, which must fall back to one when a button is gone, so that a late
// report finds nobody left to pay.
class VideoRewardTest : public ProgressTest {
protected:
    void SetUp() override {
        MakeNative();
        MakeGameController();
        Frames(1);
        // Calls made during the start are dropped, so PluginCalls counts only what the test's own
        // presses cause.
        Plugin->ClearCalls();
    }

    // 1 while this button's video request waits for a report.
    static int Waiting(const eng::Component* button) {
        return game::VideoRequest::IsPendingFor(button->GetObject()) ? 1 : 0;
    }
};

TEST_F(VideoRewardTest, FreeCoinsPayOneHundredInOneWriteForEachWatchedVideo) {
    struct Case {
        const char* Name;
        bool Ready;
        int Presses;
        std::vector<bool> Reports;  // the plug-in's reports, in order
        size_t VideosAsked;
        // Lists each write of the coin total, not just the last value: {350} means 250 + 100
        // arrived in a single write, and {} means the total was not touched.
        std::vector<int> Totals;
        int StillWaiting;
    };
    const Case cases[] = {
        {"watched", true, 1, {true}, 1, {350}, 0},
        {"closed early", true, 1, {false}, 1, {}, 0},  // that video is over and pays nobody
        {"closed early, then a watched one", true, 1, {false, true}, 1, {350}, 0},
        {"no video ready", false, 1, {}, 0, {}, 0},
        {"pressed twice before the end", true, 2, {true}, 2, {350}, 0},
    };
    float x = -300.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UserData::SetTotalCoin(250);
        Plugin->ClearCalls();
        Plugin->SetVideoReady(c.Ready);
        auto* button = MakeButton<FreeCoinButton>("FreeCoinButton", {x, 0.0f});
        x += 130.0f;
        Frames(1);
        // Created after the total is set to 250, so that write is not part of the log.
        CoinLog coins;
        for (int i = 0; i < c.Presses; ++i) Click(*button);
        // Checked before the reports, so the extra press in the loop below is not included. That
        // is why the closed-then-watched case expects 1.
        EXPECT_EQ(PluginCalls("ShowVideoAds"), c.VideosAsked);
        for (bool watched : c.Reports) {
            // A report ends its video, so a second report in the same case needs a new press
            // first.
            if (!Plugin->VideoInProgress()) Click(*button);  // the player asks for another one
            ASSERT_TRUE(Plugin->CompleteVideo(watched));
            Frames(1);
        }
        EXPECT_EQ(coins.Totals, c.Totals);
        EXPECT_EQ(Waiting(button), c.StillWaiting);
        World.Destroy(&button->GetObject());
        Frames(1);
        EXPECT_EQ(NativeController::OnVideoComplete.Size(), 1u);  // only the built-in empty handler
    }
}

TEST_F(VideoRewardTest, SkipAsksForAVideoOnEveryPressAndSkipsOncePerWatchedVideo) {
    struct Case {
        const char* Name;
        bool Ready;
        int Presses;
        bool Report;
        size_t VideosAsked;
        int Skips;
    };
    // Two presses ask for two videos but share one request, so a single watched report skips a
    // single stage.
    const Case cases[] = {
        {"watched", true, 1, true, 1, 1},
        {"closed early", true, 1, false, 1, 0},
        {"no video ready", false, 1, true, 1, 1},  // asked anyway; the plug-in decides
        {"pressed twice before the end", true, 2, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FreshStart();
        // An empty scene gives the load that follows a skip something to load.
        World.RegisterScene("Game", [](eng::World&) {});
        // Saved before the board is built, as a player's progress is.
        UserData::SetCurrentStage(4);
        // Run again by hand, because FreshStart comes after the fixture's own SetUp and this case
        // needs its plug-in and game controller set up anew.
        SetUp();
        Plugin->SetVideoReady(c.Ready);
        auto* button = MakeButton<SkipButton>("SkipButton", {0.0f, 0.0f});
        Frames(1);
        EventCounter skips(game::GameController::OnSkipLevel);
        int loads = World.SceneLoadCount();
        for (int i = 0; i < c.Presses; ++i) Click(*button);
        EXPECT_EQ(PluginCalls("ShowVideoAds"), c.VideosAsked);
        EXPECT_EQ(Waiting(button), 1);
        ASSERT_TRUE(Plugin->CompleteVideo(c.Report));
        Frames(2);
        EXPECT_EQ(skips.Count, c.Skips);
        // A skip moves the stage from 4 to 5 and loads a scene once; a closed video leaves both as
        // they were.
        EXPECT_EQ(UserData::GetCurrentStage(), 4 + c.Skips);
        EXPECT_EQ(World.SceneLoadCount(), loads + c.Skips);
        EXPECT_EQ(Waiting(button), 0) << "every report ends the request it answers";
    }
}

TEST_F(VideoRewardTest, AWaitingRequestPaysNothingOnceItsButtonIsOffDisabledOrGone) {
    struct Case {
        const char* Name;
        std::function<void(FreeCoinButton&)> Between;  // while the video still shows
    };
    // Four ways to take a button out of play, from the mildest to the most final. In the first one
    // the component and its object both stay active.
    const Case cases[] = {
        {"button widget disabled", [](FreeCoinButton& b) { b.DisableButton(); }},
        {"component switched off", [](FreeCoinButton& b) { b.SetEnabled(false); }},
        {"object switched off", [](FreeCoinButton& b) { b.GetObject().SetActive(false); }},
        {"object destroyed", [this](FreeCoinButton& b) { World.Destroy(&b.GetObject()); }},
    };
    float x = -300.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UserData::SetTotalCoin(250);
        auto* button = MakeButton<FreeCoinButton>("FreeCoinButton", {x, 0.0f});
        x += 130.0f;
        Frames(1);
        Click(*button);
        // Makes sure a request really was waiting; otherwise the unchanged coins below would prove
        // nothing.
        ASSERT_EQ(Waiting(button), 1);
        c.Between(*button);
        Frames(1);
        ASSERT_TRUE(Plugin->CompleteVideo(true));
        Frames(1);
        EXPECT_EQ(UserData::TotalCoin(), 250);
        // Asks for any pending request rather than for this button's, since in the last case the
        // button no longer exists.
        EXPECT_FALSE(game::VideoRequest::IsPending());
        EXPECT_EQ(NativeController::OnVideoComplete.Size(), 1u);  // only the built-in empty handler
    }
}

TEST_F(VideoRewardTest, SceneReloadDropsTheOldButtonsWaitingRequest) {
    World.RegisterScene("Game", [](eng::World&) {});
    UserData::SetCurrentStage(4);
    auto* button = MakeButton<SkipButton>("SkipButton", {0.0f, 0.0f});
    Frames(1);
    Click(*button);
    ASSERT_EQ(Waiting(button), 1);
    World.LoadScene("Game");
    Frames(1);
    EXPECT_FALSE(game::VideoRequest::IsPending());
    EXPECT_EQ(NativeController::OnVideoComplete.Size(), 1u);  // only the built-in empty handler
    int loads = World.SceneLoadCount();
    // The plug-in still accepts the report, as its video outlives the scene, but the request that
    // would have answered it is gone.
    ASSERT_TRUE(Plugin->CompleteVideo(true));  // the old scene's video ends after all
    Frames(2);
    EXPECT_EQ(UserData::GetCurrentStage(), 4);
    EXPECT_EQ(World.SceneLoadCount(), loads);
}

}  // namespace
}  // namespace progress_test
