#pragma once
// The desktop leaderboard: a table of the best scores per leaderboard id, kept in the data folder.

#include <filesystem>
#include <vector>

#include "engine/bridge/LeaderboardService.h"

namespace eng {

class World;

// The file is one JSON object mapping each id to its best scores, highest first. It is replaced whole on
// every report (temp file, sync, rename), so a crash leaves the old table or the new one. It posts to
// its world, so it lives no longer than that world.
class LocalLeaderboard : public LeaderboardService {
public:
    static constexpr const char* FILE_NAME = "leaderboards.json";
    static constexpr size_t TABLE_SIZE = 10;

    LocalLeaderboard(World& world, std::filesystem::path dataFolder);

    // Main thread. Fails, with a log line, for an empty id or when the table cannot be written.
    void ReportScore(int64_t score, const std::string& leaderboardId, Done done) override;

    // The stored scores of one leaderboard, highest first.
    std::vector<int64_t> Scores(const std::string& leaderboardId) const;
    std::filesystem::path TablePath() const { return _folder / FILE_NAME; }

private:
    bool Store(int64_t score, const std::string& leaderboardId);

    World& _world;
    std::filesystem::path _folder;
};

}  // namespace eng
