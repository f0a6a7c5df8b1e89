#pragma once
// Where the game finds the platform's dialog, leaderboard and share services of its world.

#include <memory>

#include "engine/bridge/DialogService.h"
#include "engine/bridge/LeaderboardService.h"
#include "engine/bridge/ShareService.h"
#include "engine/core/World.h"

namespace eng {

// The app installs the services of its platform; a world that got none (a test) gets a headless dialog
// service, a local leaderboard in the application's data folder and a share that only records, on first
// use.
class PlatformServices : public WorldSystem {
public:
    // The open dialog takes the back key: it closes and the game never sees the press.
    explicit PlatformServices(World& world) : _world(world) {
        _world.SetKeyTaker(
            [this](KeyCode key) { return key == KeyCode::Escape && _dialogs && _dialogs->Dismiss(); });
    }
    ~PlatformServices() override { _world.SetKeyTaker(nullptr); }

    static PlatformServices& Of(World& world) { return world.System<PlatformServices>(); }

    void SetDialogs(std::shared_ptr<DialogService> dialogs) { _dialogs = std::move(dialogs); }
    void SetLeaderboard(std::shared_ptr<LeaderboardService> leaderboard) {
        _leaderboard = std::move(leaderboard);
    }

    void SetShare(std::shared_ptr<ShareService> share) { _share = std::move(share); }

    DialogService& Dialogs();
    LeaderboardService& Leaderboard();
    ShareService& Share();

    void OnPhase(FramePhase) override {}

private:
    World& _world;
    std::shared_ptr<DialogService> _dialogs;
    std::shared_ptr<LeaderboardService> _leaderboard;
    std::shared_ptr<ShareService> _share;
};

}  // namespace eng
