#pragma once
// Where the game finds the platform's dialog and leaderboard services of its world.

#include <memory>

#include "engine/bridge/DialogService.h"
#include "engine/bridge/LeaderboardService.h"
#include "engine/core/World.h"

namespace eng {

// The app installs the services of its platform; a world that got none (a test) gets a headless dialog
// service and a local leaderboard in the application's data folder on first use.
class PlatformServices : public WorldSystem {
public:
    explicit PlatformServices(World& world) : _world(world) {}

    static PlatformServices& Of(World& world) { return world.System<PlatformServices>(); }

    void SetDialogs(std::shared_ptr<DialogService> dialogs) { _dialogs = std::move(dialogs); }
    void SetLeaderboard(std::shared_ptr<LeaderboardService> leaderboard) {
        _leaderboard = std::move(leaderboard);
    }

    DialogService& Dialogs();
    LeaderboardService& Leaderboard();

    void OnPhase(FramePhase) override {}

private:
    World& _world;
    std::shared_ptr<DialogService> _dialogs;
    std::shared_ptr<LeaderboardService> _leaderboard;
};

}  // namespace eng
