#pragma once
// Plays the current level's solution through the pointer, a board at a time.

#include "GameFixture.h"
#include "game/board/model/Board.h"
#include "game/board/model/Solver.h"

namespace game {

// Drags every move of one board's optimal solution; returns the number of moves.
inline int SolveBoard(eng::World& /*world*/, PointerDriver& pointer, bool right) {
    int moves = pointer.DragSolution(right);
    EXPECT_GE(moves, 0) << "the board could not be solved";
    return moves;
}

// Solves both of the level's boards, the left then the right, and waits while the clear panel comes in.
inline void ClearLevel(eng::World& world, PointerDriver& pointer) {
    SolveBoard(world, pointer, false);
    pointer.Frames(30);
    SolveBoard(world, pointer, true);
    pointer.Frames(180);
}

}  // namespace game
