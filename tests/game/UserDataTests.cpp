/*
 * Checks UserData, whose static functions read and write settings through one preference store
 * plugged in from outside. Most tests give it a memory store, call a setter, then compare the raw
 * key in the store with the matching getter. The store pointer and the change events outlive a
 * single test, so handlers are removed and the store is unset before the objects behind them go
 * away.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/common/UserData.h"

namespace game {
namespace {

class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override { UserData::SetStore(&_store); }
    void TearDown() override { UserData::SetStore(nullptr); }

    eng::MemoryPreferenceStore _store;
};

TEST_F(UserDataTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(UserData::TotalCoin(), 0);
    EXPECT_EQ(UserData::SelectedSkin(), 0);
    EXPECT_EQ(UserData::GetSkinStatus(0), 1);
    for (int id = 1; id < 9; ++id) EXPECT_EQ(UserData::GetSkinStatus(id), 0) << id;
    EXPECT_EQ(UserData::GetVibrate(), 1);
    EXPECT_EQ(UserData::GetMusic(), 0);
    EXPECT_EQ(UserData::GetSound(), 0);
    EXPECT_FALSE(UserData::WontShowRateDialog());
    EXPECT_EQ(UserData::GetCurrentStage(), 0);
    EXPECT_FALSE(_store.HasKey("DAILY_REWARD"));
}

TEST_F(UserDataTest, SettersWriteTheirExactKeys) {
    struct Case {
        const char* Key;
        void (*Set)(int);
        int (*Get)();
    };
    const Case cases[] = {
        {"COIN", UserData::SetTotalCoin, UserData::TotalCoin},
        {"SELECTED_SKIN", UserData::SetSelectedSkin, UserData::SelectedSkin},
        {"VIBRATE", UserData::SetVibrate, UserData::GetVibrate},
        {"MUSIC", UserData::SetMusic, UserData::GetMusic},
        {"SOUND", UserData::SetSound, UserData::GetSound},
        {"CURRENT_STAGE", UserData::SetCurrentStage, UserData::GetCurrentStage},
    };
    // The value rises by one per case, from 7 for COIN to 12 for CURRENT_STAGE, so a getter that
    // read another setting's key would return the wrong number.
    int value = 7;
    for (const Case& c : cases) {
        c.Set(value);
        EXPECT_EQ(_store.GetInt(c.Key, -1), value) << c.Key;
        EXPECT_EQ(c.Get(), value) << c.Key;
        ++value;
    }
    UserData::SetSkinStatus(3, 1);
    EXPECT_EQ(_store.GetInt("SKIN_STATUS_3", -1), 1);
    UserData::SetWontShowRateDialog(true);
    EXPECT_EQ(_store.GetInt("DONT_SHOW_RATE_IT", -1), 1);
    UserData::SetWontShowRateDialog(false);
    EXPECT_EQ(_store.GetInt("DONT_SHOW_RATE_IT", -1), 0);
}

TEST_F(UserDataTest, SkinZeroIsAlwaysUnlocked) {
    UserData::SetSkinStatus(0, 0);
    EXPECT_EQ(UserData::GetSkinStatus(0), 1);
}

TEST_F(UserDataTest, RateFlagIsTrueOnlyForOne) {
    for (auto [stored, expected] : {std::pair{0, false}, {1, true}, {2, false}, {-1, false}}) {
        _store.SetInt("DONT_SHOW_RATE_IT", stored);
        EXPECT_EQ(UserData::WontShowRateDialog(), expected) << stored;
    }
}

struct Counter {
    int Calls = 0;
    int SeenCoins = -1;
    void OnChange() {
        ++Calls;
        SeenCoins = UserData::TotalCoin();
    }
};

// The handlers read the total from inside the event, so seeing 150 there proves that the store was
// written first.
TEST_F(UserDataTest, CoinAndSkinWritesRaiseTheirEventAfterStoring) {
    Counter coins, skins;
    UserData::OnCoinChange.Add(&coins, &Counter::OnChange);
    UserData::OnSkinChange.Add(&skins, &Counter::OnChange);
    UserData::SetTotalCoin(0);  // same value still raises
    EXPECT_EQ(coins.Calls, 1);
    UserData::SetTotalCoin(150);
    EXPECT_EQ(coins.Calls, 2);
    EXPECT_EQ(coins.SeenCoins, 150);
    UserData::SetSelectedSkin(0);
    UserData::SetSelectedSkin(0);
    EXPECT_EQ(skins.Calls, 2);
    UserData::SetSkinStatus(4, 1);  // raises nothing
    UserData::SetMusic(1);
    EXPECT_EQ(coins.Calls, 2);
    EXPECT_EQ(skins.Calls, 2);
    // The counters are locals but the events are static: left registered, a later coin change
    // would call into a dead object.
    UserData::OnCoinChange.Remove(&coins, &Counter::OnChange);
    UserData::OnSkinChange.Remove(&skins, &Counter::OnChange);
}

TEST(UserDataFlush, EverySetterFlushesBeforeItsEvent) {
    eng::MemoryPreferenceStore store;
    UserData::SetStore(&store);
    int flushesSeenByHandler = -1;
    // Records the flush count at the moment the event fires: 1 means the write was already
    // flushed, 0 that the event came first.
    int token = UserData::OnCoinChange.Add([&] { flushesSeenByHandler = store.FlushCount(); });
    UserData::SetTotalCoin(5);
    EXPECT_EQ(flushesSeenByHandler, 1);
    UserData::SetSkinStatus(2, 1);
    UserData::SetVibrate(0);
    UserData::SetMusic(1);
    UserData::SetSound(1);
    UserData::SetWontShowRateDialog(true);
    UserData::SetCurrentStage(3);
    UserData::SetSelectedSkin(2);
    // One flush per setter: the coin write above and the seven after it.
    EXPECT_EQ(store.FlushCount(), 8);
    UserData::OnCoinChange.Remove(token);
    UserData::SetStore(nullptr);
}

}  // namespace
}  // namespace game

// A negative amount counts as 0, so -5 + 50 gives 50, not 45. MAX - 50 + 50 lands on the limit,
// while MAX - 49 + 50 would pass it by one and is cut back. Two lowest ints must give 0, so they
// can't simply be added first: that would overflow.
TEST(UserDataCoins, SumsOfCoinsSaturateAtTheLimit) {
    constexpr int MAX = game::UserData::MAX_COINS;
    struct Case {
        int A, B, Sum;
    };
    const Case cases[] = {
        {0, 0, 0},           {100, 50, 150},
        {MAX - 50, 50, MAX}, {MAX - 49, 50, MAX},
        {MAX, 1, MAX},       {MAX, MAX, MAX},
        {MAX - 1, 600, MAX}, {-5, 50, 50},
        {100, -3, 100},      {std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(game::UserData::AddCoins(c.A, c.B), c.Sum) << c.A << " + " << c.B;
}
