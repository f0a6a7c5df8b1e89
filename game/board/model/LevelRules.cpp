/*
 * Takes a level's text through checks that go from cheap to costly: byte size, parsing, entry
 * count and types, then building both boards. Each stage runs only when the one before it found no
 * fault. The solvability check is a separate call that rebuilds the boards from the level data and
 * searches them with the caller's solver.
 */
#include "game/board/model/LevelRules.h"

#include "game/board/model/Solver.h"

namespace game {

std::optional<std::string> LevelSizeFault(size_t bytes) {
    if (bytes <= MAX_LEVEL_FILE_BYTES) return std::nullopt;
    return "the file has " + std::to_string(bytes) + " bytes, more than the " +
           std::to_string(MAX_LEVEL_FILE_BYTES) + " a level may have";
}

LevelShape CheckLevelShape(const LevelDataObject& level) {
    LevelShape shape;
    const size_t count = level.EntryCount();
    // With 6 by 6 cells a board the cap is 72, so a 73rd entry ends the check before any per-entry
    // work.
    if (count > MAX_LEVEL_ENTRIES) {
        shape.Faults.push_back(std::to_string(count) + " entries, more than the " +
                               std::to_string(MAX_LEVEL_ENTRIES) + " cells of both boards");
        return shape;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!IsKnownBlockDisplayType(level.Type[i]))
            shape.Faults.push_back("entry " + std::to_string(i) + ": " + BlockDisplayTypeName(level.Type[i]));
    }
    if (!shape.Faults.empty()) return shape;
    for (bool right : {false, true}) {
        BoardBuildResult built = Board::FromLevel(level, right);
        // Faults of both boards are gathered, left first; a failed build leaves only its own side
        // empty.
        for (std::string& error : built.Errors) shape.Faults.push_back(std::move(error));
        (right ? shape.Right : shape.Left) = std::move(built.Built);
    }
    return shape;
}

LevelReadResult ReadCheckedLevel(std::string_view text) {
    LevelReadResult result;
    if (std::optional<std::string> fault = LevelSizeFault(text.size())) {
        result.Error = *fault;
        return result;
    }
    LevelParseResult parsed = ParseLevel(text);
    if (!parsed.Ok()) {
        result.Error = parsed.Error;
        return result;
    }
    LevelShape shape = CheckLevelShape(*parsed.Level);
    if (!shape.Ok()) {
        // Three faults read as the first one followed by "(and 2 more)".
        result.Error = shape.Faults.front();
        if (shape.Faults.size() > 1)
            result.Error += " (and " + std::to_string(shape.Faults.size() - 1) + " more)";
        return result;
    }
    result.Level = std::move(parsed.Level);
    return result;
}

std::optional<std::string> LevelSolvableFault(const LevelDataObject& level, Solver& solver) {
    for (bool right : {false, true}) {
        BoardBuildResult board = Board::FromLevel(level, right);
        if (!board.Ok()) continue;  // the shape rules speak for it
        // The first stuck board ends the check, so the right one is not searched when the left has
        // no solution.
        if (solver.Solve(*board.Built).Status == SolveStatus::NoSolution)
            return std::string(right ? "right" : "left") + " board: the pet can never reach its exit";
    }
    return std::nullopt;
}

}  // namespace game
