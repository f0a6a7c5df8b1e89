#include "tools/levels/Curve.h"

#include <algorithm>
#include <cmath>

namespace levels {

namespace {

// Within each run of eight levels the moves climb a little and the last level gives a breather.
constexpr int WAVE[8] = {-1, 0, 1, 2, 0, 1, 3, -2};
// How the two boards of a level share the difficulty: one a bit harder, then the other.
constexpr int SPLIT[6] = {0, 1, -1, 1, -1, 0};
// In the loop every 32nd level asks for the longest boards the search can find.
constexpr int LONGEST_EVERY = 32;

constexpr int BASE_BUDGET = 4000;
constexpr int LONG_BUDGET = 8000;  // for targets above LONG_TARGET
constexpr int LONG_TARGET = 25;
constexpr int LONGEST_BUDGET = 30000;
constexpr int LONGEST_MAX_STATES = 1 << 16;
constexpr int LONGEST_MAX_OBSTACLES = 6;
// Every eighth loop level, halfway between the breathers, one board is a spike: the sides take turns.
constexpr int SPIKE_EVERY = 8;
constexpr int SPIKE_PHASE = 4;
constexpr int SPIKE_TARGET = 38;
constexpr int SPIKE_BUDGET = 24000;

BoardPlan Crowding(int level) {
    BoardPlan plan;
    if (level <= LOOP_START_LEVEL) {
        const double t = (level - 1) / double(LOOP_START_LEVEL - 1);
        plan.MinPieces = 2 + static_cast<int>(std::lround(6 * t));
        plan.MaxPieces = 5 + static_cast<int>(std::lround(7 * t));
        plan.MaxObstacles = level < 12 ? 0 : (level < 40 ? 1 : (level < 100 ? 2 : 3));
    } else {
        const double t = (level - LOOP_START_LEVEL) / double(LEVEL_COUNT - LOOP_START_LEVEL);
        plan.MinPieces = 8 + static_cast<int>(std::lround(2 * t));
        plan.MaxPieces = 12 + static_cast<int>(std::lround(2 * t));
        plan.MaxObstacles = 3 + static_cast<int>(std::lround(t));
    }
    plan.Budget = BASE_BUDGET;
    return plan;
}

}  // namespace

bool IsBossLevel(int level) {
    return level >= LOOP_START_LEVEL && level <= LEVEL_COUNT && level % LONGEST_EVERY == 0;
}

bool IsSpikeLevel(int level) {
    return level >= LOOP_START_LEVEL && level <= LEVEL_COUNT && !IsBossLevel(level) &&
           level % SPIKE_EVERY == SPIKE_PHASE;
}

LevelPlan PlanFor(int level) {
    LevelPlan plan;
    plan.Level = level;
    plan.Left = Crowding(level);
    plan.Right = plan.Left;
    if (level <= 3) {
        // Teaching levels: few pieces, a short obvious solution.
        static constexpr int TARGETS[3][2] = {{1, 1}, {2, 2}, {3, 2}};
        plan.Left.Target = TARGETS[level - 1][0];
        plan.Right.Target = TARGETS[level - 1][1];
        plan.Left.MinPieces = plan.Right.MinPieces = level == 1 ? 1 : 2;
        plan.Left.MaxPieces = plan.Right.MaxPieces = level + 1;
        plan.MirrorTeach = level == TEACH_MIRROR_LEVEL;
        return plan;
    }
    if (IsBossLevel(level)) {
        plan.Left.Target = plan.Right.Target = LONGEST_TARGET;
        plan.Left.Budget = plan.Right.Budget = LONGEST_BUDGET;
        // The longest puzzles are narrow ones: a board with a wide component is no candidate.
        plan.Left.MaxStates = plan.Right.MaxStates = LONGEST_MAX_STATES;
        // Walls lift the ceiling: they take positions away without opening any.
        plan.Left.MaxObstacles = plan.Right.MaxObstacles = LONGEST_MAX_OBSTACLES;
        return plan;
    }
    double base = 0;
    int minimum = 1;
    if (level < LOOP_START_LEVEL) {
        const double t = (level - 4) / double(LOOP_START_LEVEL - 1 - 4);
        base = 3.0 + 18.0 * std::pow(t, 0.7);
    } else {
        const double t = (level - LOOP_START_LEVEL) / double(LEVEL_COUNT - LOOP_START_LEVEL);
        base = 19.0 + 13.0 * t;
        minimum = LOOP_MIN_MOVES;
    }
    // Early on a swing of three moves is most of the level, so the wave grows in with the base.
    const double scale = std::min(1.0, base / 9.0);
    const double wave = WAVE[level % 8] * scale;
    const double split = SPLIT[level % 6] * scale;
    const int target = static_cast<int>(std::lround(base + wave));
    plan.Left.Target = std::max(minimum, static_cast<int>(std::lround(target + split)));
    plan.Right.Target = std::max(minimum, static_cast<int>(std::lround(target - split)));
    for (BoardPlan* board : {&plan.Left, &plan.Right}) {
        if (board->Target > LONG_TARGET) board->Budget = LONG_BUDGET;
    }
    if (IsSpikeLevel(level)) {
        BoardPlan& spike = (level / SPIKE_EVERY) % 2 == 0 ? plan.Left : plan.Right;
        spike.Target = SPIKE_TARGET;
        spike.Budget = SPIKE_BUDGET;
        spike.Floor = LOOP_SPIKE_MOVES;
    }
    return plan;
}

}  // namespace levels
