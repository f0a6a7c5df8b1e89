#include "engine/bridge/LocalLeaderboard.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// A table we cannot read is an empty one; a broken file is kept aside, not lost, for a look later.
Json LoadTable(const std::filesystem::path& path) {
    std::string error;
    std::optional<std::string> bytes = ReadDataFile(path, error);
    // Something else in the table's place (a link, a pipe, a folder) is not ours to move; the
    // write will refuse it and say so.
    if (!bytes) return Json::object();
    Json table = Json::parse(*bytes, nullptr, false);
    bool whole = !table.is_discarded() && table.is_object();
    if (whole) {
        for (auto& [id, scores] : table.items()) {
            if (!scores.is_array() || !std::all_of(scores.begin(), scores.end(),
                                                   [](const Json& s) { return s.is_number_integer(); }))
                whole = false;
        }
    }
    if (whole) return table;
    std::filesystem::path aside = path;
    aside += ".bad";
    std::error_code renameError;
    std::filesystem::rename(path, aside, renameError);
    Log::Error("Leaderboard table " + path.string() + " is damaged; moved to " + aside.string());
    return Json::object();
}

}  // namespace

LocalLeaderboard::LocalLeaderboard(World& world, std::filesystem::path dataFolder)
    : _world(world), _folder(std::move(dataFolder)) {}

void LocalLeaderboard::ReportScore(int64_t score, const std::string& leaderboardId, Done done) {
    bool ok = Store(score, leaderboardId);
    // Always later, as a remote service would answer, so callers never see their callback run inside the
    // call.
    if (done) _world.Post([done = std::move(done), ok] { done(ok); });
}

bool LocalLeaderboard::Store(int64_t score, const std::string& leaderboardId) {
    if (leaderboardId.empty()) {
        Log::Error("Score not stored: empty leaderboard id");
        return false;
    }
    if (_folder.empty()) {
        Log::Error("Score not stored: no data folder");
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(_folder, error);

    Json table = LoadTable(TablePath());
    std::vector<int64_t> scores;
    if (table.contains(leaderboardId)) scores = table[leaderboardId].get<std::vector<int64_t>>();
    scores.push_back(score);
    std::sort(scores.begin(), scores.end(), std::greater<>());
    if (scores.size() > TABLE_SIZE) scores.resize(TABLE_SIZE);
    table[leaderboardId] = scores;

    std::string why;
    if (!ReplaceDataFile(TablePath(), table.dump(2, ' ', false, Json::error_handler_t::replace) + "\n",
                         why)) {
        Log::Error("Score not stored: " + why);
        return false;
    }
    return true;
}

std::vector<int64_t> LocalLeaderboard::Scores(const std::string& leaderboardId) const {
    std::string error;
    std::optional<std::string> bytes = ReadDataFile(TablePath(), error);
    if (!bytes) return {};
    Json table = Json::parse(*bytes, nullptr, false);
    if (table.is_discarded() || !table.is_object() || !table.contains(leaderboardId)) return {};
    std::vector<int64_t> scores;
    for (const Json& s : table[leaderboardId])
        if (s.is_number_integer()) scores.push_back(s.get<int64_t>());
    return scores;
}

}  // namespace eng
