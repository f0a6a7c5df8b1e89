/*
 * Turns one side of a level's lists into pieces on a grid of 6 by 6 cells and converts between
 * cell indices, level data coordinates and world directions. FromLevel checks the entries and
 * produces the board; the other methods read its pieces without changing them. A BoardState holds
 * one number per piece in the order of _pieces, so it belongs to the board it was made from. Right
 * boards are mirrored on the way in by 13 - x and mirrored back on the way out, which lets the
 * cell logic treat column 5 as the exit side on both.
 */
#include "game/board/model/Board.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

// Level data holds halves exactly; this only forgives the rounding of positions read back from a scene.
constexpr float GRID_TOLERANCE = 1e-3f;

struct TypeShape {
    PieceAxis Axis;
    int Length;
};

// The switch has no default: a value without a case ends at the last return and counts as a single
// cell that can't move, like an obstacle. FromLevel therefore refuses unknown numbers before it
// casts them to the enum.
TypeShape ShapeOf(BlockDisplayType type) {
    switch (type) {
        case BlockDisplayType::Player_L:
        case BlockDisplayType::Player_R:
            return {PieceAxis::X, PET_LENGTH};
        case BlockDisplayType::Block_2_V:
            return {PieceAxis::Z, SHORT_PIECE_LENGTH};
        case BlockDisplayType::Block_2_H:
            return {PieceAxis::X, SHORT_PIECE_LENGTH};
        case BlockDisplayType::Block_3_V:
            return {PieceAxis::Z, LONG_PIECE_LENGTH};
        case BlockDisplayType::Block_3_H:
            return {PieceAxis::X, LONG_PIECE_LENGTH};
        case BlockDisplayType::Block_Obstacle:
            break;
    }
    return {PieceAxis::None, 1};
}

// The length counts only along the piece's own axis; across it a piece is one cell wide, and an
// obstacle gets 1 both ways.
int LengthAlongX(const Piece& piece) {
    return piece.Axis == PieceAxis::X ? piece.Length : 1;
}
int LengthAlongZ(const Piece& piece) {
    return piece.Axis == PieceAxis::Z ? piece.Length : 1;
}

// Accepts a value within 0.001 of a whole number: 4.9995 gives 5, while 4.5 is half a cell away
// and is refused. The limit of 1000 turns away huge coordinates before the cast to int. On failure
// `whole` keeps its old value.
bool NearWhole(float value, int& whole) {
    const float rounded = std::round(value);
    if (std::fabs(value - rounded) > GRID_TOLERANCE || std::fabs(rounded) > 1000.0f) return false;
    whole = static_cast<int>(rounded);
    return true;
}

std::string Describe(const Piece& piece) {
    return "entry " + std::to_string(piece.Entry) + " (" +
           BlockDisplayTypeName(static_cast<int>(piece.Type)) + ")";
}

// An even length puts the centre on the border between two cells, hence the half-integer along the
// piece's own axis: a piece over the cells at x = 5 and x = 6 is centred at 5.5.
std::string GridRule(const TypeShape& shape) {
    switch (shape.Axis) {
        case PieceAxis::X:
            return shape.Length == 2
                       ? "a two-cell piece along x needs x on a half-integer and z on a whole number"
                       : "a three-cell piece along x needs x and z on whole numbers";
        case PieceAxis::Z:
            return shape.Length == 2
                       ? "a two-cell piece along z needs z on a half-integer and x on a whole number"
                       : "a three-cell piece along z needs x and z on whole numbers";
        case PieceAxis::None:
            break;
    }
    return "an obstacle needs x and z on whole numbers";
}

// Data x of the centre of a normalised column.
float DataColumnX(int column, bool right) {
    // NormaliseX undoes itself, since 13 - (13 - x) = x, so the same call also leads back to data:
    // column 0 of a right board is 13 - 4 = 9.
    return NormaliseX(ColumnCentreX(column), right);
}

// On a right board data x falls as the column rises, so the ends can arrive in reverse: columns 4
// and 5 give 5 and 4, printed as 4..5.
std::string FormatRange(float a, float b) {
    if (a == b) return FormatNumber(a);
    if (a > b) std::swap(a, b);
    return FormatNumber(a) + ".." + FormatNumber(b);
}

// Cells of one board, wide enough for the goal cell; each holds a piece index or -1.
using CellGrid = std::array<std::array<int, GOAL_COLUMN + 1>, BOARD_ROWS>;

}  // namespace

// Goes through the entries once; a faulty one adds its message and is skipped, so later faults are
// still found. A skipped piece never enters the grid, so no other piece is reported as overlapping
// it, and a skipped pet isn't counted at the end. A single message is enough to leave Built empty.
BoardBuildResult Board::FromLevel(const LevelDataObject& level, bool rightBoard) {
    BoardBuildResult result;
    Board board;
    board._right = rightBoard;
    const char* boardName = rightBoard ? "right board" : "left board";
    // The shortest list sets the count, so `i` is a valid index into all three even when their
    // lengths differ. The mismatch already rules out a board, but the entries are still checked
    // for their own faults.
    const size_t count = std::min({level.Type.size(), level.Position.size(), level.Side.size()});
    if (level.Type.size() != level.Position.size() || level.Type.size() != level.Side.size()) {
        result.Errors.push_back("unequal arrays: Position has " + std::to_string(level.Position.size()) +
                                ", Type has " + std::to_string(level.Type.size()) + ", Side has " +
                                std::to_string(level.Side.size()) + " entries");
    }

    CellGrid cells;
    for (auto& row : cells) row.fill(-1);
    std::vector<int> pets;

    for (size_t i = 0; i < count; ++i) {
        if ((level.Side[i] != 0) != rightBoard) continue;
        const int entry = static_cast<int>(i);
        if (!IsKnownBlockDisplayType(level.Type[i])) {
            result.Errors.push_back("entry " + std::to_string(entry) + ": " +
                                    BlockDisplayTypeName(level.Type[i]));
            continue;
        }
        Piece piece;
        piece.Entry = entry;
        piece.Type = static_cast<BlockDisplayType>(level.Type[i]);
        const TypeShape shape = ShapeOf(piece.Type);
        piece.Axis = shape.Axis;
        piece.Length = shape.Length;
        const glm::vec3 p = level.Position[i];
        const std::string name = Describe(piece);

        if (piece.Type == BlockDisplayType::Player_L && rightBoard) {
            result.Errors.push_back(name + ": the left pet is on the right board");
            continue;
        }
        if (piece.Type == BlockDisplayType::Player_R && !rightBoard) {
            result.Errors.push_back(name + ": the right pet is on the left board");
            continue;
        }
        if (p.y != 0.0f) {
            result.Errors.push_back(name + ": y is " + FormatNumber(p.y) + ", board pieces lie at y = 0");
            continue;
        }
        // Steps back from the centre to the first cell. A right pet at x = 4.5 normalises to 8.5,
        // and 8.5 - 4 - 0.5 gives column 4, so it covers columns 4 and 5.
        const float firstX = NormaliseX(p.x, rightBoard) - FIRST_COLUMN_X - (LengthAlongX(piece) - 1) * 0.5f;
        const float firstZ = p.z - FIRST_ROW_Z - (LengthAlongZ(piece) - 1) * 0.5f;
        if (!NearWhole(firstX, piece.Column) || !NearWhole(firstZ, piece.Row)) {
            result.Errors.push_back(name + ": centre (" + FormatNumber(p.x) + ", " + FormatNumber(p.y) +
                                    ", " + FormatNumber(p.z) + ") is off the grid: " + GridRule(shape));
            continue;
        }
        const int lastColumn = piece.Column + LengthAlongX(piece) - 1;
        const int lastRow = piece.Row + LengthAlongZ(piece) - 1;
        // Has to come before the overlap scan, which uses these numbers as grid indices. The goal
        // column counts as outside here, so a level can't start with its pet already in the goal.
        if (piece.Column < 0 || lastColumn >= BOARD_COLUMNS || piece.Row < 0 || lastRow >= BOARD_ROWS) {
            result.Errors.push_back(
                name + ": outside the board: covers x " +
                FormatRange(DataColumnX(piece.Column, rightBoard), DataColumnX(lastColumn, rightBoard)) +
                ", z " + FormatRange(RowCentreZ(piece.Row), RowCentreZ(lastRow)) + "; the board is x " +
                FormatNumber(ColumnCentreX(0)) + ".." + FormatNumber(ColumnCentreX(BOARD_COLUMNS - 1)) +
                ", z " + FormatNumber(RowCentreZ(0)) + ".." + FormatNumber(RowCentreZ(BOARD_ROWS - 1)));
            continue;
        }
        if (piece.IsPet() && piece.Row != EXIT_ROW) {
            result.Errors.push_back(name + ": the pet is in row z = " + FormatNumber(RowCentreZ(piece.Row)) +
                                    ", not in the exit row z = " + FormatNumber(EXIT_ROW_Z));
            continue;
        }
        bool overlaps = false;
        for (int r = piece.Row; r <= lastRow && !overlaps; ++r) {
            for (int c = piece.Column; c <= lastColumn && !overlaps; ++c) {
                const int other = cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
                if (other >= 0) {
                    result.Errors.push_back(name + ": overlaps " +
                                            Describe(board._pieces[static_cast<size_t>(other)]) + " at x " +
                                            FormatNumber(DataColumnX(c, rightBoard)) + ", z " +
                                            FormatNumber(RowCentreZ(r)));
                    overlaps = true;
                }
            }
        }
        if (overlaps) continue;
        // The cells are filled only once the whole piece has proved free, so a rejected piece
        // leaves no mark. The index is the place the piece gets from the push_back below.
        const int index = static_cast<int>(board._pieces.size());
        for (int r = piece.Row; r <= lastRow; ++r) {
            for (int c = piece.Column; c <= lastColumn; ++c)
                cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = index;
        }
        if (piece.IsPet()) pets.push_back(index);
        board._pieces.push_back(piece);
    }

    if (pets.empty()) {
        result.Errors.push_back(std::string(boardName) + ": no pet (" +
                                (rightBoard ? "Player_R" : "Player_L") + ") in its exit row");
    } else if (pets.size() > 1) {
        std::string list;
        for (size_t k = 0; k < pets.size(); ++k) {
            list += (k == 0 ? "" : (k + 1 == pets.size() ? " and " : ", ")) +
                    std::to_string(board._pieces[static_cast<size_t>(pets[k])].Entry);
        }
        result.Errors.push_back(std::string(boardName) + ": " + std::to_string(pets.size()) +
                                " pets (entries " + list + ")");
    } else {
        board._pet = pets.front();
    }
    if (result.Errors.empty()) result.Built = std::move(board);
    return result;
}

BoardState Board::StartState() const {
    BoardState state(_pieces.size());
    for (size_t i = 0; i < _pieces.size(); ++i) {
        const Piece& p = _pieces[i];
        state[i] = static_cast<std::uint8_t>(p.Axis == PieceAxis::Z ? p.Row : p.Column);
    }
    return state;
}

// The first cell plus the length must stay within the line: a three-cell piece along x stops at 6
// - 3 = 3, a two-cell piece along z at 6 - 2 = 4, and the pet at 7 - 2 = 5, which is
// PetGoalPosition. An obstacle gets its own column, the one value it may have.
int Board::MaxPosition(size_t piece) const {
    const Piece& p = _pieces[piece];
    switch (p.Axis) {
        case PieceAxis::X:
            // The goal cell past the opening takes only the pet; every other piece stops at the border.
            return (p.IsPet() && p.Row == EXIT_ROW ? GOAL_COLUMN + 1 : BOARD_COLUMNS) - p.Length;
        case PieceAxis::Z:
            return BOARD_ROWS - p.Length;
        case PieceAxis::None:
            break;
    }
    return p.Column;
}

// The position replaces the start cell on the piece's own axis, and the other coordinate stays as
// built. For a pet at position 5, x is 4 + 5 + 0.5 = 9.5 on the left board and 13 - 9.5 = 3.5 on
// the right.
glm::vec3 Board::CentreOf(size_t piece, int position) const {
    const Piece& p = _pieces[piece];
    const int column = p.Axis == PieceAxis::X ? position : p.Column;
    const int row = p.Axis == PieceAxis::Z ? position : p.Row;
    const float xn = PieceCentre(FIRST_COLUMN_X, column, LengthAlongX(p));
    const float z = PieceCentre(FIRST_ROW_Z, row, LengthAlongZ(p));
    return {NormaliseX(xn, _right), 0.0f, z};
}

// One cell towards the exit is +1 in normalised columns but -1 in the right board's data. Rows
// aren't mirrored, so moves along z keep their sign.
int Board::DataDelta(size_t piece, int normalisedDelta) const {
    return (_right && _pieces[piece].Axis == PieceAxis::X) ? -normalisedDelta : normalisedDelta;
}

// Takes a data delta, not a normalised one. For a result of DataDelta the two sign changes cancel:
// +1 becomes -1 in data and +1 again in the world.
float Board::WorldDelta(size_t piece, int dataDelta) const {
    return static_cast<float>((_right && _pieces[piece].Axis == PieceAxis::X) ? -dataDelta : dataDelta);
}

int Board::PieceOfEntry(int entry) const {
    for (size_t i = 0; i < _pieces.size(); ++i) {
        if (_pieces[i].Entry == entry) return static_cast<int>(i);
    }
    return -1;
}

// Places the pieces one by one on an empty grid and stops at the first fault, unlike FromLevel.
// The position checks come before the cells are touched because the position becomes an index. A
// pet at position 5 covers columns 5 and 6, which is why the grid has a seventh column.
bool Board::IsValidState(const BoardState& state, std::string* error) const {
    auto fail = [error](std::string text) {
        if (error != nullptr) *error = std::move(text);
        return false;
    };
    if (state.size() != _pieces.size()) {
        return fail("the state has " + std::to_string(state.size()) + " positions for " +
                    std::to_string(_pieces.size()) + " pieces");
    }
    CellGrid cells;
    for (auto& row : cells) row.fill(-1);
    for (size_t i = 0; i < _pieces.size(); ++i) {
        const Piece& p = _pieces[i];
        const int position = state[i];
        if (!p.Moves() && position != p.Column) return fail(Describe(p) + ": an obstacle never moves");
        if (p.Moves() && position > MaxPosition(i)) return fail(Describe(p) + ": outside the board");
        const int column = p.Axis == PieceAxis::X ? position : p.Column;
        const int row = p.Axis == PieceAxis::Z ? position : p.Row;
        for (int r = row; r < row + LengthAlongZ(p); ++r) {
            for (int c = column; c < column + LengthAlongX(p); ++c) {
                int& cell = cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
                if (cell >= 0) {
                    return fail(Describe(p) + ": overlaps " + Describe(_pieces[static_cast<size_t>(cell)]) +
                                " at x " + FormatNumber(DataColumnX(c, _right)) + ", z " +
                                FormatNumber(RowCentreZ(r)));
                }
                cell = static_cast<int>(i);
            }
        }
    }
    return true;
}

// Undoes CentreOf for each piece, using the same step back to the first cell as FromLevel. The
// height y isn't read. A pet in the goal cell is accepted here, because the limit is MaxPosition
// and not the last column.
std::optional<BoardState> Board::StateFromPositions(const std::vector<glm::vec3>& entryPositions,
                                                    std::string* error) const {
    BoardState state(_pieces.size());
    for (size_t i = 0; i < _pieces.size(); ++i) {
        const Piece& p = _pieces[i];
        if (static_cast<size_t>(p.Entry) >= entryPositions.size()) {
            if (error != nullptr) *error = Describe(p) + ": no position given";
            return std::nullopt;
        }
        const glm::vec3 at = entryPositions[static_cast<size_t>(p.Entry)];
        const float firstX = NormaliseX(at.x, _right) - FIRST_COLUMN_X - (LengthAlongX(p) - 1) * 0.5f;
        const float firstZ = at.z - FIRST_ROW_Z - (LengthAlongZ(p) - 1) * 0.5f;
        int column = 0;
        int row = 0;
        if (!NearWhole(firstX, column) || !NearWhole(firstZ, row)) {
            if (error != nullptr) *error = Describe(p) + ": between cells";
            return std::nullopt;
        }
        // Only the coordinate along its axis may differ from the start. An obstacle has no axis,
        // so both its column and its row must match.
        const bool leftLine =
            (p.Axis != PieceAxis::X && column != p.Column) || (p.Axis != PieceAxis::Z && row != p.Row);
        const int position = p.Axis == PieceAxis::Z ? row : column;
        if (leftLine || position < 0 || position > MaxPosition(i)) {
            if (error != nullptr) *error = Describe(p) + ": off its line on the board";
            return std::nullopt;
        }
        state[i] = static_cast<std::uint8_t>(position);
    }
    // Up to here each piece was checked alone; this call finds two pieces that claim the same
    // cell.
    if (!IsValidState(state, error)) return std::nullopt;
    return state;
}

}  // namespace game
