#pragma once
// Everything the game remembers between runs, over the preference store; every write is flushed.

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

    static constexpr const char* COIN = "COIN";
    static constexpr const char* SELECTED_SKIN = "SELECTED_SKIN";
    static constexpr const char* VIBRATE = "VIBRATE";
    static constexpr const char* MUSIC = "MUSIC";
    static constexpr const char* SOUND = "SOUND";
    static constexpr const char* DONT_SHOW_RATE_IT = "DONT_SHOW_RATE_IT";
    static constexpr const char* CURRENT_STAGE = "CURRENT_STAGE";
    static constexpr const char* DAILY_REWARD = "DAILY_REWARD";

private:
    static void SetAndFlush(const std::string& key, int value);
};

}  // namespace game
