/*
 * Runs the level checker on broken and sound input and compares the faults it lists, mostly as
 * whole strings. Small JSON levels go straight to the single-level check, reports filled in by
 * hand go to the loop, boss and spike bars, and a temporary copy of the committed set goes to the
 * folder check. In the copy tests the fixture copies the folder first, a test may then rewrite or
 * remove files, and the checker reads the folder from disk last. Rewording a fault in the checker
 * means changing the expected text here too.
 */
#include "tools/levels/Checker.h"

#include "tests/support/TempFolder.h"
#include "tools/levels/Curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

struct MalformedCase {
    const char* Name;
    const char* Text;
    const char* Fault;
};

// Test listings show the case name rather than its bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.Name;
}

// Each text has a sound right board unless the case is about it.
constexpr const char* RIGHT = R"([8.5, 0, 3])";

// Joins ready-made array contents into a level file without checking them, so a case can give
// arrays of different lengths or values no level may hold.
std::string Level(const std::string& positions, const std::string& types, const std::string& sides) {
    return "{\"Position\": [" + positions + "], \"Type\": [" + types + "], \"Side\": [" + sides + "]}";
}

class MalformedLevels : public testing::TestWithParam<MalformedCase> {};

// Passes when the expected fault is anywhere in the list, so a broken level may raise further
// faults as well.
TEST_P(MalformedLevels, AreRejectedWithFileEntryAndFault) {
    game::Solver solver;
    std::vector<std::string> faults;
    const levels::LevelReport report =
        levels::CheckLevelText("Level_7.json", GetParam().Text, solver, faults);
    EXPECT_FALSE(report.Sound);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(std::find(faults.begin(), faults.end(), GetParam().Fault), faults.end())
        << "first fault: " << faults.front();
}

// Two positions and two types but a single side. These constants are namespace-scope strings
// because the cases below hold their c_str() pointers, which stay valid only while the strings
// live and are unchanged.
const std::string UNEQUAL = Level(std::string("[4.5, 0, 3], ") + RIGHT, "0, 1", "0");
const std::string UNKNOWN = Level(std::string("[4.5, 0, 3], ") + RIGHT + ", [6, 0, 1]", "0, 1, 9", "0, 1, 0");
const std::string OVERLAP =
    Level(std::string("[4.5, 0, 3], ") + RIGHT + ", [6.5, 0, 1], [7, 0, 1.5]", "0, 1, 3, 2", "0, 1, 0, 0");
const std::string PET_ROW = Level(std::string("[4.5, 0, 2], ") + RIGHT, "0, 1", "0, 1");
const std::string OFF_GRID =
    Level(std::string("[4.5, 0, 3], ") + RIGHT + ", [6, 0, 1]", "0, 1, 3", "0, 1, 0");
// The centre 9.5 is a legal half-integer, so the grid rule holds and only the range fails: the
// piece covers x 9 and 10 while the last column is 9.
const std::string OUTSIDE =
    Level(std::string("[4.5, 0, 3], ") + RIGHT + ", [9.5, 0, 1]", "0, 1, 3", "0, 1, 0");
const std::string BAD_SIDE = Level(std::string("[4.5, 0, 3], ") + RIGHT, "0, 1", "0, 2");
// The second left pet covers x 7 and 8, clear of the first on 4 and 5, so no overlap confuses the
// pet count.
const std::string TWO_PETS =
    Level(std::string("[4.5, 0, 3], ") + RIGHT + ", [7.5, 0, 3]", "0, 1, 0", "0, 1, 0");
const std::string NO_RIGHT_PET = Level("[4.5, 0, 3]", "0", "0");
// Type 6 is an obstacle and cannot move. It stands at x 8 in the pet's own row, so no order of
// moves clears the way.
const std::string STUCK = Level(std::string("[4.5, 0, 3], ") + RIGHT + ", [8, 0, 3]", "0, 1, 6", "0, 1, 0");
const std::string WRONG_PET = Level("[4.5, 0, 3], [8.5, 0, 3]", "0, 0", "0, 1");
const std::string RAISED = Level(std::string("[5.5, 1, 3], ") + RIGHT, "0, 1", "0, 1");

// GoogleTest builds the test names from the lambda's result, so each Name must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Checker, MalformedLevels,
    testing::Values(
        MalformedCase{"UnequalArrays", UNEQUAL.c_str(),
                      "Level_7.json: unequal arrays: Position has 2, Type has 2, Side has 1 entries"},
        MalformedCase{"UnknownType", UNKNOWN.c_str(), "Level_7.json: entry 2: unknown type 9"},
        MalformedCase{"Overlap", OVERLAP.c_str(),
                      "Level_7.json: entry 3 (Block_2_V): overlaps entry 2 (Block_2_H) at x 7, z 1"},
        MalformedCase{"PetOutsideItsRow", PET_ROW.c_str(),
                      "Level_7.json: entry 0 (Player_L): the pet is in row z = 2, not in the exit row z = 3"},
        MalformedCase{"OffGridCentre", OFF_GRID.c_str(),
                      "Level_7.json: entry 2 (Block_2_H): centre (6, 0, 1) is off the grid: a two-cell piece "
                      "along x needs x on a half-integer and z on a whole number"},
        MalformedCase{
            "OutsideTheBoard", OUTSIDE.c_str(),
            "Level_7.json: entry 2 (Block_2_H): outside the board: covers x 9..10, z 1; the board is "
            "x 4..9, z 0..5"},
        MalformedCase{"UnknownSide", BAD_SIDE.c_str(),
                      "Level_7.json: entry 1: Side is 2; level files use 0 (left) or 1 (right)"},
        MalformedCase{"TwoPets", TWO_PETS.c_str(), "Level_7.json: left board: 2 pets (entries 0 and 2)"},
        MalformedCase{"MissingPet", NO_RIGHT_PET.c_str(),
                      "Level_7.json: right board: no pet (Player_R) in its exit row"},
        MalformedCase{"WrongPetForSide", WRONG_PET.c_str(),
                      "Level_7.json: entry 1 (Player_L): the left pet is on the right board"},
        MalformedCase{"RaisedOffTheBoard", RAISED.c_str(),
                      "Level_7.json: entry 0 (Player_L): y is 1, board pieces lie at y = 0"},
        MalformedCase{"NoSolution", STUCK.c_str(), "Level_7.json: left board has no solution"},
        MalformedCase{"NotJson", "{\"Position\": [", "Level_7.json: not valid JSON"}),
    [](const testing::TestParamInfo<MalformedCase>& param) { return param.param.Name; });

// On the left an upright block covers rows 3 and 4 at x 8 and bars the pet's row, so it has to
// slide away before the pet can leave: two moves. The right pet stands alone and needs one slide,
// however many cells that crosses. Pieces counts the pet too.
TEST(Checker, ReportsOptimalMovesAndPiecesOfASoundLevel) {
    game::Solver solver;
    std::vector<std::string> faults;
    const std::string text =
        Level(std::string("[4.5, 0, 3], ") + RIGHT + ", [8, 0, 3.5]", "0, 1, 2", "0, 1, 0");
    const levels::LevelReport report = levels::CheckLevelText("Level_1.json", text, solver, faults);
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_TRUE(report.Sound);
    EXPECT_EQ(report.Left.Moves, 2);
    EXPECT_EQ(report.Left.Pieces, 2);
    EXPECT_EQ(report.Right.Moves, 1);
    EXPECT_EQ(report.Right.Pieces, 1);
}

// Gives each test its own copy of the committed level folder, so a test can damage files without
// touching the data or the files of another test.
class CommittedCopy : public testing::Test {
protected:
    // A folder of its own (not one named after the test), so runs from two trees at once never meet.
    void SetUp() override {
        _dir = _temp.Path();
        // Copies the folder's direct entries only; copy_file throws on a subfolder, so the data
        // folder has to stay flat.
        for (const auto& entry : fs::directory_iterator(SHUNTLING_DATA_DIR)) {
            fs::copy_file(entry.path(), _dir / entry.path().filename());
        }
    }

    // Replaces the file or creates it. The stream closes at the end of the call, so the text is on
    // disk before the checker opens the file.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream file(_dir / name, std::ios::binary | std::ios::trunc);
        file << text;
    }

    test_support::TempFolder _temp{"shuntling-levels"};
    fs::path _dir;
};

TEST_F(CommittedCopy, PassesAsCommitted) {
    const levels::CheckResult result = levels::CheckLevelDirectory(_dir.string());
    EXPECT_TRUE(result.Ok()) << result.Faults.front();
    EXPECT_EQ(result.Levels.size(), static_cast<size_t>(levels::LEVEL_COUNT));
}

// Compares the whole list, so order counts: files whose names fit no level come first, in name
// order, then the missing ones. 018 is refused although 18 is in range. Neither copy of level 18
// is reported as a repeat.
TEST_F(CommittedCopy, NamesMissingAndExtraLevelFiles) {
    fs::remove(_dir / "Level_17.json");
    fs::copy_file(_dir / "Level_18.json", _dir / "Level_321.json");
    fs::copy_file(_dir / "Level_18.json", _dir / "Level_018.json");
    const levels::CheckResult result = levels::CheckLevelDirectory(_dir.string());
    const std::vector<std::string> expected = {"Level_018.json: not a level of 1..320",
                                               "Level_321.json: not a level of 1..320",
                                               "Level_17.json: missing"};
    EXPECT_EQ(result.Faults, expected);
}

TEST_F(CommittedCopy, CatchesRepeatsCopiesAndAStaleParList) {
    std::ifstream source(_dir / "Level_30.json", std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this as a
    // function declaration. The binary read gives the file's exact bytes.
    const std::string level30((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    Write("Level_31.json", level30);
    // Level 40's right board replaced by its left one, as the world would show a copy.
    game::LevelDataObject copy = *game::ParseLevel(level30).Level;
    // Built from the left entries of level 30, each written twice in a row: once as it is for side
    // 0 and once reflected for side 1.
    game::LevelDataObject mirrored;
    for (size_t i = 0; i < copy.EntryCount(); ++i) {
        if (copy.Side[i] != 0) continue;
        for (const int side : {0, 1}) {
            glm::vec3 p = copy.Position[i];
            // Reflects x within the board, so that a left pet's 4.5 becomes 8.5 on the right; z
            // stays.
            if (side == 1) p.x = game::NORMALISE_OFFSET_X - p.x;
            mirrored.Position.push_back(p);
            // Type 0 is the left pet and type 1 the right one. Without the change the right board
            // would have the wrong pet, a fault of its own.
            mirrored.Type.push_back(copy.Type[i] == 0 && side == 1 ? 1 : copy.Type[i]);
            mirrored.Side.push_back(side);
        }
    }
    Write("Level_40.json", game::WriteLevel(mirrored));
    const levels::CheckResult result = levels::CheckLevelDirectory(_dir.string());
    auto has = [&result](const std::string& fault) {
        return std::find(result.Faults.begin(), result.Faults.end(), fault) != result.Faults.end();
    };
    EXPECT_TRUE(has("Level_31.json: the same level as Level_30.json"));
    EXPECT_TRUE(has("Level_40.json: the right board is a plain copy of the left one"));
    // The par list was not rewritten, so its entry for level 31 still describes the old file. Only
    // the fixed beginning is compared.
    EXPECT_TRUE(std::any_of(result.Faults.begin(), result.Faults.end(), [](const std::string& fault) {
        return fault.rfind("par.json: level 31 lists", 0) == 0;
    }));
}

TEST_F(CommittedCopy, CatchesOnePuzzleFromAnotherStartOnEitherBoard) {
    // Level 31 becomes level 30 one optimal move further on its left board: both its boards are then
    // level 30's puzzles, though no board is a copy of one.
    std::ifstream source(_dir / "Level_30.json", std::ios::binary);
    const std::string level30((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    game::LevelDataObject moved = *game::ParseLevel(level30).Level;
    const game::Board left = *game::Board::FromLevel(moved, false).Built;
    game::Solver solver;
    const game::Solution solution = solver.Solve(left);
    ASSERT_TRUE(solution.Solved());
    const game::SolverMove step = solution.Path.front();
    const game::Piece& piece = left.Pieces()[static_cast<size_t>(left.PieceOfEntry(step.Entry))];
    // A reference, so the sum below shifts the entry in the level itself. A delta of 2 along x
    // turns 6.5 into 8.5.
    glm::vec3& at = moved.Position[static_cast<size_t>(step.Entry)];
    (piece.Axis == game::PieceAxis::X ? at.x : at.z) += static_cast<float>(step.Delta);
    Write("Level_31.json", game::WriteLevel(moved));

    const levels::CheckResult result = levels::CheckLevelDirectory(_dir.string());
    auto starts = [&result](const std::string& prefix) {
        return std::any_of(result.Faults.begin(), result.Faults.end(),
                           [&prefix](const std::string& fault) { return fault.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(
        starts("Level_31.json left board is the same puzzle as Level_30.json left board from "
               "another start ("));
    EXPECT_TRUE(
        starts("Level_31.json right board is the same puzzle as Level_30.json right board from "
               "another start ("));
    EXPECT_FALSE(starts("Level_31.json: the same level as"));
}

// Level 2 repeats one puzzle on both of its boards on purpose, so no fault may begin with its file
// name.
TEST_F(CommittedCopy, LetsTheMirrorLessonRepeatItsPuzzle) {
    const levels::CheckResult result = levels::CheckLevelDirectory(_dir.string());
    EXPECT_FALSE(std::any_of(result.Faults.begin(), result.Faults.end(),
                             [](const std::string& fault) { return fault.rfind("Level_2.json", 0) == 0; }));
}

// The bars of the loop and of the boss levels, on reports made up for the case: every loop level at
// `loop` moves a board, every boss at 50 and 45, then the case's own levels.
struct BarCase {
    const char* Name;
    int Loop;
    std::vector<std::array<int, 3>> Levels;  // level, left moves, right moves
    std::vector<std::string> Faults;
};

// Makes one sound report per level from 160, the last before the loop, up to 320. The extra one
// lets a case show that the loop bar leaves earlier levels alone.
std::vector<levels::LevelReport> Reports(const BarCase& c) {
    std::vector<levels::LevelReport> reports;
    for (int level = levels::LOOP_START_LEVEL - 1; level <= levels::LEVEL_COUNT; ++level) {
        levels::LevelReport report;
        report.Level = level;
        report.File = "Level_" + std::to_string(level) + ".json";
        report.Sound = true;
        const bool boss = levels::IsBossLevel(level);
        // The defaults sit exactly on the boss bar, one board at each of its two values, so a boss
        // adds no fault unless a case changes it.
        report.Left.Moves = boss ? levels::BOSS_TOP_MOVES : c.Loop;
        report.Right.Moves = boss ? levels::BOSS_MIN_MOVES : c.Loop;
        for (const auto& [number, left, right] : c.Levels) {
            if (number != level) continue;
            report.Left.Moves = left;
            report.Right.Moves = right;
        }
        reports.push_back(report);
    }
    return reports;
}

// Levels first..last but the bosses, both boards at `moves`.
std::vector<std::array<int, 3>> Levels(int first, int last, int moves) {
    std::vector<std::array<int, 3>> list;
    for (int level = first; level <= last; ++level) {
        // Leaving the bosses out keeps them at their own defaults; at 25 moves they would add boss
        // faults to a case about the median.
        if (!levels::IsBossLevel(level)) list.push_back({level, moves, moves});
    }
    return list;
}

const std::string BOSS_RULE = " moves; a boss needs both at 45 or more and one at 50 or more";

TEST(Checker, HoldsTheLoopAndTheBossesToTheirBars) {
    // Both bars are inclusive: 45 and 50 pass for a boss, 17 for a loop board. For the median, 161
    // to 242 is 82 levels, less two bosses 80, giving 160 boards at 25; the 160th and 161st of 320
    // are then 25 and 26, so the median is 25.5. One level fewer leaves 158 boards at 25, and both
    // middle values are 26.
    const BarCase cases[] = {
        {"AtTheBars", 26, {{192, 45, 50}, {320, 45, 50}, {161, 17, 40}}, {}},
        {"BeforeTheLoopAnyLength", 30, {{160, 3, 2}}, {}},
        {"BossWithNoBoardAtTheTop",
         30,
         {{320, 47, 46}},
         {"Level_320.json: boss level 320 has boards of 47 (left) and 46 (right)" + BOSS_RULE}},
        {"BossWithOneShortBoard",
         30,
         {{192, 58, 44}, {256, 44, 51}},
         {"Level_192.json: boss level 192 has boards of 58 (left) and 44 (right)" + BOSS_RULE,
          "Level_256.json: boss level 256 has boards of 44 (left) and 51 (right)" + BOSS_RULE}},
        {"LoopBoardUnderTheFloor",
         30,
         {{161, 16, 20}, {319, 17, 12}},
         {"Level_161.json: left board needs 16 moves; levels from 161 on need at least 17",
          "Level_319.json: right board needs 12 moves; levels from 161 on need at least 17"}},
        {"LoopMedianUnderTheBar",
         25,
         {},
         {"the loop's boards need 25.0 moves at the median; at least 26 is asked"}},
        // Half of the loop's 320 boards at 25, the rest longer: the median falls between 25 and 26.
        {"LoopMedianBetween",
         26,
         Levels(161, 242, 25),
         {"the loop's boards need 25.5 moves at the median; at least 26 is asked"}},
        {"LoopMedianJustAtTheBar", 26, Levels(161, 241, 25), {}},
    };
    for (const BarCase& c : cases) {
        std::vector<std::string> faults;
        const std::vector<levels::LevelReport> reports = Reports(c);
        levels::CheckLoopBar(reports, faults);
        levels::CheckBossBar(reports, faults);
        EXPECT_EQ(faults, c.Faults) << c.Name;
    }
}

TEST_F(CommittedCopy, NamesABossLevelUnderTheBar) {
    // Level 320 replaced by a copy of level 300: sound, but far under the boss bar.
    std::ifstream source(_dir / "Level_300.json", std::ios::binary);
    const std::string level300((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    Write("Level_320.json", level300);
    const levels::CheckResult result = levels::CheckLevelDirectory(_dir.string());
    EXPECT_TRUE(std::any_of(result.Faults.begin(), result.Faults.end(), [](const std::string& fault) {
        return fault.rfind("Level_320.json: boss level 320 has boards of ", 0) == 0;
    }));
}

TEST_F(CommittedCopy, NamesANearCopyOnEitherSideAsTheWorldMirrorsIt) {
    // Level 31's right board becomes level 30's left board as the right board shows it (mirrored), with
    // one piece taken away: another puzzle, but most of the pieces lie in the same places.
    std::ifstream source(_dir / "Level_30.json", std::ios::binary);
    const std::string level30((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    const game::LevelDataObject from = *game::ParseLevel(level30).Level;
    std::ifstream other(_dir / "Level_31.json", std::ios::binary);
    const std::string level31((std::istreambuf_iterator<char>(other)), std::istreambuf_iterator<char>());
    const game::LevelDataObject kept = *game::ParseLevel(level31).Level;
    // Holds level 31's own left board unchanged, then the altered copy on the right, so only the
    // right board has a reason to be reported.
    game::LevelDataObject near;
    for (size_t i = 0; i < kept.EntryCount(); ++i) {
        if (kept.Side[i] != 0) continue;
        near.Position.push_back(kept.Position[i]);
        near.Type.push_back(kept.Type[i]);
        near.Side.push_back(0);
    }
    int leftPieces = 0;
    size_t lastBlock = 0;  // the last left entry that is not the pet goes
    for (size_t i = 0; i < from.EntryCount(); ++i) {
        if (from.Side[i] != 0) continue;
        ++leftPieces;
        // Ends up as the index of the last left entry that is not the pet. Dropping the pet
        // instead would raise the fault for a missing one.
        if (from.Type[i] != 0) lastBlock = i;
    }
    for (size_t i = 0; i < from.EntryCount(); ++i) {
        if (from.Side[i] != 0 || i == lastBlock) continue;
        glm::vec3 p = from.Position[i];
        p.x = game::NORMALISE_OFFSET_X - p.x;
        near.Position.push_back(p);
        near.Type.push_back(from.Type[i] == 0 ? 1 : from.Type[i]);
        near.Side.push_back(1);
    }
    Write("Level_31.json", game::WriteLevel(near));
    const levels::CheckResult result = levels::CheckLevelDirectory(_dir.string());
    // With one of n pieces gone, n - 1 of n match. For 8 pieces that is 87.5 %, well over the 70 %
    // limit; for 3 it would be about 67 %, and no fault would come.
    const std::string expected =
        "Level_31.json right board is a near-copy of Level_30.json left board (31R "
        "and 30L): " +
        std::to_string(leftPieces - 1) + " of " + std::to_string(leftPieces) +
        " pieces in the same places; below 70 % is asked";
    EXPECT_NE(std::find(result.Faults.begin(), result.Faults.end(), expected), result.Faults.end())
        << (result.Faults.empty() ? "no faults" : result.Faults.front());
}

TEST(Checker, AsksTheLoopForSpikesOutsideTheBosses) {
    struct SpikeCase {
        const char* Name;
        int Spikes;  // loop boards at the spike length, one per level from 161 on, bosses passed over
        std::vector<std::string> Faults;
    };
    const SpikeCase cases[] = {
        {"Enough", levels::LOOP_SPIKE_COUNT, {}},
        {"OneShort",
         levels::LOOP_SPIKE_COUNT - 1,
         {"the loop has 14 boards of 36 moves or more outside the boss levels; at least 15 are asked"}},
        {"None",
         0,
         {"the loop has 0 boards of 36 moves or more outside the boss levels; at least 15 are asked"}},
    };
    for (const SpikeCase& c : cases) {
        std::vector<levels::LevelReport> reports;
        int given = 0;
        for (int level = levels::LOOP_START_LEVEL - 1; level <= levels::LEVEL_COUNT; ++level) {
            levels::LevelReport report;
            report.Level = level;
            report.Sound = true;
            // Boss boards are long but are no spikes; a board before the loop is no spike either.
            const bool boss = levels::IsBossLevel(level);
            const bool spike = !boss && level >= levels::LOOP_START_LEVEL && given < c.Spikes;
            given += spike;
            // Spikes go on left boards only, so 15 of them fill levels 161 to 175. With Spikes at
            // 0, the bosses' 55 and 50 and the 40 before the loop are still over 36, yet the
            // expected count is 0.
            report.Left.Moves = boss ? 55 : (spike ? levels::LOOP_SPIKE_MOVES : 30);
            report.Right.Moves = boss ? 50 : (level < levels::LOOP_START_LEVEL ? 40 : 30);
            reports.push_back(report);
        }
        std::vector<std::string> faults;
        levels::CheckLoopSpikes(reports, faults);
        EXPECT_EQ(faults, c.Faults) << c.Name;
    }
}

TEST(Checker, RefusesAFolderThatIsNotThere) {
    const levels::CheckResult result = levels::CheckLevelDirectory("/nonexistent/levels");
    // A missing folder gives one fault for the folder and not one for each level. The size is
    // asserted first because front() needs an element.
    ASSERT_EQ(result.Faults.size(), 1u);
    EXPECT_EQ(result.Faults.front(), "/nonexistent/levels: not a folder");
}

}  // namespace
