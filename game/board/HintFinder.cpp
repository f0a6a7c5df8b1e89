#include "game/board/HintFinder.h"

namespace game {

void HintFinder::SetLevel(const LevelDataObject& level) {
    for (bool right : {false, true}) {
        BoardBuildResult built = Board::FromLevel(level, right);
        _boards[right ? 1 : 0] = std::move(built.Built);
    }
}

const Board* HintFinder::BoardOf(bool right) const {
    const std::optional<Board>& board = _boards[right ? 1 : 0];
    return board ? &*board : nullptr;
}

int HintFinder::PetEntry(bool right) const {
    const Board* board = BoardOf(right);
    if (!board || board->PetIndex() < 0) return -1;
    return board->Pieces()[static_cast<size_t>(board->PetIndex())].Entry;
}

std::optional<Solution> HintFinder::SolveFrom(bool right, const std::vector<glm::vec3>& positions) {
    const Board* board = BoardOf(right);
    if (!board) return std::nullopt;
    std::optional<BoardState> state = board->StateFromPositions(positions);
    if (!state) return std::nullopt;
    Solution solution = _solver.Solve(*board, *state);
    if (!solution.Solved()) return std::nullopt;
    return solution;
}

std::optional<HintMove> HintFinder::Find(const BoardSnapshot& snapshot) {
    std::optional<HintMove> best;
    for (bool right : {false, true}) {
        if (snapshot.PetOut[right ? 1 : 0]) continue;
        std::optional<Solution> solution = SolveFrom(right, snapshot.Positions);
        if (!solution || solution->Moves <= 0 || solution->Path.empty()) continue;
        const bool lastTouched = snapshot.LastTouched == (right ? 1 : 0);
        const bool wins =
            !best || solution->Moves > best->MovesLeft || (solution->Moves == best->MovesLeft && lastTouched);
        if (!wins) continue;
        const Board& board = *BoardOf(right);
        const SolverMove& first = solution->Path.front();
        const int piece = board.PieceOfEntry(first.Entry);
        if (piece < 0) continue;
        best = HintMove{first.Entry, first.Delta, board.WorldDelta(static_cast<size_t>(piece), first.Delta),
                        right, solution->Moves};
    }
    return best;
}

}  // namespace game
