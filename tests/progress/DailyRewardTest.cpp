// The daily-reward panel: its amount label and the plain and video claims, which pay through the
// gem token flight and close the panel two seconds later.

#include "engine/ui/TweenScale.h"
#include "game/progress/DailyRewardLabel.h"
#include "game/services/VideoRequest.h"
#include "game/shell/ClaimDailyRewardButton.h"
#include "game/shell/UIController.h"
#include "tests/progress/ProgressFixture.h"

namespace progress_test {
namespace {

using game::ClaimDailyRewardButton;
using game::GameData;
using game::NativeController;
using game::UserData;

// Holds the panel, both claims and what a claim changes, so a test opens the panel, taps a claim,
// steps time and reads the results. OpenPanel must run before the helpers below, which follow the
// Plain, Video and Target pointers it fills.
class DailyRewardTest : public ProgressTest {
protected:
    // MakeNative runs one frame, so the plug-in object exists before a claim asks for a video.
    void SetUp() override { MakeNative(); }

    // The game scene's screen controller with the reward panel, opened for `amount` coins.
    void OpenPanel(int amount) {
        eng::Object* controllerObject = World.CreateObject("UIController");
        // Inactive while it is set up, so the controller already has its DailyReward panel when it
        // is switched on.
        controllerObject->SetActive(false);
        Controller = controllerObject->AddComponent<game::UIController>();
        Panel = World.CreateObject("DailyReward", Ui());
        // The panel stays off while its children are built. MakeButton switches each claim on, but
        // under an inactive parent they stay asleep until the panel itself opens.
        Panel->SetActive(false);
        Controller->DailyReward = Panel;
        controllerObject->SetActive(true);

        Amount = MakeLabel("Amount", Panel);
        Amount->GetObject().AddComponent<game::DailyRewardLabel>();
        Target = World.CreateObject("Burst", Panel);
        Goal = World.CreateObject("CoinCounter", Ui());
        Goal->SetPosition({0.0f, 6.0f, 0.0f});
        VideoLabel = MakeLabel("VideoAmount", Panel);
        Video = MakeButton<ClaimDailyRewardButton>(
            "ClaimVideoButton", {150.0f, -200.0f},
            [this](ClaimDailyRewardButton& b) {
                b.IsVideo = true;
                b.LabelValue = VideoLabel;
                Wire(b);
            },
            Panel);
        // Built after the video claim because the setup below reads Video. The link the other way
        // has to wait until both exist.
        Plain = MakeButton<ClaimDailyRewardButton>(
            "ClaimButton", {-150.0f, -200.0f},
            [this](ClaimDailyRewardButton& b) {
                Attention = b.GetObject().AddComponent<eng::TweenScale>();
                Attention->To = eng::Vec3(1.1f);
                Attention->Style = eng::TweenStyle::PingPong;
                Attention->SetEnabled(false);
                b.OtherButton = Video->GetObject().GetComponent<eng::UIButton>();
                Wire(b);
            },
            Panel);
        Video->OtherButton = Plain->GetObject().GetComponent<eng::UIButton>();
        Frames(1);

        // The amount goes in before the panel is switched on, so the labels and claims wake up to
        // the right value. The frame afterwards lets them run before a test reads them.
        GameData::DailyReward = true;
        GameData::DailyRewardValue = amount;
        Panel->SetActive(true);
        Frames(1);
    }
    // Both claims get the same Target, so TokenCount sees the tokens of whichever one paid.
    void Wire(ClaimDailyRewardButton& b) {
        b.Target = Target;
        b.Goal = Goal;
        b.GemPrefab = {"Gem", {}};
    }
    size_t TokenCount() const { return Target->ChildCount(); }
    bool BothDisabled() const { return !Plain->Button()->IsEnabled() && !Video->Button()->IsEnabled(); }
    // 1 while the video claim's request waits for a report.
    int VideoWaiting() const { return game::VideoRequest::IsPendingFor(Video->GetObject()) ? 1 : 0; }

    game::UIController* Controller = nullptr;
    eng::Object* Panel = nullptr;
    eng::UILabel* Amount = nullptr;
    eng::UILabel* VideoLabel = nullptr;
    eng::Object* Target = nullptr;
    eng::Object* Goal = nullptr;
    eng::TweenScale* Attention = nullptr;
    ClaimDailyRewardButton* Plain = nullptr;
    ClaimDailyRewardButton* Video = nullptr;
};

TEST_F(DailyRewardTest, PanelShowsTheAmountAndThreeTimesItOnTheVideoClaim) {
    struct Case {
        int Amount;
        const char* Plain;
        const char* Video;
    };
    // The video amount is three times the plain one: 37 gives "+ 37" on the panel and 111 on the
    // video claim.
    const Case cases[] = {{15, "+ 15", "45"}, {37, "+ 37", "111"}, {200, "+ 200", "600"}};
    for (const Case& c : cases) {
        FreshStart();
        // FreshStart cleared the world, and with it the native controller that the test's own
        // SetUp made, so each case makes it again.
        SetUp();
        OpenPanel(c.Amount);
        EXPECT_EQ(Amount->Text, c.Plain);
        EXPECT_EQ(VideoLabel->Text, c.Video);
        EXPECT_EQ(Plain->Scale(), Attention);
        EXPECT_TRUE(Attention->Enabled());  // the plain claim draws the eye while the panel is open
        EXPECT_EQ(Video->Scale(), nullptr);
    }
}

TEST_F(DailyRewardTest, PlainClaimPaysTheAmountAndClosesThePanelTwoSecondsAfterThePress) {
    UserData::SetTotalCoin(100);
    OpenPanel(37);
    // Created after the total is set to 100, so the log holds only the changes the claim causes.
    CoinLog coins;
    Click(*Plain);
    EXPECT_EQ(TokenCount(), 20u);
    EXPECT_TRUE(Plain->Claimed());
    EXPECT_TRUE(BothDisabled());

    Seconds(0.5);
    Click(*Plain);  // both presses meet disabled buttons
    Click(*Video);
    EXPECT_EQ(PluginCalls("ShowVideoAds"), 0u);
    EXPECT_EQ(TokenCount(), 20u);

    // The press took 1 frame, the half second 30, the two late clicks 2 and this step 81: 114
    // frames, or 1.9 s at 60 a second.
    Seconds(1.35);  // 1.9 s after the press
    // Twenty steps of one coin lead from 100 to 120, then the remaining 17 of the 37 arrive in one
    // step, which makes 137.
    std::vector<int> expected = Climb(101, 120);
    expected.push_back(137);
    EXPECT_EQ(coins.Totals, expected);
    EXPECT_TRUE(Panel->ActiveSelf());
    // The claim's own save restarted the timer at the press, so a quit now offers nothing again.
    EXPECT_TRUE(Store.HasKey("DAILY_REWARD"));
    EXPECT_EQ(UserData::RewardOwed(), 0) << "the tokens paid what the claim owed";

    // Nine more frames bring the time since the press to 2.05 s, just past the two-second close.
    Seconds(0.15);
    EXPECT_FALSE(Panel->ActiveSelf());
    EXPECT_FALSE(GameData::DailyReward);
    EXPECT_TRUE(Store.HasKey("DAILY_REWARD"));  // and restarts again from now
    // Closed, the panel is ready for the next reward.
    EXPECT_FALSE(Plain->Claimed());
    EXPECT_TRUE(Plain->Button()->IsEnabled());
    EXPECT_TRUE(Video->Button()->IsEnabled());
    EXPECT_FLOAT_EQ(Attention->Factor(), 0.0f);
    EXPECT_EQ(UserData::TotalCoin(), 137);
}

TEST_F(DailyRewardTest, VideoClaimPaysThreeTimesOnlyForAWatchedVideo) {
    UserData::SetTotalCoin(100);
    OpenPanel(37);
    CoinLog coins;

    // With no video ready, the press neither calls the plug-in nor leaves a request waiting.
    Plugin->SetVideoReady(false);
    Click(*Video);
    EXPECT_EQ(PluginCalls("ShowVideoAds"), 0u);
    EXPECT_EQ(VideoWaiting(), 0);

    Plugin->SetVideoReady(true);
    Click(*Video);
    EXPECT_EQ(PluginCalls("ShowVideoAds"), 1u);
    EXPECT_EQ(VideoWaiting(), 1);
    ASSERT_TRUE(Plugin->CompleteVideo(false));
    // Longer than the two-second close, so a payment or a closing panel after the unwatched video
    // would show by now.
    Seconds(2.5);
    EXPECT_TRUE(coins.Totals.empty());
    EXPECT_TRUE(Panel->ActiveSelf());
    EXPECT_EQ(VideoWaiting(), 0);  // that video is over; the next press asks for a new one

    Click(*Video);
    ASSERT_TRUE(Plugin->CompleteVideo(true));
    Frames(1);
    EXPECT_EQ(VideoWaiting(), 0);
    EXPECT_EQ(TokenCount(), 20u);
    EXPECT_TRUE(BothDisabled());
    Seconds(1.9);
    std::vector<int> expected = Climb(101, 120);
    // The tripled reward is 111: twenty single coins, then the other 91 at once, from 120 to 211.
    expected.push_back(211);
    EXPECT_EQ(coins.Totals, expected);
    EXPECT_TRUE(Panel->ActiveSelf());
    Seconds(0.15);
    EXPECT_FALSE(Panel->ActiveSelf());
}

TEST_F(DailyRewardTest, VideoClaimPressedTwiceBeforeItsVideoEndsPaysOnce) {
    UserData::SetTotalCoin(100);
    OpenPanel(37);
    CoinLog coins;
    Click(*Video);
    Click(*Video);
    EXPECT_EQ(PluginCalls("ShowVideoAds"), 2u);
    // VideoWaiting answers only 0 or 1, so it can't prove a single payment. The coin log below
    // does: 21 entries and a total of 211, not 322.
    EXPECT_EQ(VideoWaiting(), 1);
    ASSERT_TRUE(Plugin->CompleteVideo(true));
    Seconds(1.5);
    EXPECT_EQ(coins.Totals.back(), 211);
    EXPECT_EQ(coins.Totals.size(), 21u);
    EXPECT_EQ(TokenCount(), 20u);
}

TEST_F(DailyRewardTest, DestroyedVideoClaimStopsWaiting) {
    OpenPanel(20);
    Click(*Video);
    ASSERT_EQ(VideoWaiting(), 1);
    // Only the claim goes. Target stays alive under the panel, so a token made by a late report
    // would still be counted there.
    World.Destroy(&Video->GetObject());
    Frames(1);
    EXPECT_EQ(NativeController::OnVideoComplete.Size(), 1u);  // only the built-in empty handler
    ASSERT_TRUE(Plugin->CompleteVideo(true));
    Frames(1);
    EXPECT_EQ(TokenCount(), 0u);
}

}  // namespace
}  // namespace progress_test
