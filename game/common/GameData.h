#pragma once
// Process-wide flags shared by the board and the screens.

namespace game {

struct GameData {
    static inline bool StartGame = false;
    static inline bool DailyReward = false;
    static inline int DailyRewardValue = 0;
};

}  // namespace game
