#pragma once
// Everything the game remembers between runs, over the preference store; every write is flushed.

#include <limits>
#include <string>

#include "engine/core/Event.h"
#include "engine/prefs/PreferenceStore.h"

namespace game {

class UserData {
public:
    static inline eng::Event<> OnCoinChange;
    static inline eng::Event<> OnSkinChange;

    // The store the game runs on (a file store in the app, a memory store in tests).
    static void SetStore(eng::PreferenceStore* store);
    static eng::PreferenceStore& Store();

    static int TotalCoin();
    static void SetTotalCoin(int value);
    static int SelectedSkin();
    static void SetSelectedSkin(int value);
    static int GetSkinStatus(int id);
    static void SetSkinStatus(int id, int value);
    static int GetVibrate();
    static void SetVibrate(int value);
    static int GetMusic();
    static void SetMusic(int value);
    static int GetSound();
    static void SetSound(int value);
    static bool WontShowRateDialog();
    static void SetWontShowRateDialog(bool value);
    static int GetCurrentStage();
    static void SetCurrentStage(int value);

    static std::string SkinStatusKey(int id);

    // Coins never pass this: every sum of coins saturates here instead of overflowing.
    static constexpr int MAX_COINS = std::numeric_limits<int>::max();
    // a + b for coin amounts, held to 0 .. MAX_COINS (a negative amount counts as none).
    static int AddCoins(int a, int b);

    // The coins of a clear or a daily claim that are not paid yet: stored in the clear's (or the
    // claim's) own save, paid by the flight (or at the next start, when the game went away before
    // it), so no reward is lost or paid twice.
    static int RewardOwed();
    // The clear's one save: the next stage, the level's best result when this clear beats it (levels
    // count from one), and `reward` more coins owed, all in a single flush.
    static void SaveClear(int nextStage, int levelNumber, int moves, int reward);
    // One step of a reward's flight: the total becomes `coins` and what is owed `owed`, in one flush,
    // then OnCoinChange is raised.
    static void SetTotalCoinAndOwed(int coins, int owed);
    // The daily reward's claim: `reward` more coins owed and the reward's timer restarted at
    // `restartedAt`, in one flush, so a quit at any moment of the payment pays it exactly once.
    static void SaveDailyClaim(int reward, const std::string& restartedAt);
    // Pays whatever an earlier clear or claim still owes, in one flush; the coins paid (0 when none).
    static int PayRewardOwed();

    static constexpr const char* COIN = "COIN";
    static constexpr const char* SELECTED_SKIN = "SELECTED_SKIN";
    static constexpr const char* VIBRATE = "VIBRATE";
    static constexpr const char* MUSIC = "MUSIC";
    static constexpr const char* SOUND = "SOUND";
    static constexpr const char* DONT_SHOW_RATE_IT = "DONT_SHOW_RATE_IT";
    static constexpr const char* CURRENT_STAGE = "CURRENT_STAGE";
    static constexpr const char* DAILY_REWARD = "DAILY_REWARD";
    static constexpr const char* UNPAID_REWARD = "UNPAID_REWARD";

private:
    static void SetAndFlush(const std::string& key, int value);
};

}  // namespace game
