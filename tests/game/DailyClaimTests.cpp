// The daily reward's claim survives the game going away at any moment of it: the claim, its coins
// owed and the restarted timer are one save, and every start pays what is still owed.

#include <string>

#include "GameFixture.h"
#include "app/DriverScript.h"
#include "game/common/GameData.h"
#include "game/shell/ClaimDailyRewardButton.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

constexpr int AWAY_MINUTES = 37;
constexpr int START_COINS = 100;

class DailyClaim : public GameFixture {
protected:
    DailyClaim() {
        long long unix = 0;
        int offset = 0;
        ParseClock("2027-03-01T09:00:00+01:00", unix, offset);
        _platform.SetWallClock(unix, offset);
        Restart(true, _folder.Path().string());
    }
    ~DailyClaim() override {
        _pointer.reset();
        _app.reset();
    }

    // Plays once, goes away for a while and comes back to the panel.
    void OpenThePanel() {
        StartAt(0);
        Store().SetInt(UserData::COIN, START_COINS);
        AwayFor(AWAY_MINUTES * 60.0);
        ASSERT_TRUE(Ui()->DailyReward->ActiveSelf());
    }
    void Claim(bool video) {
        if (!video) {
            ASSERT_TRUE(Pointer().Click("ClaimButton"));
            return;
        }
        ASSERT_TRUE(Pointer().Click("ClaimVideoButton"));
        Frames(1);
        ASSERT_TRUE(Plugin().CompleteVideo(true));
        // The report reaches the game at the next frame; the payment starts there.
        Frames(1);
    }
    // The process is killed and started again on the same saved data, a minute later.
    void KilledAndBack() {
        Restart(true, _folder.Path().string());
        _platform.AdvanceWallClock(60.0);
        _app->Start();
        Frames(1);
        UntilPlay();
        Seconds(0.5);
    }

    test_support::TempFolder _folder{"shuntling-daily-claim"};
};

TEST_F(DailyClaim, AKillAtAnyMomentOfTheClaimPaysItExactlyOnce) {
    for (bool video : {false, true}) {
        const int reward = (video ? ClaimDailyRewardButton::VIDEO_FACTOR : 1) * AWAY_MINUTES;
        // At the press, while the tokens fly, after they have landed but before the panel closes
        // (the gap where the reward used to stay due), and after it closed.
        for (double after : {0.0, 0.5, 1.5, 2.5}) {
            SCOPED_TRACE(std::string(video ? "video" : "plain") + " claim, killed " + std::to_string(after) +
                         " s after it");
            std::filesystem::remove_all(_folder.Path());
            Restart(true, _folder.Path().string());
            OpenThePanel();
            Claim(video);
            Seconds(after);
            KilledAndBack();
            EXPECT_FALSE(Ui()->DailyReward->ActiveSelf()) << "the same reward offered again";
            EXPECT_EQ(UserData::TotalCoin(), START_COINS + reward);
            EXPECT_EQ(UserData::RewardOwed(), 0);
            KilledAndBack();
            EXPECT_EQ(UserData::TotalCoin(), START_COINS + reward) << "paid twice";
        }
    }
}

}  // namespace
}  // namespace game
