#include "game/board/model/Solver.h"

#include "tests/levels/BoardPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <unordered_set>

namespace {

using game::Board;
using game::SolveStatus;
using levels_test::LevelFromPicture;

struct SolverCase {
    const char* Name;
    std::vector<std::string> Picture;
    int Side;
    SolveStatus Status;
    int Moves;
};

// Test listings show the case name rather than its bytes.
void PrintTo(const SolverCase& c, std::ostream* os) {
    *os << c.Name;
}

const std::vector<SolverCase>& Cases() {
    static const std::vector<SolverCase> cases = {
        {"PetOneSlideFromExit",
         {"......", "......", "PP....", "......", "......", "......"},
         0,
         SolveStatus::Solved,
         1},
        {"OneBlockerStepsAside",
         {"......", "....a.", "PP..a.", "......", "......", "......"},
         0,
         SolveStatus::Solved,
         2},
        {"BlockersMoveInOrder",
         {"......", "......", "PP...a", ".....a", ".....a", "....bb"},
         0,
         SolveStatus::Solved,
         3},
        {"ObstacleForcesDetour",
         {"....#.", "....a.", "PP..a.", "...bb.", "......", "......"},
         0,
         SolveStatus::Solved,
         3},
        {"RightBoardExitsOnLowX",
         {"......", "......", "a...PP", "a.....", "a.....", "bb...."},
         1,
         SolveStatus::Solved,
         3},
        {"PieceAlongXInFrontOfPet",
         {"......", "......", "PP..bb", "......", "......", "......"},
         0,
         SolveStatus::NoSolution,
         -1},
        {"ObstacleInExitRow",
         {"......", "......", "PP..#.", "......", "......", "......"},
         0,
         SolveStatus::NoSolution,
         -1},
        {"BlockerWalledIn",
         {"....#.", "....a.", "PP..a.", "....#.", "......", "......"},
         0,
         SolveStatus::NoSolution,
         -1},
    };
    return cases;
}

class SolverCases : public testing::TestWithParam<SolverCase> {};

TEST_P(SolverCases, FindsOptimalLengthAndAPathThatReachesTheGoal) {
    const SolverCase& c = GetParam();
    const game::LevelDataObject level = LevelFromPicture(c.Picture, c.Side);
    const game::BoardBuildResult built = Board::FromLevel(level, c.Side != 0);
    ASSERT_TRUE(built.Ok()) << built.Errors.front();
    game::Solver solver;
    const game::Solution solution = solver.Solve(*built.Built);
    EXPECT_EQ(solution.Status, c.Status);
    EXPECT_EQ(solution.Moves, c.Moves);
    if (!solution.Solved()) return;
    ASSERT_EQ(static_cast<int>(solution.Path.size()), c.Moves);
    std::string error;
    const game::BoardState end =
        levels_test::PlayMoves(*built.Built, built.Built->StartState(), solution.Path, error);
    EXPECT_TRUE(levels_test::PetAtGoal(*built.Built, end)) << error;
    // The pet's slide into the goal ends the board, so it is always the last move.
    EXPECT_EQ(solution.Path.back().Entry, built.Built->Pieces()[size_t(built.Built->PetIndex())].Entry);
}

INSTANTIATE_TEST_SUITE_P(HandBuiltBoards, SolverCases, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<SolverCase>& param) { return param.param.Name; });

TEST(Solver, GivesMovesAsDataDeltasThatTheRightBoardShowsMirrored) {
    const game::LevelDataObject level =
        LevelFromPicture({"......", "......", "a...PP", "a.....", "a.....", "bb...."}, 1);
    const Board board = *Board::FromLevel(level, true).Built;
    game::Solver solver;
    const game::Solution solution = solver.Solve(board);
    ASSERT_TRUE(solution.Solved());
    // Pet (entry 0) at data x 9.5 ends covering x 5 and the goal cell x 4: 5 cells toward lower x.
    EXPECT_EQ(solution.Path.back(), (game::SolverMove{0, -5}));
    const int pet = board.PieceOfEntry(0);
    EXPECT_FLOAT_EQ(board.WorldDelta(size_t(pet), -5), 5.0f);
    // Along z the mirror changes nothing.
    const int column = board.PieceOfEntry(1);
    EXPECT_FLOAT_EQ(board.WorldDelta(size_t(column), -1), -1.0f);
}

TEST(Solver, SolvesFromAPositionReachedMidLevel) {
    game::LevelDataObject level =
        LevelFromPicture({"......", "......", "PP...a", ".....a", ".....a", "....bb"}, 0);
    const Board board = *Board::FromLevel(level, false).Built;
    // The player has already moved b (entry 2) out from under a.
    std::vector<glm::vec3> positions = level.Position;
    positions[2].x -= 3.0f;
    std::string error;
    const auto state = board.StateFromPositions(positions, &error);
    ASSERT_TRUE(state.has_value()) << error;
    game::Solver solver;
    const game::Solution solution = solver.Solve(board, *state);
    ASSERT_TRUE(solution.Solved());
    EXPECT_EQ(solution.Moves, 2);
    const game::BoardState end = levels_test::PlayMoves(board, *state, solution.Path, error);
    EXPECT_TRUE(levels_test::PetAtGoal(board, end)) << error;
}

TEST(Solver, NeedsNoMoveWhenThePetIsAlreadyAtTheGoal) {
    const game::LevelDataObject level =
        LevelFromPicture({"......", "......", "PP....", "......", "......", "......"}, 0);
    const Board board = *Board::FromLevel(level, false).Built;
    std::vector<glm::vec3> positions = level.Position;
    positions[0].x = game::LEFT_OPENING_X;  // covers x 9 and the goal cell x 10
    const auto state = board.StateFromPositions(positions);
    ASSERT_TRUE(state.has_value());
    game::Solver solver;
    const game::Solution solution = solver.Solve(board, *state);
    EXPECT_TRUE(solution.Solved());
    EXPECT_EQ(solution.Moves, 0);
    EXPECT_TRUE(solution.Path.empty());
}

TEST(Solver, OnlyThePetEntersTheGoalCell) {
    // c lies along x in the exit row between the pet and the goal: it stops at the border, the pet
    // can never pass it, and no position has c in the goal cell.
    const game::LevelDataObject level =
        LevelFromPicture({"......", "......", "PP.cc.", "..dd..", "......", "......"}, 0);
    const Board board = *Board::FromLevel(level, false).Built;
    EXPECT_EQ(board.MaxPosition(1), game::BOARD_COLUMNS - 2);
    EXPECT_EQ(board.MaxPosition(0), game::GOAL_COLUMN - 1);
    std::vector<glm::vec3> parked = level.Position;
    parked[1].x = game::LEFT_OPENING_X;  // c would cover x 9 and the goal cell x 10
    std::string error;
    EXPECT_FALSE(board.StateFromPositions(parked, &error).has_value());
    EXPECT_EQ(error, "entry 1 (Block_2_H): off its line on the board");
    game::BoardState atBorder = board.StartState();
    atBorder[1] = static_cast<std::uint8_t>(game::BOARD_COLUMNS - 2);
    EXPECT_TRUE(board.IsValidState(atBorder));
    atBorder[1] = static_cast<std::uint8_t>(game::BOARD_COLUMNS - 1);
    EXPECT_FALSE(board.IsValidState(atBorder, &error));
    EXPECT_EQ(error, "entry 1 (Block_2_H): outside the board");

    game::Solver solver;
    EXPECT_EQ(solver.Solve(board).Status, SolveStatus::NoSolution);
    game::Component component;
    ASSERT_TRUE(solver.Explore(board, board.StartState(), component));
    for (const auto key : component.Keys) {
        const game::BoardState state = game::Solver::UnpackState(board, key);
        EXPECT_LE(state[1], game::BOARD_COLUMNS - 2);
    }

    // Off the exit row the border is closed.
    std::vector<glm::vec3> outside = level.Position;
    outside[2].x = game::LEFT_OPENING_X;
    EXPECT_FALSE(board.StateFromPositions(outside, &error).has_value());
    EXPECT_EQ(error, "entry 2 (Block_2_H): off its line on the board");
}

TEST(Solver, RefusesPositionsBetweenCellsOrOverlapping) {
    const game::LevelDataObject level =
        LevelFromPicture({"......", "....a.", "PP..a.", "......", "......", "......"}, 0);
    const Board board = *Board::FromLevel(level, false).Built;
    std::string error;
    std::vector<glm::vec3> between = level.Position;
    between[0].x = 5.2f;
    EXPECT_FALSE(board.StateFromPositions(between, &error).has_value());
    EXPECT_EQ(error, "entry 0 (Player_L): between cells");

    std::vector<glm::vec3> overlapping = level.Position;
    overlapping[0].x = 7.5f;  // covers x 7 and 8, where a stands
    EXPECT_FALSE(board.StateFromPositions(overlapping, &error).has_value());
    EXPECT_EQ(error, "entry 1 (Block_2_V): overlaps entry 0 (Player_L) at x 8, z 3");

    game::Solver solver;
    EXPECT_EQ(solver.Solve(board, game::BoardState{0}).Status, SolveStatus::Invalid);
}

TEST(Solver, ExploresTheWholeComponentWithDistancesToTheGoal) {
    const game::LevelDataObject level =
        LevelFromPicture({"......", "....a.", "PP..a.", "......", "......", "......"}, 0);
    const Board board = *Board::FromLevel(level, false).Built;
    game::Solver solver;
    game::Component component;
    ASSERT_TRUE(solver.Explore(board, board.StartState(), component));
    EXPECT_TRUE(component.Complete);
    // Pet: 6 places; a: 5 places; a shuts row 3 unless it sits at rows 0-1, 1-2 or 4-5.
    EXPECT_GT(component.Keys.size(), 10u);
    EXPECT_EQ(component.Distances.front(), 2);
    for (size_t i = 0; i < component.Keys.size(); ++i) {
        const game::BoardState state = game::Solver::UnpackState(board, component.Keys[i]);
        const game::Solution direct = solver.Solve(board, state);
        ASSERT_TRUE(direct.Solved());
        EXPECT_EQ(direct.Moves, component.Distances[i]);
    }
}

TEST(Solver, ExploresACrowdedBoardWithTheDistancesItsSolvesFind) {
    // A loop level's board: a dozen pieces, most states reached from a sibling along one piece's line.
    std::ifstream file(std::string(SHUNTLING_DATA_DIR) + "/Level_300.json", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const game::LevelDataObject level = *game::ParseLevel(text).Level;
    const Board board = *Board::FromLevel(level, false).Built;
    game::Solver solver;
    game::Component component;
    ASSERT_TRUE(solver.Explore(board, board.StartState(), component));
    ASSERT_GT(component.Keys.size(), 1000u);
    EXPECT_EQ(component.Distances.front(), solver.Solve(board).Moves);
    const size_t every = component.Keys.size() / 400 + 1;
    for (size_t i = 0; i < component.Keys.size(); i += every) {
        const game::Solution direct =
            solver.Solve(board, game::Solver::UnpackState(board, component.Keys[i]));
        ASSERT_EQ(direct.Solved(), component.Distances[i] >= 0) << "state " << i;
        if (direct.Solved()) {
            EXPECT_EQ(direct.Moves, component.Distances[i]) << "state " << i;
        }
    }
}

Board CommittedBoard(int level, bool right) {
    std::ifstream file(std::string(SHUNTLING_DATA_DIR) + "/Level_" + std::to_string(level) + ".json",
                       std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return *Board::FromLevel(*game::ParseLevel(text).Level, right).Built;
}

// Explore keeps a key and its node index in one word when both fit and in two when they do not (a
// board of many pieces under a high state limit); a solver reused across boards switches between the two.
TEST(Solver, ExploresTheSameComponentWhicheverWayItsTableHoldsTheKeys) {
    auto load = [](int level) { return CommittedBoard(level, false); };
    // Fourteen moving pieces: 42 bits of key, which fit beside a node index under 2^20 states but not
    // under 2^22.
    const Board crowded = load(311);
    ASSERT_EQ(std::count_if(crowded.Pieces().begin(), crowded.Pieces().end(),
                            [](const game::Piece& p) { return p.Moves(); }),
              14);
    const Board loop = load(300);

    auto explore = [](game::Solver& solver, const Board& board) {
        game::Component component;
        EXPECT_TRUE(solver.Explore(board, board.StartState(), component));
        return component;
    };
    game::Solver narrow(size_t{1} << 20);
    game::Solver wide(size_t{1} << 22);
    const game::Component crowdedNarrow = explore(narrow, crowded);
    const game::Component crowdedWide = explore(wide, crowded);
    // Large enough to grow the table from its first size.
    ASSERT_GT(crowdedNarrow.Keys.size(), 5000u);
    EXPECT_EQ(crowdedNarrow.Keys, crowdedWide.Keys);
    EXPECT_EQ(crowdedNarrow.Distances, crowdedWide.Distances);
    EXPECT_EQ(crowdedNarrow.MaxDistance, crowdedWide.MaxDistance);
    EXPECT_EQ(crowdedWide.Distances.front(), wide.Solve(crowded).Moves);

    // One solver, boards taking turns: each exploration is the one a fresh solver makes.
    game::Solver fresh(size_t{1} << 22);
    const game::Component loopFresh = explore(fresh, loop);
    for (const Board* board : {&loop, &crowded, &loop, &crowded}) {
        const game::Component again = explore(wide, *board);
        const game::Component& expected = board == &loop ? loopFresh : crowdedWide;
        EXPECT_EQ(again.Keys, expected.Keys);
        EXPECT_EQ(again.Distances, expected.Distances);
    }
}

TEST(Solver, WalksAComponentInTheOrderItsExplorationListsIt) {
    // The walk keeps no table: the caller says what it has met. It must meet the positions in Explore's
    // order, so that the first one a caller takes is the first Explore lists.
    std::ifstream file(std::string(SHUNTLING_DATA_DIR) + "/Level_300.json", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const game::LevelDataObject level = *game::ParseLevel(text).Level;
    for (const bool right : {false, true}) {
        const Board board = *Board::FromLevel(level, right).Built;
        game::Solver solver;
        game::Component component;
        ASSERT_TRUE(solver.Explore(board, board.StartState(), component));
        ASSERT_GT(component.Keys.size(), 1000u);
        for (const size_t stopAt : {size_t{0}, size_t{1}, component.Keys.size() / 2, component.Keys.size()}) {
            std::set<std::uint64_t> seen;
            std::vector<std::uint64_t> met;
            std::uint64_t found = 0;
            const bool stopped = solver.Walk(
                board, board.StartState(), [&](std::uint64_t key) { return seen.insert(key).second; },
                [&](std::uint64_t key) {
                    met.push_back(key);
                    return met.size() == stopAt + 1;
                },
                found);
            const size_t wanted = std::min(stopAt + 1, component.Keys.size());
            ASSERT_EQ(met.size(), wanted) << "stop at " << stopAt;
            EXPECT_TRUE(std::equal(met.begin(), met.end(), component.Keys.begin())) << "stop at " << stopAt;
            EXPECT_EQ(stopped, stopAt < component.Keys.size());
            if (stopped) {
                EXPECT_EQ(found, component.Keys[stopAt]);
            }
        }
    }
}

TEST(Solver, ListsEveryKindOfBoardInTheOrderItsWalkMeetsIt) {
    // Explore looks a mover's places up in tables by the cells taken on its line; Walk tries them cell
    // by cell. Both must meet a component in one order, or the board the generator takes from a
    // component it knows is not the one its exploration takes. Every sixteenth level: short and long
    // pieces either way, the pet beside the goal, walls, the bosses' narrow components and the loop's
    // crowded ones, one exploring and one walking solver for all (tables and buffers carried from board
    // to board).
    game::Solver explorer;
    game::Solver walker;
    game::Component component;
    for (int level = 1; level <= 320; level += level == 1 ? 15 : 16) {
        for (const bool right : {false, true}) {
            const Board board = CommittedBoard(level, right);
            ASSERT_TRUE(explorer.Explore(board, board.StartState(), component));
            std::unordered_set<std::uint64_t> seen;
            std::vector<std::uint64_t> met;
            std::uint64_t found = 0;
            walker.Walk(
                board, board.StartState(), [&](std::uint64_t key) { return seen.insert(key).second; },
                [&](std::uint64_t key) {
                    met.push_back(key);
                    return false;
                },
                found);
            EXPECT_EQ(met.size(), component.Keys.size()) << "level " << level << (right ? " right" : " left");
            EXPECT_TRUE(met == component.Keys) << "level " << level << (right ? " right" : " left");
        }
    }
}

TEST(Solver, WalksNothingFromAPositionNotOfTheBoard) {
    const Board board =
        *Board::FromLevel(LevelFromPicture({"......", "....a.", "PP..a.", "......", "......", "......"}, 0),
                          false)
             .Built;
    game::Solver solver;
    std::uint64_t found = 0;
    int asked = 0;
    auto count = [&](std::uint64_t) { return ++asked > 0; };
    EXPECT_FALSE(solver.Walk(board, game::BoardState{0}, count, count, found));
    EXPECT_EQ(asked, 0);
}

}  // namespace
