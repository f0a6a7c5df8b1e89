#pragma once
// Which puzzle a board is, whatever position it starts from: two boards are the same puzzle when their
// pieces can be slid from one start to the other, that is when they share a connected set of positions.

#include "game/board/model/Board.h"
#include "game/board/model/Solver.h"

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace levels {

// The smallest position of the component in a form that does not depend on the order of the pieces:
// per kind of piece (pet, each block shape, wall) the set of cells where one of that kind starts.
struct PuzzleId {
    static constexpr size_t KINDS = 6;
    std::array<std::uint64_t, KINDS> FirstCells{};

    auto operator<=>(const PuzzleId& other) const = default;
    std::string Text() const;
};

// The position of a component key in the form above.
PuzzleId PositionId(const game::Board& board, std::uint64_t key);
// The smallest position id over an explored component of `board`.
PuzzleId ComponentId(const game::Board& board, const game::Component& component);
// Explores the board's component from its start and names it; none when the component is too large
// for the solver.
std::optional<PuzzleId> IdentifyPuzzle(game::Solver& solver, const game::Board& board,
                                       game::Component& component);

}  // namespace levels
