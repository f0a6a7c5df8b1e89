#pragma once
// Proves a folder of level files sound: schema, geometry, solvability and each board's optimal length,
// the full set 1..320, par.json and the rules of the curve. Every fault names the file and entry.

#include "game/board/model/LevelDataObject.h"
#include "game/board/model/Solver.h"

#include <string>
#include <string_view>
#include <vector>

namespace levels {

struct BoardReport {
    int Moves = -1;  // optimal moves; -1 when not solvable or not built
    int Pieces = 0;  // entries on the board, the pet included
    std::vector<game::SolverMove> Solution;
};

struct LevelReport {
    int Level = 0;
    std::string File;
    BoardReport Left;
    BoardReport Right;
    game::LevelDataObject Data;
    bool Sound = false;  // parsed, both boards built and solved
};

struct CheckResult {
    std::vector<std::string> Faults;
    std::vector<LevelReport> Levels;  // the levels found, by number

    bool Ok() const { return Faults.empty(); }
};

// Checks one level file's text on its own: the schema (three arrays of equal length, known types, sides 0
// or 1), both boards' geometry, and that each board can be solved (at least one move). Faults start with
// the file name.
LevelReport CheckLevelText(const std::string& fileName, std::string_view text, game::Solver& solver,
                           std::vector<std::string>& faults);

// Checks a folder: every Level_N.json of 1..320 present and sound and no other level file, par.json
// agreeing with the optimal lengths, the loop levels long enough, no two levels alike, no board that is
// another board's puzzle from another start, and no right board that merely copies or mirrors its left one
// (except the level that teaches the mirror).
CheckResult CheckLevelDirectory(const std::string& directory);

// No two boards of the set, either side of any level, are one puzzle from two starts (the mirror
// lesson's pair excepted); each repeat is a fault naming both boards.
void CheckPuzzlesDiffer(const std::vector<LevelReport>& levels, std::vector<std::string>& faults);

// The loop's bar: every board of the loop at LOOP_MIN_MOVES or more, and LOOP_MEDIAN_MOVES or more at the
// median.
void CheckLoopBar(const std::vector<LevelReport>& levels, std::vector<std::string>& faults);

// The boss bar: both boards of each boss level at BOSS_MIN_MOVES or more, one at BOSS_TOP_MOVES or more;
// a fault names the level and its boards.
void CheckBossBar(const std::vector<LevelReport>& levels, std::vector<std::string>& faults);

// No two boards of the set, either side of any level, share NEAR_COPY_PERCENT or more of their pieces
// in the same places (the mirror lesson's pair excepted); each such pair is a fault naming both boards.
void CheckNearCopies(const std::vector<LevelReport>& levels, std::vector<std::string>& faults);

// The loop's spikes: at least LOOP_SPIKE_COUNT boards of LOOP_SPIKE_MOVES or more outside the boss
// levels.
void CheckLoopSpikes(const std::vector<LevelReport>& levels, std::vector<std::string>& faults);

// The table the check command prints: level, moves per board, pieces per board.
std::string FormatTable(const CheckResult& result);
// The set's figures: the loop's shortest and median board, the boss levels' boards, the longest.
std::string FormatFigures(const CheckResult& result);

}  // namespace levels
