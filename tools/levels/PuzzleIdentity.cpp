/*
 * Names a puzzle by the smallest of its reachable positions, so that the starting position does
 * not matter. IdentifyPuzzle explores from the start; ComponentId turns each key found into an id
 * with PositionId and keeps the least.
 */
#include "tools/levels/PuzzleIdentity.h"

#include "game/board/model/BoardGeometry.h"

#include <cstdio>

namespace levels {

namespace {

// The result indexes FirstCells, so it has to stay below KINDS. What is neither a pet nor one of
// the four listed shapes counts as kind 5.
size_t KindOf(const game::Piece& piece) {
    if (piece.IsPet()) return 0;
    switch (piece.Type) {
        case game::BlockDisplayType::Block_2_V:
            return 1;
        case game::BlockDisplayType::Block_2_H:
            return 2;
        case game::BlockDisplayType::Block_3_V:
            return 3;
        case game::BlockDisplayType::Block_3_H:
            return 4;
        default:
            return 5;
    }
}

// Cell index of a first cell; seven columns, so the pet in the goal cell keeps its own bit.
std::uint64_t CellBit(int column, int row) {
    // With seven columns, column 2 of row 1 is bit 1 * 7 + 2 = 9.
    return std::uint64_t{1} << (row * (game::GOAL_COLUMN + 1) + column);
}

}  // namespace

std::string PuzzleId::Text() const {
    std::string text;
    // Room for a dot, sixteen hex digits and the closing zero.
    char part[20];
    for (const std::uint64_t cells : FirstCells) {
        std::snprintf(part, sizeof(part), "%s%llx", text.empty() ? "" : ".",
                      static_cast<unsigned long long>(cells));
        text += part;
    }
    return text;
}

PuzzleId PositionId(const game::Board& board, std::uint64_t key) {
    PuzzleId id;
    // Keys hold three bits per moving piece, in the board's piece order (see Solver::UnpackState).
    int shift = 0;
    for (const game::Piece& piece : board.Pieces()) {
        int column = piece.Column;
        int row = piece.Row;
        if (piece.Moves()) {
            const int position = static_cast<int>((key >> shift) & 7u);
            // Advances only for pieces that move; the others have no bits in the key and keep
            // their board position.
            shift += 3;
            if (piece.Axis == game::PieceAxis::X) {
                column = position;
            } else {
                row = position;
            }
        }
        id.FirstCells[KindOf(piece)] |= CellBit(column, row);
    }
    return id;
}

PuzzleId ComponentId(const game::Board& board, const game::Component& component) {
    PuzzleId smallest;
    bool first = true;
    for (const std::uint64_t key : component.Keys) {
        const PuzzleId id = PositionId(board, key);
        // A fresh id is all zeros and would compare as the smallest, so the first key's id is
        // taken without comparing.
        if (first || id < smallest) smallest = id;
        first = false;
    }
    return smallest;
}

std::optional<PuzzleId> IdentifyPuzzle(game::Solver& solver, const game::Board& board,
                                       game::Component& component) {
    if (!solver.Explore(board, board.StartState(), component)) return std::nullopt;
    return ComponentId(board, component);
}

}  // namespace levels
