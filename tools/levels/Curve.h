#pragma once
// The difficulty curve of the 320 levels: how long each board's optimal solution should be and how
// crowded each board may get.

namespace levels {

inline constexpr int LEVEL_COUNT = 320;
// Play loops back to this level after the last one, so from here on every board is a real puzzle.
inline constexpr int LOOP_START_LEVEL = 161;
inline constexpr int LOOP_MIN_MOVES = 17;
inline constexpr int LOOP_MEDIAN_MOVES = 26;
// The one level whose right board is the left one mirrored, so the player meets the mirror head on.
inline constexpr int TEACH_MIRROR_LEVEL = 2;
// A target this high means "as long as the search finds": the boss levels.
inline constexpr int LONGEST_TARGET = 99;
// Both boards of a boss level need at least this many moves, one of them at least BOSS_TOP_MOVES.
inline constexpr int BOSS_MIN_MOVES = 45;
inline constexpr int BOSS_TOP_MOVES = 50;
// The loop's spikes: boards well above their neighbours outside the bosses, at least this many of them.
inline constexpr int LOOP_SPIKE_MOVES = 36;
inline constexpr int LOOP_SPIKE_COUNT = 15;

struct BoardPlan {
    int Target = 1;     // optimal moves wanted
    int MinPieces = 1;  // pieces besides the pet, obstacles included
    int MaxPieces = 2;
    int MaxObstacles = 0;
    int Budget = 0;  // local-search steps
    // Larger components are open boards with little to solve; skipping them keeps a step cheap.
    int MaxStates = 1 << 20;
    // A kept board under this many moves is made again (a spike's board must stand out).
    int Floor = 0;
};

struct LevelPlan {
    int Level = 1;
    BoardPlan Left;
    BoardPlan Right;
    bool MirrorTeach = false;
};

LevelPlan PlanFor(int level);
// Whether a level asks for the longest boards the search can find.
bool IsBossLevel(int level);
// Whether one board of a loop level is a spike, a board well above its neighbours.
bool IsSpikeLevel(int level);

}  // namespace levels
