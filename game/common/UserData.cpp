/*
 * Reads and writes the game's saved values through one shared store pointer, with each getter
 * supplying its own default. Single-value setters go through one helper that writes and flushes,
 * while the combined saves set several keys first and flush once. Coin and skin setters raise
 * their event after the flush, so a listener that reads back gets the new value. Rewards move in
 * two steps: a clear or claim adds to the owed amount, and a later payment shifts it into the
 * total.
 */
#include "game/common/UserData.h"

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/common/BestResult.h"

#include <algorithm>
#include <optional>

namespace game {
namespace {
eng::PreferenceStore* g_store = nullptr;
}  // namespace

// Keeps only the pointer, so the store must outlive its use here; after null, the next Store()
// call falls back to memory.
void UserData::SetStore(eng::PreferenceStore* store) {
    g_store = store;
}

eng::PreferenceStore& UserData::Store() {
    if (!g_store) {
        // Nothing set up a store: keep the game running on one that lives in memory.
        static eng::MemoryPreferenceStore fallback;
        g_store = &fallback;
    }
    return *g_store;
}

void UserData::SetAndFlush(const std::string& key, int value) {
    Store().SetInt(key, value);
    Store().Flush();
}

int UserData::TotalCoin() {
    return Store().GetInt(COIN, 0);
}
void UserData::SetTotalCoin(int value) {
    SetAndFlush(COIN, value);
    OnCoinChange.Raise();
}

int UserData::SelectedSkin() {
    return Store().GetInt(SELECTED_SKIN, 0);
}
void UserData::SetSelectedSkin(int value) {
    SetAndFlush(SELECTED_SKIN, value);
    OnSkinChange.Raise();
}

std::string UserData::SkinStatusKey(int id) {
    return "SKIN_STATUS_" + std::to_string(id);
}

int UserData::GetSkinStatus(int id) {
    // Answered without reading the store, so a status saved for skin 0 has no effect here.
    if (id == 0) return 1;  // the free skin
    return Store().GetInt(SkinStatusKey(id), 0);
}
void UserData::SetSkinStatus(int id, int value) {
    SetAndFlush(SkinStatusKey(id), value);
}

int UserData::GetVibrate() {
    // Vibration starts at 1 when nothing is stored, while music and sound start at 0.
    return Store().GetInt(VIBRATE, 1);
}
void UserData::SetVibrate(int value) {
    SetAndFlush(VIBRATE, value);
}
int UserData::GetMusic() {
    return Store().GetInt(MUSIC, 0);
}
void UserData::SetMusic(int value) {
    SetAndFlush(MUSIC, value);
}
int UserData::GetSound() {
    return Store().GetInt(SOUND, 0);
}
void UserData::SetSound(int value) {
    SetAndFlush(SOUND, value);
}

bool UserData::WontShowRateDialog() {
    return Store().GetInt(DONT_SHOW_RATE_IT, 0) == 1;
}
void UserData::SetWontShowRateDialog(bool value) {
    SetAndFlush(DONT_SHOW_RATE_IT, value ? 1 : 0);
}

int UserData::GetCurrentStage() {
    return Store().GetInt(CURRENT_STAGE, 0);
}
void UserData::SetCurrentStage(int value) {
    SetAndFlush(CURRENT_STAGE, value);
}

int UserData::AddCoins(int a, int b) {
    // In 64 bits the sum of two ints cannot overflow; it is then held to what an int of coins can hold.
    long long sum = static_cast<long long>(std::max(a, 0)) + static_cast<long long>(std::max(b, 0));
    // MAX_COINS and 5 give MAX_COINS; -3 and 10 give 10.
    return static_cast<int>(std::min<long long>(sum, MAX_COINS));
}

int UserData::RewardOwed() {
    return std::max(Store().GetInt(UNPAID_REWARD, 0), 0);
}

void UserData::SaveClear(int nextStage, int levelNumber, int moves, int reward) {
    eng::PreferenceStore& store = Store();
    store.SetInt(CURRENT_STAGE, nextStage);
    // Writes the key directly because BestResult::Record flushes by itself, which would split this
    // save in two.
    if (BestResult::Beats(levelNumber, moves)) store.SetInt(BestResult::Key(levelNumber), moves);
    // Adds to the old debt instead of replacing it: 30 still owed and a reward of 20 leave 50.
    store.SetInt(UNPAID_REWARD, AddCoins(RewardOwed(), reward));
    store.Flush();
}

void UserData::SaveDailyClaim(int reward, const std::string& restartedAt) {
    eng::PreferenceStore& store = Store();
    store.SetInt(UNPAID_REWARD, AddCoins(RewardOwed(), reward));
    store.SetString(DAILY_REWARD, restartedAt);
    store.Flush();
}

void UserData::SetTotalCoinAndOwed(int coins, int owed) {
    Store().SetInt(COIN, coins);
    Store().SetInt(UNPAID_REWARD, std::max(owed, 0));
    Store().Flush();
    OnCoinChange.Raise();
}

int UserData::PayRewardOwed() {
    int owed = RewardOwed();
    if (owed == 0) return 0;
    // With 100 coins and 30 owed, one flush stores 130 and 0.
    SetTotalCoinAndOwed(AddCoins(TotalCoin(), owed), 0);
    eng::Log::Info("Paid " + std::to_string(owed) + " coins a reward still owed");
    return owed;
}

}  // namespace game
