#include "engine/bridge/LocalLeaderboard.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// A table we cannot read is an empty one; a broken file is kept aside, not lost, for a look later.
Json LoadTable(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return Json::object();
    // Something else in the table's place is not ours to move; the write will fail and say so.
    if (!std::filesystem::is_regular_file(path, error)) return Json::object();
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Json table = Json::parse(bytes.str(), nullptr, false);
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
    std::filesystem::rename(path, aside, error);
    Log::Error("Leaderboard table " + path.string() + " is damaged; moved to " + aside.string());
    return Json::object();
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Temp file in the same folder, synced, renamed over the old one, then the folder synced.
bool WriteAtomically(const std::filesystem::path& path, const std::string& bytes, std::string& why) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "creating " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        why = "writing " + path.string() + ": " + std::strerror(error);
        ::unlink(temp.c_str());
        return false;
    }
    int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);  // some file systems cannot sync a folder; the rename is as durable as it gets there
        ::close(dir);
    }
    return true;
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
    if (!WriteAtomically(TablePath(), table.dump(2, ' ', false, Json::error_handler_t::replace) + "\n",
                         why)) {
        Log::Error("Score not stored: " + why);
        return false;
    }
    return true;
}

std::vector<int64_t> LocalLeaderboard::Scores(const std::string& leaderboardId) const {
    std::error_code error;
    if (!std::filesystem::exists(TablePath(), error)) return {};
    std::ifstream in(TablePath(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Json table = Json::parse(bytes.str(), nullptr, false);
    if (table.is_discarded() || !table.is_object() || !table.contains(leaderboardId)) return {};
    std::vector<int64_t> scores;
    for (const Json& s : table[leaderboardId])
        if (s.is_number_integer()) scores.push_back(s.get<int64_t>());
    return scores;
}

}  // namespace eng
