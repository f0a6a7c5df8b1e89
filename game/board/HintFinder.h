#pragma once
// The next optimal move from the pieces' current positions: solves each board whose pet is still in
// play and picks the board with the most moves left (ties: the one touched last, else the left one).

#include <array>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "game/board/model/Board.h"
#include "game/board/model/LevelDataObject.h"
#include "game/board/model/Solver.h"

namespace game {

struct HintMove {
    int Entry = 0;         // the level entry (board object) to drag
    int DataDelta = 0;     // cells along its own data axis
    float WorldDelta = 0;  // the same move as the world shows it: what a drag must cover
    bool RightBoard = false;
    int MovesLeft = 0;  // optimal moves left on that board, this one included
};

// The level as it stands.
struct BoardSnapshot {
    // Every entry's position in its board root's data coordinates, indexed like the level's entries.
    std::vector<glm::vec3> Positions;
    // Per board (left, right): its pet is in the goal or has left, so nothing is shown for it.
    std::array<bool, 2> PetOut{false, false};
    int LastTouched = -1;  // 0 the left board, 1 the right one, -1 neither yet
};

class HintFinder {
public:
    // Builds the level's two boards; a board that cannot be built never gets a hint.
    void SetLevel(const LevelDataObject& level);
    bool HasBoard(bool right) const { return _boards[right ? 1 : 0].has_value(); }
    const Board* BoardOf(bool right) const;
    // The level entry of a board's pet, or -1 without that board.
    int PetEntry(bool right) const;

    // The optimal solution of one board from the given positions; none when the board is missing or its
    // pieces are not on cells (mid-slide).
    std::optional<Solution> SolveFrom(bool right, const std::vector<glm::vec3>& positions);
    // The move to show, or none when no board in play has a move left.
    std::optional<HintMove> Find(const BoardSnapshot& snapshot);

private:
    std::array<std::optional<Board>, 2> _boards;
    Solver _solver;
};

}  // namespace game
