#pragma once
// The platform services the game's controllers reach: native dialogs and the leaderboard. The app
// installs the implementations of the platform it runs on.

namespace eng {
class DialogService;
class LeaderboardService;
}  // namespace eng

namespace game {

struct PlatformServices {
    static inline eng::DialogService* Dialogs = nullptr;
    static inline eng::LeaderboardService* Leaderboard = nullptr;
};

}  // namespace game
