#pragma once
// Makes the level set: random boards improved by local search until each board's optimal solution has
// the length the difficulty curve asks for. Deterministic from the seed, whatever the thread count.

#include "game/board/model/LevelDataObject.h"
#include "tools/levels/PuzzleIdentity.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace levels {

// One piece of a board in normalised cells (exit on the high-x side), lowest cell first.
struct PiecePlace {
    game::BlockDisplayType Type = game::BlockDisplayType::Block_2_V;
    int Column = 0;
    int Row = 0;

    bool operator==(const PiecePlace& other) const = default;
};

// A board before it becomes entries of a level; the pet (as Player_L) comes first.
using Layout = std::vector<PiecePlace>;

// The seed of the committed Data/ set.
inline constexpr std::uint64_t COMMITTED_SEED = 1;

// A boss board as generation made it: its search's winning stream (-1 when it came from the table or
// was kept) and the search's seconds.
struct MadeBoss {
    int Level = 0;
    bool Right = false;
    Layout Board;
    int Moves = 0;
    int Stream = -1;
    double Seconds = 0;
};

struct GeneratorOptions {
    std::uint64_t Seed = 1;
    int FirstLevel = 1;
    int LastLevel = 320;
    int Threads = 0;  // 0: one per core
    // Multiplies every board's search budget; tests use a small one.
    double BudgetScale = 1.0;
    // Slots of each worker's store of the components its search explored (nine bytes a slot, a slot and
    // a third a position): a smaller store only explores more, to the same boards.
    size_t KnownSlots = size_t{1} << 22;
    // Levels to keep, by number: each of their boards stays as it is unless it breaks a rule of the set
    // (a puzzle an earlier board has, a copy or mirror of its left board, a boss board under the boss
    // bar); only the others are made.
    std::map<int, game::LevelDataObject> Keep;
    // Whether a kept boss level under the boss bar has its short boards made again.
    bool RemakeShortBosses = true;
    // Whether the boss levels take the seed's boards from the table of earlier searches (BossBoards.h)
    // where it has them, rather than searching them again.
    bool UseBossTable = true;
    // Streams of the boss search per board at most; a board stops searching once one reaches its bar.
    int BossStreams = 128;
    // Called once per boss board the search made (not kept, not from the table), in level order.
    std::function<void(const MadeBoss& boss)> OnBoss;
    // Called once per finished board from the worker threads, in no fixed order.
    std::function<void(int level, bool right, int moves)> OnBoard;
};

struct GeneratedLevel {
    int Level = 0;
    game::LevelDataObject Data;
    int LeftMoves = 0;
    int RightMoves = 0;
    int LeftTarget = 0;
    int RightTarget = 0;
    bool LeftKept = false;
    bool RightKept = false;
};

std::vector<GeneratedLevel> GenerateLevels(const GeneratorOptions& options);

// The boss boards of every boss level as generation makes them for the seed (FirstLevel, LastLevel and
// Keep aside), in level order, left before right.
std::vector<MadeBoss> GenerateBosses(const GeneratorOptions& options);

// The board a search takes from `layout` for `target` moves, with its moves: the first position,
// breadth-first from the layout, at the target or at the farthest distance short of it; none for a
// layout with no such board. With `exploredFrom`, another start of the same puzzle (its pieces in any
// order), the board is walked from the component explored from there, as a search does for a puzzle it
// met before; none when `exploredFrom` is not the same puzzle.
struct PickedBoard {
    Layout Board;
    int Moves = 0;

    bool operator==(const PickedBoard& other) const = default;
};
std::optional<PickedBoard> PickBoard(const Layout& layout, int target, const Layout* exploredFrom = nullptr);

// The long search that makes a boss board: independent climbs toward the longest component, each from a
// random stream of its own; the first even streams start from the given boards, one each (for a fifth of
// the budget), the others from random boards. A board counts only when its puzzle is none of those to avoid
// and it is a near-copy of none of the distinct boards. A stream stops once it has a board of Goal moves; the
// lowest stream that gets one wins, or else the longest board found, ties going to the lower stream, so the
// result does not depend on the threads.
struct BossSearchOptions {
    std::uint64_t Seed = COMMITTED_SEED;
    int Level = 0;
    bool Right = false;
    std::vector<Layout> Starts;
    std::set<PuzzleId> Avoid;
    std::vector<Layout> Distinct;
    // Once a climb reaches this many moves it walks on among boards at least as long, rather than only
    // toward longer ones, so it can wander away from where it started (0: it only climbs).
    int Floor = 0;
    int Goal = 0;  // 0: every stream runs its whole budget
    int Streams = 8;
    int Threads = 0;  // 0: one per core the process may run on
    double BudgetScale = 1.0;
    size_t KnownSlots = size_t{1} << 22;  // each worker's store of explored components, as in generation
    // Called from the worker threads when a stream ends.
    std::function<void(int stream, int moves)> OnStream;
};

struct BossSearchResult {
    Layout Board;
    int Moves = 0;
    int Stream = -1;
};

BossSearchResult SearchBossBoard(const BossSearchOptions& options);

// Worker threads for a run: the cores this process may run on (a `taskset` narrows them), or `asked`.
unsigned ThreadCount(int asked);

// The level's entries: the two pets first, then left and right pieces by turns, so the pairs that grow
// in together come from both boards.
game::LevelDataObject ComposeLevel(const Layout& left, const Layout& right);

// Sorted text of a board's pieces, equal for equal boards whatever their entry order.
std::string CanonicalKey(const Layout& layout);
// The same board mirrored about its middle column (a plain mirror of it).
Layout MirrorLayout(const Layout& layout);
// A board of a level read back into normalised cells.
Layout LayoutOfBoard(const game::LevelDataObject& level, bool right);

// {"levels": [[left, right], ...]}: each board's optimal moves, index = level number - 1.
std::string WritePar(const std::vector<GeneratedLevel>& levels);
// Writes Level_N.json for every level and par.json; false with a message on a write failure.
bool WriteLevelFiles(const std::string& directory, const std::vector<GeneratedLevel>& levels,
                     std::string& error);

}  // namespace levels
