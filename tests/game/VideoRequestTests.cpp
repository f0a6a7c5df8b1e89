// Rewarded videos in the game scene: each watched video pays the one request that showed it, and
// no other button that ever asked for one; coins only ever go up.

#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/services/NativeController.h"
#include "game/services/VideoRequest.h"

namespace game {
namespace {

struct Step {
    enum Kind { Click, Watched, ClosedEarly, Play } What;
    std::string Button = {};
};

Step Click(const char* name) {
    return {Step::Click, name};
}
const Step WATCHED{Step::Watched};
const Step CLOSED_EARLY{Step::ClosedEarly};
const Step PLAY{Step::Play};  // the first touch: the title leaves, the play buttons come in

struct Case {
    const char* Name;
    bool DailyReward;  // the game comes back after 37 minutes away: the reward panel is open
    std::vector<Step> Steps;
    int Coins;  // from 100
    int Stage;  // from 0
};

class VideoRequests : public GameFixture {
protected:
    void Run(const Case& c) {
        UserData::SetTotalCoin(100);
        StartAt(0);
        Seconds(0.5);
        if (c.DailyReward) {
            World().QueuePause(true);
            Frames(1);
            _platform.AdvanceWallClock(37 * 60.0);
            World().QueuePause(false);
            Seconds(0.5);
            ASSERT_TRUE(Ui()->DailyReward->ActiveSelf());
        }
        std::vector<int> totals;
        int token = UserData::OnCoinChange.Add([&] { totals.push_back(UserData::TotalCoin()); });
        for (const Step& step : c.Steps) {
            switch (step.What) {
                case Step::Click: {
                    std::string why;
                    ASSERT_TRUE(Pointer().Click(step.Button, &why)) << step.Button << ": " << why;
                    break;
                }
                case Step::Watched:
                    ASSERT_TRUE(Plugin().CompleteVideo(true));
                    break;
                case Step::ClosedEarly:
                    ASSERT_TRUE(Plugin().CompleteVideo(false));
                    break;
                case Step::Play:
                    Pointer().Tap(2);
                    break;
            }
            Seconds(2.5);  // long enough for any coin flight and its panel to close
        }
        UserData::OnCoinChange.Remove(token);
        EXPECT_EQ(UserData::TotalCoin(), c.Coins);
        EXPECT_EQ(UserData::GetCurrentStage(), c.Stage);
        for (size_t i = 1; i < totals.size(); ++i)
            EXPECT_GE(totals[i], totals[i - 1]) << "coins went down at change " << i;
        EXPECT_FALSE(VideoRequest::IsPending());
        EXPECT_EQ(NativeController::OnVideoComplete.Size(), 1u) << "only the built-in empty handler";
    }
};

TEST_F(VideoRequests, EachWatchedVideoPaysOnlyTheRequestThatShowedIt) {
    const Case cases[] = {
        // The skip's video is closed early; the free coins' video is watched: coins, no skip.
        {"closed early, then another watched",
         false,
         {PLAY, Click("SkipButton"), CLOSED_EARLY, Click("SkinButton"), Click("FreeCoinButton"), WATCHED},
         200,
         0},
        // The skip's video never reports; the next request replaces it.
        {"replaced before its video ended",
         false,
         {PLAY, Click("SkipButton"), Click("SkinButton"), Click("FreeCoinButton"), WATCHED},
         200,
         0},
        {"both watched",
         false,
         {PLAY, Click("SkinButton"), Click("FreeCoinButton"), WATCHED, Click("SkinBackButton"),
          Click("SkipButton"), WATCHED},
         200,
         1},
        {"the same button twice, both watched",
         false,
         {PLAY, Click("SkinButton"), Click("FreeCoinButton"), WATCHED, Click("FreeCoinButton"), WATCHED},
         300,
         0},
        // The skin screen closes while its video still shows: the video pays nobody, nor the next skip.
        {"the panel closed between",
         false,
         {PLAY, Click("SkinButton"), Click("FreeCoinButton"), Click("SkinBackButton"), WATCHED},
         100,
         0},
        // The daily video is closed early, the plain claim pays 37, a later free-coins video pays 100.
        {"daily video closed early, plain claim, then free coins",
         true,
         {Click("ClaimVideoButton"), CLOSED_EARLY, Click("ClaimButton"), PLAY, Click("SkinButton"),
          Click("FreeCoinButton"), WATCHED},
         237,
         0},
        // The plain claim pays while the daily video still shows: that video pays nothing on top.
        {"plain claim while the daily video shows",
         true,
         {Click("ClaimVideoButton"), Click("ClaimButton"), WATCHED},
         137,
         0},
        {"daily video watched",
         true,
         {Click("ClaimVideoButton"), WATCHED, PLAY, Click("SkinButton"), Click("FreeCoinButton"), WATCHED},
         100 + 3 * 37 + 100,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        Run(c);
    }
}

}  // namespace
}  // namespace game
