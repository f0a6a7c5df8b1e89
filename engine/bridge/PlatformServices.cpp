/*
 * Hands out each service by reference, building a default the first time one is asked for while
 * none is set; later calls return the same one until a setter replaces it.
 */
#include "engine/bridge/PlatformServices.h"

#include "engine/bridge/HeadlessDialogService.h"
#include "engine/bridge/LocalLeaderboard.h"

namespace eng {

DialogService& PlatformServices::Dialogs() {
    if (!_dialogs) _dialogs = std::make_shared<HeadlessDialogService>(_world);
    return *_dialogs;
}

LeaderboardService& PlatformServices::Leaderboard() {
    if (!_leaderboard) {
        Application* app = _world.App();
        // Without an application the folder is empty, which makes the table's path relative to the
        // working directory.
        _leaderboard =
            std::make_shared<LocalLeaderboard>(_world, app ? app->PersistentDataPath() : std::string());
    }
    return *_leaderboard;
}

ShareService& PlatformServices::Share() {
    if (!_share) _share = std::make_shared<RecordingShareService>();
    return *_share;
}

}  // namespace eng
