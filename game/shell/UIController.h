#pragma once
// The game scene's screens: the title overlay, the play buttons, the timed clear sequence, the skin
// screen, and the daily reward's clock; it also tells the board whether a popup covers it.

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITweener.h"
#include "game/board/BoardScreens.h"
#include "game/common/Singleton.h"

namespace game {

class UIController : public Singleton<UIController> {
public:
    static constexpr float HEART_AT = 0.1f;
    static constexpr float CONFETTI_AFTER = 0.5f;
    static constexpr float PANEL_AFTER = 2.0f;
    static constexpr int DAILY_REWARD_MINUTES = 15;
    static constexpr int DAILY_REWARD_MAX = 200;

    eng::UITweener* ButtonSkip = nullptr;
    eng::UITweener* ButtonSkipAnim = nullptr;
    eng::UITweener* ButtonReset = nullptr;
    eng::UITweener* ButtonSkin = nullptr;
    // The levels button's slide: in and out with the skin button.
    eng::UITweener* ButtonLevels = nullptr;
    eng::Object* Help = nullptr;
    eng::Object* GameClear = nullptr;
    eng::UILabel* TimeLabel = nullptr;
    eng::Object* HeartFx = nullptr;
    eng::Object* ConfettiFx = nullptr;
    eng::Object* DailyReward = nullptr;
    eng::Object* Skin = nullptr;
    eng::Object* Skin3D = nullptr;
    // The level list, opened from the title overlay.
    eng::Object* Levels = nullptr;
    // The board's event under the name the screens and the sounds use.
    static inline eng::Event<>& OnGameClear = BoardScreens::OnGameClear;

    bool IsUnderPopup() const;
    void ShowTitle();
    void StartGame();
    void ShowGameClear();
    void ShowSkin();
    void HideSkin();
    void ShowLevels();
    // Closes the level list; false when it was not open (the back key then asks to quit).
    bool HideLevels();
    void EndGame();
    void HideSkipButton();
    void ShowSkipButton();

    // The daily reward's clock.
    void CheckDailyReward();
    void SaveDateTime();
    void HideDailyReward();
    // A claim of `coins`: owed and the timer restarted in one save, before the tokens fly.
    void SaveDailyClaim(int coins);

    void Start() override;
    void OnApplicationPause(bool paused) override;

    // The first touch of play has taken the title overlay away (it never comes back in this scene).
    bool PlayStarted() const { return _showTitle; }
    int LastReward() const { return _reward; }

private:
    // Now, packed as the daily reward's timestamp; empty without an application.
    std::string PackedNow();

    int64_t _currentDate = 0;  // local ticks
    int64_t _oldDate = 0;      // local ticks
    int _reward = 0;
    bool _showTitle = false;
};

}  // namespace game
