#pragma once
// Where the cells, exits and goals of the two boards lie: the one source of board geometry.

namespace game {

// Data grid shared by both boards: 6 columns along x, 6 rows along z, cells one unit wide,
// centres on whole numbers and borders on half-integers. y is up and always 0 on a board.
inline constexpr int BOARD_COLUMNS = 6;
inline constexpr int BOARD_ROWS = 6;
inline constexpr float FIRST_COLUMN_X = 4.0f;  // centre of column 0
inline constexpr float FIRST_ROW_Z = 0.0f;     // centre of row 0
inline constexpr float BOARD_MIN_X = 3.5f;
inline constexpr float BOARD_MAX_X = 9.5f;
inline constexpr float BOARD_MIN_Z = -0.5f;
inline constexpr float BOARD_MAX_Z = 5.5f;
inline constexpr float CELL_SIZE = 1.0f;

// The row whose end has the opening to the goal, on both boards.
inline constexpr int EXIT_ROW = 3;
inline constexpr float EXIT_ROW_Z = FIRST_ROW_Z + EXIT_ROW;

// Left board (Side 0): the exit is on its high-x side.
inline constexpr float LEFT_OPENING_X = 9.5f;
inline constexpr float LEFT_GOAL_X = 10.0f;
inline constexpr float LEFT_STOPPER_X = 10.5f;

// Right board (Side != 0): the exit is on its low-x side of the data grid.
inline constexpr float RIGHT_OPENING_X = 3.5f;
inline constexpr float RIGHT_GOAL_X = 3.0f;
inline constexpr float RIGHT_STOPPER_X = 2.5f;

// The game shows the right board mirrored: world x' = MIRROR_OFFSET_X - x (about x = 11.5).
inline constexpr float MIRROR_OFFSET_X = 23.0f;
inline constexpr float MIRROR_PLANE_X = MIRROR_OFFSET_X * 0.5f;

// The solver turns a right board into an "exit on high x" board by x_n = NORMALISE_OFFSET_X - x
// (a mirror about x = 6.5, the middle of the grid's columns x = 4..9), so both boards are solved alike.
inline constexpr float NORMALISE_OFFSET_X = FIRST_COLUMN_X * 2.0f + (BOARD_COLUMNS - 1);

// In normalised columns the goal cell is one past the last column, reachable only by the pet along the
// exit row.
inline constexpr int GOAL_COLUMN = BOARD_COLUMNS;

inline constexpr int PET_LENGTH = 2;
inline constexpr int SHORT_PIECE_LENGTH = 2;
inline constexpr int LONG_PIECE_LENGTH = 3;

// Centre along an axis of a piece whose first cell has index `first` and which is `length` cells long;
// `origin` is the centre of cell 0 on that axis.
constexpr float PieceCentre(float origin, int first, int length) {
    return origin + static_cast<float>(first) + static_cast<float>(length - 1) * 0.5f;
}

constexpr float ColumnCentreX(int column) {
    return FIRST_COLUMN_X + static_cast<float>(column);
}
constexpr float RowCentreZ(int row) {
    return FIRST_ROW_Z + static_cast<float>(row);
}

// Data x of a right-board entry as the world shows it.
constexpr float MirrorToWorldX(float dataX) {
    return MIRROR_OFFSET_X - dataX;
}

// Normalised x of an entry: unchanged on the left board, mirrored about x = 6.5 on the right one.
constexpr float NormaliseX(float dataX, bool rightBoard) {
    return rightBoard ? NORMALISE_OFFSET_X - dataX : dataX;
}

}  // namespace game
