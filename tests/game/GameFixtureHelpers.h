#pragma once
// Plays the current level's solution through the pointer, a board at a time.

#include "GameFixture.h"
#include "game/board/model/Board.h"
#include "game/board/model/Solver.h"

namespace game {

// Drags every move of one board's optimal solution; returns the number of moves.
inline int SolveBoard(eng::World& world, PointerDriver& pointer, bool right) {
    GameController* controller = world.FindObjectOfType<GameController>();
    BoardBuildResult built = Board::FromLevel(*controller->Data(), right);
    EXPECT_TRUE(built.Ok());
    if (!built.Ok()) return 0;
    Solver solver;
    Solution solution = solver.Solve(*built.Built);
    EXPECT_TRUE(solution.Solved());
    for (const SolverMove& move : solution.Path) {
        int piece = built.Built->PieceOfEntry(move.Entry);
        pointer.Drag(move.Entry, built.Built->WorldDelta(static_cast<size_t>(piece), move.Delta));
    }
    return solution.Moves;
}

}  // namespace game
