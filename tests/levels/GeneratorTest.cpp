/*
 * Runs the level and boss generators and checks that their output is repeatable, matches the
 * committed files and keeps the set's rules. Generated levels are compared as the text WriteLevel
 * gives, or as normalised layouts when two boards have to be compared with each other. Tests that
 * expect committed bytes set the committed seed and, where boards are searched for, leave the
 * budget at its default; other tests use a shortened search. The solver and the checker judge the
 * results apart from the move counts the generator reports.
 */
#include "tools/levels/Generator.h"

#include "tools/levels/BossBoards.h"
#include "tools/levels/Checker.h"
#include "tools/levels/Curve.h"
#include "tools/levels/NearCopy.h"
#include "tools/levels/PuzzleIdentity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

namespace {

// A small budget keeps these runs short; the curve's targets are then only approached.
constexpr double SMALL_BUDGET = 0.02;

// Settings for a short run over levels first to last, both included. A test that needs the
// committed seed sets Seed itself afterwards.
levels::GeneratorOptions Options(int first, int last, int threads) {
    levels::GeneratorOptions options;
    options.Seed = 20240601;
    options.FirstLevel = first;
    options.LastLevel = last;
    options.Threads = threads;
    options.BudgetScale = SMALL_BUDGET;
    // The bosses of a seed the table lacks are searched: a few short streams each.
    options.BossStreams = 2;
    return options;
}

// One text per level and the par list last, so comparing two results covers the move counts as
// well as the boards.
std::vector<std::string> Texts(const std::vector<levels::GeneratedLevel>& generated) {
    std::vector<std::string> texts;
    for (const auto& level : generated) texts.push_back(game::WriteLevel(level.Data));
    texts.push_back(levels::WritePar(generated));
    return texts;
}

TEST(Generator, GivesTheSameFilesForTheSameSeedWhateverTheThreadCount) {
    const auto once = Texts(levels::GenerateLevels(Options(1, 6, 1)));
    const auto again = Texts(levels::GenerateLevels(Options(1, 6, 4)));
    EXPECT_EQ(once, again);
    // A run with another seed has to differ; otherwise the equality above would also hold for a
    // generator that ignores its seed.
    levels::GeneratorOptions other = Options(1, 6, 4);
    other.Seed += 1;
    EXPECT_NE(Texts(levels::GenerateLevels(other)), once);
}

// Levels 318 and 319 are ordinary loop levels and 320 is a boss, so one run takes both the level
// search and the boss search through several threads.
TEST(Generator, GivesTheSameLoopAndBossLevelsWhateverTheThreadCount) {
    EXPECT_EQ(Texts(levels::GenerateLevels(Options(318, 320, 1))),
              Texts(levels::GenerateLevels(Options(318, 320, 3))));
}

TEST(BossSearch, FindsTheSameBoardWhateverTheThreadCount) {
    // With a goal the lowest stream to reach it wins and the streams past it stop: the board must still
    // not depend on which thread ran which stream.
    for (const int goal : {0, 30}) {
        levels::BossSearchOptions search;
        search.Level = 320;
        // The search begins from the committed right board of level 320 and must stay away from
        // the left board of 288, which Distinct names.
        search.Starts = {*levels::BossLayout(levels::COMMITTED_SEED, 320, true)};
        search.Streams = 5;
        search.BudgetScale = 0.005;
        search.Goal = goal;
        search.Distinct = {*levels::BossLayout(levels::COMMITTED_SEED, 288, false)};
        search.Threads = 1;
        const levels::BossSearchResult once = levels::SearchBossBoard(search);
        // Only the thread count changes between the runs, so a difference in the result can come
        // from nothing but scheduling.
        search.Threads = 3;
        const levels::BossSearchResult again = levels::SearchBossBoard(search);
        EXPECT_GT(once.Moves, 0) << "goal " << goal;
        EXPECT_EQ(once.Moves, again.Moves) << "goal " << goal;
        EXPECT_EQ(once.Stream, again.Stream) << "goal " << goal;
        EXPECT_EQ(once.Board, again.Board) << "goal " << goal;
        const levels::Places found = levels::PlacesOf(once.Board);
        EXPECT_FALSE(levels::IsNearCopy(found, levels::PlacesOf(search.Distinct.front()))) << "goal " << goal;
    }
}

TEST(BossSearch, MakesTheBossesOfASeedTheTableLacksUnlikeEachOther) {
    levels::GeneratorOptions options = Options(1, levels::LEVEL_COUNT, 0);
    const std::vector<levels::MadeBoss> made = levels::GenerateBosses(options);
    // Boards come in pairs, left then right, so the odd indices are the right ones: five boss
    // levels give ten boards.
    ASSERT_EQ(made.size(), 10u);
    game::Solver solver;
    game::Component component;
    std::set<levels::PuzzleId> ids;
    for (size_t i = 0; i < made.size(); ++i) {
        const levels::MadeBoss& boss = made[i];
        const std::string name = std::to_string(boss.Level) + (boss.Right ? "R" : "L");
        EXPECT_TRUE(levels::IsBossLevel(boss.Level)) << name;
        EXPECT_EQ(boss.Right, i % 2 == 1) << name;
        EXPECT_NE(levels::FormatLayout(boss.Board),
                  levels::FormatLayout(*levels::BossLayout(levels::COMMITTED_SEED, boss.Level, boss.Right)))
            << name;
        // A layout is held in normalised form, the same for either side. Composing it onto both
        // sides and reading the left one gives a board to solve without asking which side the boss
        // was made for.
        const game::Board board =
            *game::Board::FromLevel(levels::ComposeLevel(boss.Board, boss.Board), false).Built;
        EXPECT_EQ(solver.Solve(board).Moves, boss.Moves) << name;
        // The set refuses an identity it already holds, so second turns false when two bosses are
        // the same puzzle, even from different starts.
        EXPECT_TRUE(ids.insert(*levels::IdentifyPuzzle(solver, board, component)).second) << name;
        // Compares each board with those before it, so every pair is met once: 45 pairs for ten
        // boards.
        for (size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(levels::IsNearCopy(levels::PlacesOf(boss.Board), levels::PlacesOf(made[j].Board)))
                << name << " and " << made[j].Level << (made[j].Right ? "R" : "L");
        }
    }
}

TEST(BossTable, IsACacheOfTheSeedsOwnBosses) {
    // The committed seed's bosses come from the table as they are, so the set is made in a minute.
    levels::GeneratorOptions options;
    options.Seed = levels::COMMITTED_SEED;
    options.BossStreams = 0;  // no search at all: every board must come from the table
    const std::vector<levels::MadeBoss> made = levels::GenerateBosses(options);
    ASSERT_EQ(made.size(), 10u);
    for (const levels::MadeBoss& boss : made) {
        EXPECT_EQ(levels::FormatLayout(boss.Board),
                  levels::FormatLayout(*levels::BossLayout(levels::COMMITTED_SEED, boss.Level, boss.Right)))
            << boss.Level << (boss.Right ? "R" : "L");
    }
}

TEST(Generator, RemakesTheCommittedLevelsByteForByte) {
    // The first levels are quick to make at their full budget; a change of the generator that would
    // silently change the committed set shows here.
    levels::GeneratorOptions options;
    options.Seed = levels::COMMITTED_SEED;
    options.FirstLevel = 1;
    options.LastLevel = 12;
    // Only the seed and the range are set, so the default budget applies; a smaller one could end
    // the searches early and give other boards.
    for (const auto& level : levels::GenerateLevels(options)) {
        std::ifstream file(
            std::string(SHUNTLING_DATA_DIR) + "/Level_" + std::to_string(level.Level) + ".json",
            std::ios::binary);
        const std::string committed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(game::WriteLevel(level.Data), committed) << "level " << level.Level;
    }
}

TEST(Generator, RemakesCommittedLoopLevelsByteForByte) {
    // Loop boards of many pieces meet their components again from other starts and in other piece
    // orders, so the search takes scores from components it knows: the boards must come out the same.
    for (const int number : {165, 175}) {
        levels::GeneratorOptions options;
        options.Seed = levels::COMMITTED_SEED;
        // The range is a single level, so the level has to equal its file without its neighbours
        // having been made in the same run.
        options.FirstLevel = number;
        options.LastLevel = number;
        const auto generated = levels::GenerateLevels(options);
        ASSERT_EQ(generated.size(), 1u);
        std::ifstream file(std::string(SHUNTLING_DATA_DIR) + "/Level_" + std::to_string(number) + ".json",
                           std::ios::binary);
        const std::string committed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(game::WriteLevel(generated.front().Data), committed) << "level " << number;
    }
}

TEST(Generator, MakesSoundLevelsWhoseParIsTheOptimalLength) {
    const auto generated = levels::GenerateLevels(Options(60, 63, 0));
    ASSERT_EQ(generated.size(), 4u);
    game::Solver solver;
    for (const auto& level : generated) {
        std::vector<std::string> faults;
        const std::string name = "Level_" + std::to_string(level.Level) + ".json";
        // The checker parses the written text and solves it again, so the par is compared with a
        // count that does not come from the generator.
        const levels::LevelReport report =
            levels::CheckLevelText(name, game::WriteLevel(level.Data), solver, faults);
        ASSERT_TRUE(report.Sound) << faults.front();
        EXPECT_EQ(report.Left.Moves, level.LeftMoves) << name;
        EXPECT_EQ(report.Right.Moves, level.RightMoves) << name;
        const levels::Layout left = levels::LayoutOfBoard(level.Data, false);
        const levels::Layout right = levels::LayoutOfBoard(level.Data, true);
        // The right board may repeat the left one neither as it is nor reflected, and each
        // likeness needs a comparison of its own.
        EXPECT_NE(levels::CanonicalKey(right), levels::CanonicalKey(left)) << name;
        EXPECT_NE(levels::CanonicalKey(right), levels::CanonicalKey(levels::MirrorLayout(left))) << name;
    }
}

TEST(Generator, TeachesTheMirrorWithARightBoardThatCopiesTheLeftOne) {
    const auto generated =
        levels::GenerateLevels(Options(levels::TEACH_MIRROR_LEVEL, levels::TEACH_MIRROR_LEVEL, 1));
    ASSERT_EQ(generated.size(), 1u);
    const game::LevelDataObject& data = generated.front().Data;
    // Both layouts are read in normalised form, where the reflection of the right side is already
    // undone, so a copy gives the same key.
    EXPECT_EQ(levels::CanonicalKey(levels::LayoutOfBoard(data, true)),
              levels::CanonicalKey(levels::LayoutOfBoard(data, false)));
    EXPECT_EQ(generated.front().LeftMoves, generated.front().RightMoves);
}

TEST(Generator, TellsItsProgressOfEveryBoardTheMirrorLessonsCopyIncluded) {
    levels::GeneratorOptions options = Options(1, 4, 2);
    // The callback may run on several worker threads at once, so the set is filled under a lock.
    std::mutex guard;
    std::set<std::pair<int, bool>> told;
    options.OnBoard = [&](int level, bool right, int) {
        std::lock_guard lock(guard);
        told.emplace(level, right);
    };
    levels::GenerateLevels(options);
    // Four levels of two boards give eight pairs. The set drops repeats, so this proves that each
    // board was told of, not how often.
    EXPECT_EQ(told.size(), 8u);
    EXPECT_EQ(told.count({levels::TEACH_MIRROR_LEVEL, true}), 1u);
}

TEST(Generator, OrdersEntriesPetsFirstThenBoardsByTurns) {
    // Layout pieces are type, lowest column and lowest row, in normalised cells. The pet is
    // Player_L on both sides; composing the level turns the right one into type 1.
    const levels::Layout left = {{game::BlockDisplayType::Player_L, 0, 3},
                                 {game::BlockDisplayType::Block_2_V, 4, 3},
                                 {game::BlockDisplayType::Block_3_H, 0, 0}};
    const levels::Layout right = {{game::BlockDisplayType::Player_L, 1, 3},
                                  {game::BlockDisplayType::Block_Obstacle, 5, 5}};
    const game::LevelDataObject level = levels::ComposeLevel(left, right);
    // Both pets lead, then left and right take turns, and once the right board has run out the
    // rest of the left follows. The bar comes before the upright block, so the layout's own order
    // is not kept.
    EXPECT_EQ(level.Type, (std::vector<int>{0, 1, 5, 6, 2}));
    EXPECT_EQ(level.Side, (std::vector<int>{0, 1, 0, 1, 0}));
    // The right board's data is mirrored: normalised column 1 of a two-cell pet is data x 7.5.
    EXPECT_EQ(level.Position[1], glm::vec3(7.5f, 0.0f, 3.0f));
    // Column 5 is x 9 on the left and reflects to x 4 on the right.
    EXPECT_EQ(level.Position[3], glm::vec3(4.0f, 0.0f, 5.0f));
    EXPECT_EQ(level.Position[2], glm::vec3(5.0f, 0.0f, 0.0f));
}

// Reads a level of the committed set. It has to exist and parse, because the result is unwrapped
// directly.
game::LevelDataObject CommittedLevel(int level) {
    std::ifstream file(std::string(SHUNTLING_DATA_DIR) + "/Level_" + std::to_string(level) + ".json",
                       std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return *game::ParseLevel(text).Level;
}

levels::PuzzleId IdOfBoard(const game::LevelDataObject& level, bool right) {
    game::Solver solver;
    game::Component component;
    const game::Board board = *game::Board::FromLevel(level, right).Built;
    return *levels::IdentifyPuzzle(solver, board, component);
}

TEST(Generator, KeepsTheLevelsItIsGivenAndRemakesOnlyBoardsThatRepeatAPuzzle) {
    // Level 31 given as level 30 one optimal move further on: both its boards are level 30's puzzles.
    const game::LevelDataObject level30 = CommittedLevel(30);
    game::LevelDataObject moved = level30;
    const game::Board left = *game::Board::FromLevel(moved, false).Built;
    game::Solver solver;
    const game::SolverMove step = solver.Solve(left).Path.front();
    const game::Piece& piece = left.Pieces()[static_cast<size_t>(left.PieceOfEntry(step.Entry))];
    glm::vec3& at = moved.Position[static_cast<size_t>(step.Entry)];
    (piece.Axis == game::PieceAxis::X ? at.x : at.z) += static_cast<float>(step.Delta);

    levels::GeneratorOptions options = Options(30, 32, 2);
    options.Keep = {{30, level30}, {31, moved}, {32, CommittedLevel(32)}};
    const auto generated = levels::GenerateLevels(options);
    ASSERT_EQ(generated.size(), 3u);
    EXPECT_EQ(game::WriteLevel(generated[0].Data), game::WriteLevel(level30));
    EXPECT_EQ(game::WriteLevel(generated[2].Data), game::WriteLevel(CommittedLevel(32)));
    EXPECT_TRUE(generated[0].LeftKept && generated[0].RightKept && generated[2].LeftKept &&
                generated[2].RightKept);
    // Level 30 comes first and keeps its boards; level 31 repeats both puzzles and has to give way
    // on both sides, while level 32 after it is left alone.
    EXPECT_FALSE(generated[1].LeftKept);
    EXPECT_FALSE(generated[1].RightKept);
    std::set<levels::PuzzleId> ids;
    for (const auto& level : generated) {
        for (const bool right : {false, true}) {
            EXPECT_TRUE(ids.insert(IdOfBoard(level.Data, right)).second)
                << "level " << level.Level << (right ? " right" : " left");
        }
    }
}

TEST(Generator, RemakesAKeptBoardThatNearlyCopiesAnEarlierOne) {
    // Level 31 given with level 30's left board, one piece less, as its right board: another puzzle, but
    // nearly all of its pieces lie where level 30's do.
    const game::LevelDataObject level30 = CommittedLevel(30);
    const game::LevelDataObject level31 = CommittedLevel(31);
    levels::Layout near = levels::LayoutOfBoard(level30, false);
    near.pop_back();
    const levels::Layout left31 = levels::LayoutOfBoard(level31, false);
    // Checks the premise: were the two not near-copies, the generator could rightly keep the board
    // and the test would say nothing.
    ASSERT_TRUE(
        levels::IsNearCopy(levels::PlacesOf(near), levels::PlacesOf(levels::LayoutOfBoard(level30, false))));

    levels::GeneratorOptions options = Options(30, 31, 2);
    options.Keep = {{30, level30}, {31, levels::ComposeLevel(left31, near)}};
    const auto generated = levels::GenerateLevels(options);
    ASSERT_EQ(generated.size(), 2u);
    EXPECT_TRUE(generated[0].LeftKept && generated[0].RightKept);
    // The decision is made for each board alone, so the left board stays although the right board
    // of the same level is remade.
    EXPECT_TRUE(generated[1].LeftKept);
    EXPECT_FALSE(generated[1].RightKept);
    std::vector<levels::Places> boards;
    for (const auto& level : generated) {
        for (const bool right : {false, true})
            boards.push_back(levels::PlacesOf(levels::LayoutOfBoard(level.Data, right)));
    }
    for (size_t i = 0; i < boards.size(); ++i) {
        for (size_t j = i + 1; j < boards.size(); ++j)
            EXPECT_FALSE(levels::IsNearCopy(boards[i], boards[j])) << i << " " << j;
    }
}

TEST(Generator, KeepsTheWholeCommittedSetAsItIs) {
    // Every committed board keeps the set's rules, so keeping the set makes nothing anew.
    levels::GeneratorOptions options = Options(1, levels::LEVEL_COUNT, 0);
    options.Seed = levels::COMMITTED_SEED;
    options.RemakeShortBosses = false;
    // With every level given in Keep, the small budget from Options has no effect unless a board
    // has to be remade, and the kept flags would show that.
    for (int level = 1; level <= levels::LEVEL_COUNT; ++level)
        options.Keep.emplace(level, CommittedLevel(level));
    const auto generated = levels::GenerateLevels(options);
    ASSERT_EQ(generated.size(), static_cast<size_t>(levels::LEVEL_COUNT));
    for (const auto& level : generated) {
        EXPECT_TRUE(level.LeftKept && level.RightKept) << "level " << level.Level;
        EXPECT_EQ(game::WriteLevel(level.Data), game::WriteLevel(CommittedLevel(level.Level)))
            << "level " << level.Level;
    }
}

TEST(Generator, RemakesCommittedLevelsByteForByteWithASmallComponentStore) {
    // A store too small for a search's components lets them go and explores them again, moves those it
    // meets again to its front, and walks for a board only while it still holds the component: none of
    // that may change a board.
    for (const int number : {165, 190, 230}) {
        // Both sizes, 16384 and 131072 slots, are held to the same committed file: the store may
        // change the work a search does but not its board.
        for (const size_t slots : {size_t{1} << 14, size_t{1} << 17}) {
            levels::GeneratorOptions options;
            options.Seed = levels::COMMITTED_SEED;
            options.FirstLevel = number;
            options.LastLevel = number;
            options.KnownSlots = slots;
            const auto generated = levels::GenerateLevels(options);
            ASSERT_EQ(generated.size(), 1u);
            EXPECT_EQ(game::WriteLevel(generated.front().Data), game::WriteLevel(CommittedLevel(number)))
                << "level " << number << ", " << slots << " slots";
        }
    }
}

struct PickCase {
    int Level;
    bool Right;
};

TEST(Generator, WalksAKnownPuzzleToTheBoardItsExplorationTakes) {
    // A search that met a puzzle before walks the component it kept for the board to take, instead of
    // exploring it again: from any start of it, its pieces in any order, for any target, the board must
    // be the one exploring takes.
    for (const PickCase& c :
         {PickCase{20, false}, PickCase{165, true}, PickCase{250, false}, PickCase{300, true}}) {
        const levels::Layout committed = levels::LayoutOfBoard(CommittedLevel(c.Level), c.Right);
        // Asking for the longest target gives the farthest board of the puzzle, and its move count
        // is then the upper limit for the targets tried below.
        const std::optional<levels::PickedBoard> farthest =
            levels::PickBoard(committed, levels::LONGEST_TARGET);
        const std::optional<levels::PickedBoard> nearest = levels::PickBoard(committed, 1);
        ASSERT_TRUE(farthest && nearest);
        const int most = farthest->Moves;
        // The same board with its pieces listed backwards, so an answer that relied on piece order
        // would differ.
        levels::Layout reversed = nearest->Board;
        std::reverse(reversed.begin(), reversed.end());
        for (const levels::Layout& start : {committed, nearest->Board, farthest->Board, reversed}) {
            // The targets cover the near end, the middle and both sides of the limit. With most at
            // 20 they are 1, 10, 19, 20 and 23, and the last is cut to 20.
            for (const int target : {1, most / 2, most - 1, most, most + 3}) {
                const std::optional<levels::PickedBoard> explored = levels::PickBoard(start, target);
                ASSERT_TRUE(explored);
                EXPECT_EQ(explored->Moves, std::min(target, most));
                // The third argument names the known puzzle. The whole result is compared, since
                // several boards can need the same number of moves.
                EXPECT_EQ(levels::PickBoard(start, target, &committed), explored)
                    << "level " << c.Level << (c.Right ? " right" : " left") << ", target " << target
                    << ", from " << levels::FormatLayout(start);
            }
        }
    }
}

TEST(Generator, WalksNoKnownPuzzleForAStartOutsideIt) {
    // The same pieces on the same lines, the bar on the top row on the other side of the wall: another
    // puzzle, which the kept component must not answer for.
    using game::BlockDisplayType;
    const levels::Layout left = {{BlockDisplayType::Player_L, 0, game::EXIT_ROW},
                                 {BlockDisplayType::Block_2_V, 3, game::EXIT_ROW - 1},
                                 {BlockDisplayType::Block_2_H, 0, 0},
                                 {BlockDisplayType::Block_Obstacle, 2, 0}};
    levels::Layout right = left;
    // The wall is at column 2 in row 0. The bar moves from columns 0 and 1 to 3 and 4, which no
    // slide along its row can do, so the two starts belong to separate puzzles.
    right[2].Column = 3;
    ASSERT_TRUE(levels::PickBoard(right, 2));
    // A known puzzle that does not contain the start gives no answer. The call above, without one,
    // shows that the start itself has a board to give.
    EXPECT_FALSE(levels::PickBoard(right, 2, &left));
    EXPECT_EQ(levels::PickBoard(right, 2, &right), levels::PickBoard(right, 2));
    levels::Layout fewer = left;
    fewer.pop_back();
    ASSERT_TRUE(levels::PickBoard(fewer, 2));
    EXPECT_FALSE(levels::PickBoard(fewer, 2, &left));
}

TEST(Generator, GivesABossBoardTheFarthestPositionOfItsComponent) {
    levels::GeneratorOptions options = Options(192, 192, 2);
    options.UseBossTable = false;
    const auto generated = levels::GenerateLevels(options);
    ASSERT_EQ(generated.size(), 1u);
    for (const bool right : {false, true}) {
        game::Solver solver;
        game::Component component;
        const game::Board board = *game::Board::FromLevel(generated[0].Data, right).Built;
        ASSERT_TRUE(solver.Explore(board, board.StartState(), component));
        // Exploring begins at the board's own start, so the first distance belongs to it. When
        // that equals the maximum, no position in the component needs more moves.
        EXPECT_EQ(component.Distances.front(), component.MaxDistance) << (right ? "right" : "left");
        EXPECT_EQ(right ? generated[0].RightMoves : generated[0].LeftMoves, component.MaxDistance);
    }
}

TEST(BossTable, HoldsBothBoardsOfEveryBossAtTheBarAndGenerationTakesThem) {
    game::Solver solver;
    for (int level = levels::LOOP_START_LEVEL; level <= levels::LEVEL_COUNT; ++level) {
        if (!levels::IsBossLevel(level)) continue;
        int moves[2] = {};
        for (const bool right : {false, true}) {
            const std::optional<levels::Layout> layout =
                levels::BossLayout(levels::COMMITTED_SEED, level, right);
            ASSERT_TRUE(layout) << "level " << level << (right ? " right" : " left");
            const game::LevelDataObject data = levels::ComposeLevel(*layout, *layout);
            const game::Board board = *game::Board::FromLevel(data, false).Built;
            moves[right] = solver.Solve(board).Moves;
        }
        // The smaller count has to reach one bar and the larger the other, whichever side is
        // longer: 45 and 50 pass, as do 58 and 45, but 49 and 49 do not.
        EXPECT_GE(std::min(moves[0], moves[1]), levels::BOSS_MIN_MOVES) << "level " << level;
        EXPECT_GE(std::max(moves[0], moves[1]), levels::BOSS_TOP_MOVES) << "level " << level;
        // A boss level of its own is made from the table at once, as the committed file has it.
        levels::GeneratorOptions options = Options(level, level, 1);
        options.Seed = levels::COMMITTED_SEED;
        const auto generated = levels::GenerateLevels(options);
        ASSERT_EQ(generated.size(), 1u);
        EXPECT_EQ(generated[0].LeftMoves, moves[0]) << "level " << level;
        EXPECT_EQ(generated[0].RightMoves, moves[1]) << "level " << level;
        EXPECT_EQ(game::WriteLevel(generated[0].Data), game::WriteLevel(CommittedLevel(level)))
            << "level " << level;
    }
}

TEST(BossTable, ReadsBackTheBoardsItWrites) {
    const levels::Layout layout = {{game::BlockDisplayType::Player_L, 1, 3},
                                   {game::BlockDisplayType::Block_3_V, 5, 0},
                                   {game::BlockDisplayType::Block_Obstacle, 0, 5}};
    EXPECT_EQ(levels::FormatLayout(layout), "013 450 605");
    // Three digits per piece: type, column, row. 450 is type 4, the three-cell upright, at column
    // 5 from row 0 up.
    EXPECT_EQ(levels::ParseLayout("013 450 605"), layout);
    // The rejected texts are an empty one, a group of two digits, type 7 past the obstacle's 6,
    // column 6 past the last column 5, a list opening with a block instead of the pet, a comma as
    // separator and a doubled space.
    for (const char* bad : {"", "013 45", "013 450 705", "013 460 605", "213 013", "013,450", "013  450"})
        EXPECT_FALSE(levels::ParseLayout(bad)) << '"' << bad << '"';
}

struct CurveCase {
    int First;
    int Last;
    int MinMoves;
    int MaxMoves;
};

TEST(Curve, AsksForShortLessonsThenAClimbAndLongLoopLevels) {
    const CurveCase cases[] = {
        {1, 1, 1, 1},       // one obvious drag per pet
        {1, 3, 1, 3},       // the lessons
        {70, 100, 10, 20},  // the middle of the game
        {levels::LOOP_START_LEVEL, levels::LEVEL_COUNT, levels::LOOP_MIN_MOVES, levels::LONGEST_TARGET},
    };
    for (const CurveCase& c : cases) {
        for (int level = c.First; level <= c.Last; ++level) {
            const levels::LevelPlan plan = levels::PlanFor(level);
            for (const int target : {plan.Left.Target, plan.Right.Target}) {
                EXPECT_GE(target, c.MinMoves) << "level " << level;
                EXPECT_LE(target, c.MaxMoves) << "level " << level;
            }
        }
    }
}

TEST(Curve, PutsASpikeOnOneBoardOfEveryEighthLoopLevel) {
    int spikes = 0;
    for (int level = 1; level <= levels::LEVEL_COUNT; ++level) {
        const levels::LevelPlan plan = levels::PlanFor(level);
        // A floor above 0 marks a spike board, and IsSpikeLevel has to agree with the plan about
        // it on every level, those before the loop included.
        const bool left = plan.Left.Floor > 0;
        const bool right = plan.Right.Floor > 0;
        EXPECT_EQ(levels::IsSpikeLevel(level), left || right) << "level " << level;
        if (!left && !right) continue;
        ++spikes;
        EXPECT_NE(left, right) << "level " << level;
        EXPECT_GE(level, levels::LOOP_START_LEVEL);
        EXPECT_FALSE(levels::IsBossLevel(level));
        const levels::BoardPlan& spike = left ? plan.Left : plan.Right;
        // The target may lie above the floor but not below it, so a search that falls a little
        // short of the target can still give a spike.
        EXPECT_GE(spike.Target, levels::LOOP_SPIKE_MOVES) << "level " << level;
        EXPECT_EQ(spike.Floor, levels::LOOP_SPIKE_MOVES) << "level " << level;
    }
    // The plan has to hold at least as many spikes as the checker asks of the finished set.
    EXPECT_GE(spikes, levels::LOOP_SPIKE_COUNT);
}

}  // namespace
