// Every level's optimal solution, dragged through the pointer in the real game scene, must clear it.

#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>
#include <sstream>

#include "app/Driver.h"

namespace game {
namespace {

// Plays levels 1 to 320 through PlayLevel and compares the moves made with the optimal count. The
// levels are split into eight shards, each a test of its own. A shard plays on after a failure,
// prints its table, and names the failed levels at the end.
constexpr int LEVELS = 320;
constexpr int SHARDS = 8;

class ReplayShard : public ::testing::TestWithParam<int> {};

TEST_P(ReplayShard, EveryLevelClearsWithItsOptimalSolution) {
    const int per = LEVELS / SHARDS;
    // Shard 0 plays levels 1 to 40 and shard 7 plays 281 to 320. LEVELS must divide evenly by
    // SHARDS, or the last levels are left out.
    const int first = GetParam() * per + 1;
    std::ostringstream table;
    table << "level  moves  optimal  cleared\n";
    std::vector<int> failed;
    for (int level = first; level < first + per; ++level) {
        LevelPlay play = PlayLevel(level, {});
        table << std::setw(5) << level << std::setw(7) << play.MovesMade << std::setw(9) << play.OptimalMoves
              << "  " << (play.Cleared ? "yes" : "NO") << "\n";
        // An optimal count of zero fails too, since it would otherwise match a play without moves.
        if (!play.Cleared || play.MovesMade != play.OptimalMoves || play.OptimalMoves == 0)
            failed.push_back(level);
    }
    std::cout << table.str();
    std::ostringstream names;
    for (int level : failed) names << " " << level;
    EXPECT_TRUE(failed.empty()) << "levels that did not clear:" << names.str();
}

INSTANTIATE_TEST_SUITE_P(Levels, ReplayShard, ::testing::Range(0, SHARDS),
                         [](const ::testing::TestParamInfo<int>& shard) {
                             int per = LEVELS / SHARDS;
                             return "Levels" + std::to_string(shard.param * per + 1) + "To" +
                                    std::to_string((shard.param + 1) * per);
                         });

}  // namespace
}  // namespace game
