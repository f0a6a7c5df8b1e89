#pragma once
// The boss boards that earlier runs of the boss search found, by seed: a cache, so `generate` of a seed in
// the table need not search its bosses again. A seed the table lacks searches its own.

#include "tools/levels/Generator.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace levels {

struct BossBoard {
    std::uint64_t Seed = 0;
    int Level = 0;
    bool Right = false;
    std::string Pieces;  // FormatLayout's text
    int Moves = 0;       // its optimal moves, for readers of the table; the generator solves it again
};

// Every board of the table, by seed, then in level order, left before right.
const std::vector<BossBoard>& BossBoards();
// The table's board of a seed for one side of a boss level, if it has one.
std::optional<Layout> BossLayout(std::uint64_t seed, int level, bool right);

// A board as text: one group of three digits per piece (display type, column, row in normalised cells),
// the pet first. ParseLayout reads it back; none for text that is not such a board.
std::string FormatLayout(const Layout& layout);
std::optional<Layout> ParseLayout(const std::string& text);

// The source of the table: one line per board, as BossBoards.inc holds it.
std::string FormatBossTable(const std::vector<BossBoard>& boards);

}  // namespace levels
