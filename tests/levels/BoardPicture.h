#pragma once
// Test helpers: boards drawn as text, and playing a solver's moves back on a board.

#include "game/board/model/Board.h"
#include "game/board/model/BoardGeometry.h"
#include "game/board/model/LevelDataObject.h"
#include "game/board/model/Solver.h"

#include <map>
#include <string>
#include <vector>

namespace levels_test {

// Six rows from z = 5 down to z = 0, six characters each for data x = 4..9. 'P' is the pet, '#' an
// obstacle, '.' empty, and each other letter one piece (its cells give its axis and length). Entries
// come out as the pet first, then the letters in alphabetical order, all on the given side.
inline game::LevelDataObject LevelFromPicture(const std::vector<std::string>& rows, int side) {
    struct Cells {
        int MinX = 99, MaxX = -1, MinZ = 99, MaxZ = -1, Count = 0;
    };
    std::map<char, Cells> pieces;
    std::vector<std::pair<int, int>> obstacles;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const int z = game::BOARD_ROWS - 1 - r;
        for (int c = 0; c < static_cast<int>(rows[size_t(r)].size()); ++c) {
            const char ch = rows[size_t(r)][size_t(c)];
            if (ch == '.') continue;
            if (ch == '#') {
                obstacles.emplace_back(c, z);
                continue;
            }
            Cells& cells = pieces[ch == 'P' ? '\0' : ch];
            cells.MinX = std::min(cells.MinX, c);
            cells.MaxX = std::max(cells.MaxX, c);
            cells.MinZ = std::min(cells.MinZ, z);
            cells.MaxZ = std::max(cells.MaxZ, z);
            ++cells.Count;
        }
    }
    game::LevelDataObject level;
    for (const auto& [ch, cells] : pieces) {
        const bool alongX = cells.MaxX > cells.MinX;
        const int length = cells.Count;
        game::BlockDisplayType type = game::BlockDisplayType::Block_2_V;
        if (ch == '\0') {
            type = side == 0 ? game::BlockDisplayType::Player_L : game::BlockDisplayType::Player_R;
        } else if (alongX) {
            type = length == 3 ? game::BlockDisplayType::Block_3_H : game::BlockDisplayType::Block_2_H;
        } else {
            type = length == 3 ? game::BlockDisplayType::Block_3_V : game::BlockDisplayType::Block_2_V;
        }
        level.Position.push_back({game::FIRST_COLUMN_X + (cells.MinX + cells.MaxX) * 0.5f, 0.0f,
                                  game::FIRST_ROW_Z + (cells.MinZ + cells.MaxZ) * 0.5f});
        level.Type.push_back(static_cast<int>(type));
        level.Side.push_back(side);
    }
    for (const auto& [c, z] : obstacles) {
        level.Position.push_back({game::FIRST_COLUMN_X + c, 0.0f, game::FIRST_ROW_Z + z});
        level.Type.push_back(static_cast<int>(game::BlockDisplayType::Block_Obstacle));
        level.Side.push_back(side);
    }
    return level;
}

// Plays moves (entry, data delta) from a state, one cell at a time so that every slide must be free.
// Returns the end state, or an empty state with a message in `error` when a move is not possible.
inline game::BoardState PlayMoves(const game::Board& board, game::BoardState state,
                                  const std::vector<game::SolverMove>& moves, std::string& error) {
    for (const game::SolverMove& move : moves) {
        const int piece = board.PieceOfEntry(move.Entry);
        if (piece < 0 || !board.Pieces()[size_t(piece)].Moves() || move.Delta == 0) {
            error = "entry " + std::to_string(move.Entry) + " cannot move";
            return {};
        }
        // Back from data to normalised cells: the right board's x runs the other way.
        const int steps = board.DataDelta(size_t(piece), move.Delta);
        const int unit = steps > 0 ? 1 : -1;
        for (int k = 0; k != steps; k += unit) {
            const int next = state[size_t(piece)] + unit;
            if (next < 0) {
                error = "entry " + std::to_string(move.Entry) + " runs off the board";
                return {};
            }
            state[size_t(piece)] = static_cast<std::uint8_t>(next);
            if (!board.IsValidState(state, &error)) return {};
        }
    }
    return state;
}

inline bool PetAtGoal(const game::Board& board, const game::BoardState& state) {
    return !state.empty() && state[size_t(board.PetIndex())] == game::Board::PetGoalPosition();
}

}  // namespace levels_test
