#pragma once
// Reporting scores to a leaderboard.

#include <cstdint>
#include <functional>
#include <string>

namespace eng {

class LeaderboardService {
public:
    using Done = std::function<void(bool success)>;

    virtual ~LeaderboardService() = default;
    // Returns at once; `done` runs later on the main thread, once, telling whether the score was taken.
    virtual void ReportScore(int64_t score, const std::string& leaderboardId, Done done) = 0;
};

}  // namespace eng
