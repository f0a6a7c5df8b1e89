// The skip and free-coins buttons: a watched rewarded video pays once; a video closed early pays
// nothing yet; the free coins need a ready video, the skip asks for one anyway.

#include "game/progress/FreeCoinButton.h"
#include "game/progress/SkipButton.h"
#include "tests/progress/ProgressFixture.h"

namespace progress_test {
namespace {

using game::FreeCoinButton;
using game::NativeController;
using game::SkipButton;
using game::UserData;

class VideoRewardTest : public ProgressTest {
protected:
    void SetUp() override {
        MakeNative();
        MakeGameController();
        Frames(1);
        Plugin->ClearCalls();
    }

    template <class T>
    int Subscriptions(T* button) const {
        return NativeController::OnVideoComplete.Count(button, &T::OnVideoComplete);
    }
};

TEST_F(VideoRewardTest, FreeCoinsPayOneHundredInOneWriteForEachWatchedVideo) {
    struct Case {
        const char* Name;
        bool Ready;
        int Presses;
        std::vector<bool> Reports;  // the plug-in's reports, in order
        size_t VideosAsked;
        std::vector<int> Totals;
        int StillWaiting;
    };
    const Case cases[] = {
        {"watched", true, 1, {true}, 1, {350}, 0},
        {"closed early", true, 1, {false}, 1, {}, 1},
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
        CoinLog coins;
        for (int i = 0; i < c.Presses; ++i) Click(*button);
        EXPECT_EQ(PluginCalls("ShowVideoAds"), c.VideosAsked);
        for (bool watched : c.Reports) {
            if (!Plugin->VideoInProgress()) Click(*button);  // the player asks for another one
            ASSERT_TRUE(Plugin->CompleteVideo(watched));
            Frames(1);
        }
        EXPECT_EQ(coins.Totals, c.Totals);
        EXPECT_EQ(Subscriptions(button), c.StillWaiting);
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
    const Case cases[] = {
        {"watched", true, 1, true, 1, 1},
        {"closed early", true, 1, false, 1, 0},
        {"no video ready", false, 1, true, 1, 1},  // asked anyway; the plug-in decides
        {"pressed twice before the end", true, 2, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FreshStart();
        World.RegisterScene("Game", [](eng::World&) {});
        // Saved before the board is built, as a player's progress is.
        UserData::SetCurrentStage(4);
        SetUp();
        Plugin->SetVideoReady(c.Ready);
        auto* button = MakeButton<SkipButton>("SkipButton", {0.0f, 0.0f});
        Frames(1);
        EventCounter skips(game::GameController::OnSkipLevel);
        int loads = World.SceneLoadCount();
        for (int i = 0; i < c.Presses; ++i) Click(*button);
        EXPECT_EQ(PluginCalls("ShowVideoAds"), c.VideosAsked);
        EXPECT_EQ(Subscriptions(button), 1);
        ASSERT_TRUE(Plugin->CompleteVideo(c.Report));
        Frames(2);
        EXPECT_EQ(skips.Count, c.Skips);
        EXPECT_EQ(UserData::GetCurrentStage(), 4 + c.Skips);
        EXPECT_EQ(World.SceneLoadCount(), loads + c.Skips);
        if (c.Skips == 0) {
            EXPECT_EQ(Subscriptions(button), 1);
        }
    }
}

TEST_F(VideoRewardTest, SceneReloadAfterASkipDropsTheOldButtonsSubscription) {
    auto* button = MakeButton<SkipButton>("SkipButton", {0.0f, 0.0f});
    Frames(1);
    Click(*button);
    ASSERT_TRUE(Plugin->CompleteVideo(false));
    Frames(1);
    ASSERT_EQ(Subscriptions(button), 1);
    World.LoadScene("Game");
    Frames(1);
    EXPECT_EQ(NativeController::OnVideoComplete.Size(), 1u);  // only the built-in empty handler
}

}  // namespace
}  // namespace progress_test
