#pragma once
// The shape a level must have before it is built or solved, in one place for the game's loader and
// the level checker: a size cap, an entry cap, known types and each board's geometry.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/model/Board.h"
#include "game/board/model/BoardGeometry.h"
#include "game/board/model/LevelDataObject.h"

namespace game {

// The largest level file read; real ones are under half a kilobyte, pretty-printed ones a few.
inline constexpr size_t MAX_LEVEL_FILE_BYTES = 64 * 1024;
// Every cell of both boards filled is the most a level can hold.
inline constexpr size_t MAX_LEVEL_ENTRIES = 2 * BOARD_COLUMNS * BOARD_ROWS;

struct LevelShape {
    // Each broken rule, naming the entry or the board; empty when the level may be played.
    std::vector<std::string> Faults;
    // The boards that were built; a board with a fault of its own is absent.
    std::optional<Board> Left;
    std::optional<Board> Right;

    bool Ok() const { return Faults.empty(); }
};

// The fault of a file of `bytes` bytes, when it is over the cap.
std::optional<std::string> LevelSizeFault(size_t bytes);

// Checks a parsed level: the entry cap and known types first (a level that breaks them is not built
// further), then both boards: every piece on its board and on the grid, no overlaps, one pet of the
// board's own side in the exit row.
LevelShape CheckLevelShape(const LevelDataObject& level);

struct LevelReadResult {
    std::optional<LevelDataObject> Level;
    // The first broken rule when Level is absent: size, parse or shape.
    std::string Error;

    bool Ok() const { return Level.has_value(); }
};

// A level file's text as the game takes it: within the size cap, parsed, and of a sound shape.
LevelReadResult ReadCheckedLevel(std::string_view text);

class Solver;
// The fault of a level of sound shape that cannot be cleared: a board whose pet can never reach its
// exit, as the optimal solver finds. Nothing when both boards are solved, or when a board is too
// wide for the solver's state cap to settle it (such a board is not known to be stuck).
std::optional<std::string> LevelSolvableFault(const LevelDataObject& level, Solver& solver);

}  // namespace game
