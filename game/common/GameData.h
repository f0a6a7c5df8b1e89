#pragma once
// Process-wide flags shared by the board and the screens.

namespace game {

struct GameData {
    static inline bool StartGame = false;
    static inline bool DailyReward = false;
    static inline int DailyRewardValue = 0;
    // The level (from one) the level list asked to replay, or 0: the next build takes it and clears
    // it, so any later load, and any new process, plays the current level again.
    static inline int ReplayLevel = 0;
};

}  // namespace game
