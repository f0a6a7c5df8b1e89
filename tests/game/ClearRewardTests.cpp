// The clear's reward survives the game going away: what is owed is saved with the clear itself, paid
// by the flight after Next or at the next start, never lost and never paid twice.

#include <string>
#include <vector>

#include "FlushRecorder.h"
#include "GameFixtureHelpers.h"
#include "game/common/BestResult.h"
#include "game/shell/NextButton.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

// A key that was never written counts as 0. The contains check matters because reading a missing
// key of a const json object is not allowed.
int IntOr0(const nlohmann::json& prefs, const char* key) {
    return prefs.contains(key) ? prefs[key].get<int>() : 0;
}

class ClearReward : public GameFixture {
protected:
    // The base constructor has already started a game on in-memory data; this replaces it with one
    // that saves into the folder, which a later Restart can open again.
    ClearReward() { Restart(true, _folder.Path().string()); }
    // Members of this class are destroyed before those of the base, so without these resets the
    // app would outlive the folder it saves to. The pointer goes first because it was built on the
    // app's world.
    ~ClearReward() override {
        _pointer.reset();
        _app.reset();
    }

    // A failed ASSERT here leaves only this helper, not the calling test. The wait for the clear
    // panel is bounded at 400 frames.
    void ClearLevelOne() {
        SolveBoard(World(), Pointer(), false);
        Seconds(0.5);
        SolveBoard(World(), Pointer(), true);
        for (int i = 0; i < 400 && !Ui()->GameClear->ActiveSelf(); ++i) Frames(1);
        ASSERT_TRUE(Ui()->GameClear->ActiveSelf());
    }
    // The game goes away and comes back on the same saved data, as after a quit or a kill.
    void ComeBack() {
        // Unlike StartAt, nothing sets CURRENT_STAGE here, so the stage that opens comes from the
        // saved data alone.
        Restart(true, _folder.Path().string());
        _app->Start();
        Frames(1);
        UntilPlay();
    }

    test_support::TempFolder _folder{"shuntling-clear-reward"};
};

TEST_F(ClearReward, TheClearSavesStageBestAndRewardOwedInOneFlush) {
    StartAt(0);
    // The recorder goes in after StartAt, so saves made while starting are not counted, and the
    // game's own store is put back before the recorder leaves scope.
    FlushRecorder recorder(Store());
    UserData::SetStore(&recorder);
    ClearLevelOne();
    UserData::SetStore(&Store());
    ASSERT_EQ(recorder.Flushed.size(), 1u) << "the clear wrote more than once";
    const nlohmann::json& saved = recorder.Flushed.front();
    EXPECT_EQ(saved["CURRENT_STAGE"], 1);
    EXPECT_EQ(saved["BEST_1"], 2);
    EXPECT_EQ(saved[UserData::UNPAID_REWARD], NextButton::LEVEL_REWARD);
    // The coins are still unpaid in this save; only the debt is recorded.
    EXPECT_EQ(IntOr0(saved, UserData::COIN), 0);
}

// A tap is in the history but moves nothing: the best stored is the real count, by the clear's one
// save alone, so no kill and no scene can leave another.
TEST_F(ClearReward, TheBestStoredIsTheRealMoveCountWrittenOnce) {
    StartAt(0);
    FlushRecorder recorder(Store());
    UserData::SetStore(&recorder);
    ASSERT_TRUE(Pointer().Tap(0));
    Pointer().WaitSettled(0);
    ClearLevelOne();
    Frames(2);
    UserData::SetStore(&Store());
    ASSERT_EQ(Controller()->MoveList.size(), 3u) << "the tap is in the history";
    ASSERT_EQ(recorder.Flushed.size(), 1u) << "the best was written twice";
    EXPECT_EQ(recorder.Flushed.front()["BEST_1"], 2);
    EXPECT_EQ(BestResult::Get(1), 2);
}

TEST_F(ClearReward, QuittingOnTheClearPanelPaysTheRewardAtTheNextStartOnce) {
    StartAt(0);
    ClearLevelOne();
    EXPECT_EQ(UserData::TotalCoin(), 0);
    ComeBack();
    EXPECT_EQ(UserData::GetCurrentStage(), 1);
    EXPECT_EQ(UserData::TotalCoin(), NextButton::LEVEL_REWARD);
    EXPECT_EQ(UserData::RewardOwed(), 0);
    EXPECT_EQ(BestResult::Get(1), 2);
    EXPECT_EQ(App().Log().Count("Paid 50 coins"), 1u);
    ComeBack();
    EXPECT_EQ(UserData::TotalCoin(), NextButton::LEVEL_REWARD) << "paid twice";
}

TEST_F(ClearReward, NextPaysTheRewardOnceAndTheNextStartPaysNothingMore) {
    StartAt(0);
    ClearLevelOne();
    ASSERT_TRUE(Pointer().Click("NextButton"));
    Seconds(2.5);
    UntilPlay();
    EXPECT_EQ(UserData::TotalCoin(), NextButton::LEVEL_REWARD);
    EXPECT_EQ(UserData::RewardOwed(), 0);
    ComeBack();
    EXPECT_EQ(UserData::TotalCoin(), NextButton::LEVEL_REWARD);
    // App() is now the instance ComeBack created, so this looks for a payment made at that start,
    // not for the one during the flight.
    EXPECT_EQ(App().Log().Count("Paid"), 0u);
}

TEST_F(ClearReward, EverySaveDuringTheFlightHoldsTheWholeRewardBetweenCoinsAndOwed) {
    StartAt(0);
    // 100 coins beforehand plus the reward of 50 give the 150 that each save must add up to.
    Store().SetInt(UserData::COIN, 100);
    ClearLevelOne();
    FlushRecorder recorder(Store());
    UserData::SetStore(&recorder);
    ASSERT_TRUE(Pointer().Click("NextButton"));
    Seconds(1.5);
    UserData::SetStore(&Store());
    // A kill after any of these saves leaves coins + owed at 150, which the next start settles.
    ASSERT_EQ(recorder.Flushed.size(), 21u);
    for (size_t i = 0; i < recorder.Flushed.size(); ++i) {
        const nlohmann::json& saved = recorder.Flushed[i];
        EXPECT_EQ(IntOr0(saved, UserData::COIN) + IntOr0(saved, UserData::UNPAID_REWARD), 150) << i;
    }
    // The twentieth save holds 120 coins and therefore 30 still owed; the last one adds those 30
    // together, reaching 150 with nothing owed.
    EXPECT_EQ(IntOr0(recorder.Flushed[19], UserData::COIN), 120);
    EXPECT_EQ(IntOr0(recorder.Flushed.back(), UserData::COIN), 150);
    EXPECT_EQ(IntOr0(recorder.Flushed.back(), UserData::UNPAID_REWARD), 0);
}

TEST_F(ClearReward, AKillHalfwayThroughTheFlightIsSettledAtTheNextStart) {
    StartAt(0);
    ClearLevelOne();
    ASSERT_TRUE(Pointer().Click("NextButton"));
    // Some tokens have landed, not all of them.
    for (int i = 0; i < 120 && UserData::TotalCoin() < 5; ++i) Frames(1);
    int paid = UserData::TotalCoin();
    ASSERT_GT(paid, 0);
    // Staying under 20 proves the game is stopped mid-flight. With 5 coins paid, for example, 45
    // are owed, and the next start must add exactly those 45.
    ASSERT_LT(paid, 20);
    EXPECT_EQ(UserData::RewardOwed(), NextButton::LEVEL_REWARD - paid);
    ComeBack();
    EXPECT_EQ(UserData::TotalCoin(), NextButton::LEVEL_REWARD);
    EXPECT_EQ(UserData::RewardOwed(), 0);
}

}  // namespace
}  // namespace game
