#pragma once
// One board of a level (left or right) as cells: the pieces, their axes and lengths, built and validated
// from a LevelDataObject, in normalised columns where the exit is always on the high side.

#include "game/board/model/BoardGeometry.h"
#include "game/board/model/LevelDataObject.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

enum class PieceAxis { X, Z, None };

struct Piece {
    int Entry = 0;  // index into the level's lists
    BlockDisplayType Type = BlockDisplayType::Block_Obstacle;
    PieceAxis Axis = PieceAxis::None;
    int Length = 1;  // cells along Axis; 1 for an obstacle
    // Lowest cell at the start: normalised column (0..5, see BoardGeometry.h) and row (0..5).
    int Column = 0;
    int Row = 0;

    bool IsPet() const { return Type == BlockDisplayType::Player_L || Type == BlockDisplayType::Player_R; }
    bool Moves() const { return Axis != PieceAxis::None; }
};

// Per piece of a Board, in its order: the first cell along the piece's axis (normalised column for
// pieces along x, row for pieces along z). Obstacles keep their column.
using BoardState = std::vector<std::uint8_t>;

struct BoardBuildResult;

class Board {
public:
    // Builds the board of one side: rightBoard false takes the entries with Side 0, true all others.
    // Entries of unknown type are reported, as are pieces off the grid, outside the board, overlapping,
    // and a board without exactly one pet of its own side in the exit row.
    static BoardBuildResult FromLevel(const LevelDataObject& level, bool rightBoard);

    bool IsRight() const { return _right; }
    const std::vector<Piece>& Pieces() const { return _pieces; }
    int PetIndex() const { return _pet; }
    BoardState StartState() const;

    // Highest first cell a piece can take: along x in the exit row it may run into the goal cell.
    int MaxPosition(size_t piece) const;
    // The pet's first cell when its block covers the last column and the goal cell.
    static constexpr int PetGoalPosition() { return GOAL_POSITION; }

    // Reads the current positions of the board's entries (data coordinates relative to the board's
    // root, indexed like the level's entries) into a state, for solving mid-level. Fails with a
    // message when a piece is between cells, has left its line or overlaps another.
    std::optional<BoardState> StateFromPositions(const std::vector<glm::vec3>& entryPositions,
                                                 std::string* error = nullptr) const;

    // Data coordinates of a piece's centre when its first cell along its axis is `position`.
    glm::vec3 CentreOf(size_t piece, int position) const;

    // A move of `normalisedDelta` cells as the level data has it: the right board's x is mirrored.
    int DataDelta(size_t piece, int normalisedDelta) const;
    // A data delta as the world shows it: on the right board x is mirrored again
    // (world x' = MIRROR_OFFSET_X - x), z is not.
    float WorldDelta(size_t piece, int dataDelta) const;
    // The piece that comes from a level entry, or -1 when the entry is not on this board.
    int PieceOfEntry(int entry) const;

    // Whether a state has a piece in every cell it claims without overlaps (used on states given from
    // outside).
    bool IsValidState(const BoardState& state, std::string* error = nullptr) const;

private:
    static constexpr int GOAL_POSITION = GOAL_COLUMN + 1 - PET_LENGTH;

    bool _right = false;
    std::vector<Piece> _pieces;
    int _pet = -1;
};

struct BoardBuildResult {
    std::optional<Board> Built;
    // Every fault found, each naming the entry (its index in the level file) and what is wrong.
    std::vector<std::string> Errors;

    bool Ok() const { return Built.has_value(); }
};

}  // namespace game
