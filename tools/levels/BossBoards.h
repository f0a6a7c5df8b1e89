#pragma once
// The boss levels' boards, found once by `shuntling-levels search-bosses` (a long deterministic search)
// and kept in the source, so `generate` makes the whole set in a minute and the same on every machine.

#include "tools/levels/Generator.h"

#include <optional>
#include <string>
#include <vector>

namespace levels {

struct BossBoard {
    int Level = 0;
    bool Right = false;
    std::string Pieces;  // FormatLayout's text
    int Moves = 0;       // its optimal moves, for readers of the table; the generator solves it again
};

// Every board of the table, in level order, left before right.
const std::vector<BossBoard>& BossBoards();
// The table's board for one side of a boss level, if it has one.
std::optional<Layout> BossLayout(int level, bool right);

// A board as text: one group of three digits per piece (display type, column, row in normalised cells),
// the pet first. ParseLayout reads it back; none for text that is not such a board.
std::string FormatLayout(const Layout& layout);
std::optional<Layout> ParseLayout(const std::string& text);

// The source of the table: one line per board, as BossBoards.inc holds it.
std::string FormatBossTable(const std::vector<BossBoard>& boards);

}  // namespace levels
