// The shape rules a level must pass before it is built: the same for the game's loader and the checker.

#include "game/board/model/LevelRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the inside of each array, without the outer brackets, so a test can append an entry to
// PETS with a leading comma.
std::string Level(const std::string& positions, const std::string& types, const std::string& sides) {
    return "{\"Position\": [" + positions + "], \"Type\": [" + types + "], \"Side\": [" + sides + "]}";
}

// A sound pair of pets, each alone on its board.
const std::string PETS = "[4.5, 0, 3], [8.5, 0, 3]";

// Puts every entry on one cell of the left board as type 6, so the level has no pet and overlaps
// itself; it is meant for the entry count alone. An entry takes about 17 characters, so 2000 of
// them make some 34000 bytes, below the 65536 limit, and the count is what gets refused.
std::string ManyEntries(int count) {
    std::string positions, types, sides;
    for (int i = 0; i < count; ++i) {
        positions += std::string(i ? ", " : "") + "[6, 0, 1]";
        types += std::string(i ? ", " : "") + "6";
        sides += std::string(i ? ", " : "") + "0";
    }
    return Level(positions, types, sides);
}

struct BadLevel {
    const char* Name;
    std::string Text;
    const char* Rule;  // a part of the reported fault
};

// GoogleTest finds this overload through the argument's type and uses it when it prints a
// parameter.
void PrintTo(const BadLevel& c, std::ostream* os) {
    *os << c.Name;
}

class BadLevels : public testing::TestWithParam<BadLevel> {};

// Looks for the rule's words anywhere in the message, so the text around them may change without
// breaking a case.
TEST_P(BadLevels, AreRefusedNamingTheRuleTheyBreak) {
    game::LevelReadResult read = game::ReadCheckedLevel(GetParam().Text);
    EXPECT_FALSE(read.Ok());
    EXPECT_NE(read.Error.find(GetParam().Rule), std::string::npos) << read.Error;
}

// In Overlap the bar at x 6.5 covers x 6 and 7 in row 1, and the column at x 7 covers rows 1 and
// 2, so they share one cell. A two-cell bar has its centre between cells, which is why x 6 is off
// the grid. The padding of the oversized file is 71680 spaces, which leave the JSON valid, so its
// size is the sole fault.
INSTANTIATE_TEST_SUITE_P(
    LevelRules, BadLevels,
    testing::Values(
        BadLevel{"EmptyArrays", Level("", "", ""), "left board: no pet (Player_L) in its exit row"},
        BadLevel{"OnePetOnly", Level("[4.5, 0, 3]", "0", "0"), "right board: no pet (Player_R)"},
        BadLevel{"TwoPetsOnOneBoard", Level(PETS + ", [7.5, 0, 3]", "0, 1, 0", "0, 1, 0"), "2 pets"},
        BadLevel{"PetOffItsExitRow", Level("[4.5, 0, 2], [8.5, 0, 3]", "0, 1", "0, 1"),
                 "not in the exit row"},
        BadLevel{"Overlap", Level(PETS + ", [6.5, 0, 1], [7, 0, 1.5]", "0, 1, 3, 2", "0, 1, 0, 0"),
                 "overlaps"},
        BadLevel{"OffTheBoard", Level(PETS + ", [9.5, 0, 1]", "0, 1, 3", "0, 1, 0"), "outside the board"},
        BadLevel{"OffTheGrid", Level(PETS + ", [6, 0, 1]", "0, 1, 3", "0, 1, 0"), "off the grid"},
        BadLevel{"HugeCoordinates", Level(PETS + ", [1e30, 0, 1e30]", "0, 1, 6", "0, 1, 0"), "off the grid"},
        BadLevel{"RaisedOffTheBoard", Level("[4.5, 2, 3], [8.5, 0, 3]", "0, 1", "0, 1"), "y is 2"},
        BadLevel{"UnknownType", Level(PETS + ", [6, 0, 1]", "0, 1, 9", "0, 1, 0"), "entry 2: unknown type 9"},
        BadLevel{"TooManyEntries", ManyEntries(2000), "2000 entries, more than the 72"},
        BadLevel{"TooLargeAFile", Level(PETS, "0, 1", "0, 1") + std::string(70 * 1024, ' '),
                 "more than the 65536"},
        BadLevel{"NotJson", "{\"Position\": [", "not valid JSON"}),
    [](const testing::TestParamInfo<BadLevel>& param) { return param.param.Name; });

// The added column stands in rows 3 and 4, across the left pet's way out, and the level still
// passes: the shape rules do not ask whether a board can be solved.
TEST(LevelRules, ASoundLevelPassesWithBothBoardsBuilt) {
    game::LevelReadResult read = game::ReadCheckedLevel(Level(PETS + ", [8, 0, 3.5]", "0, 1, 2", "0, 1, 0"));
    ASSERT_TRUE(read.Ok()) << read.Error;
    game::LevelShape shape = game::CheckLevelShape(*read.Level);
    EXPECT_TRUE(shape.Ok());
    ASSERT_TRUE(shape.Left && shape.Right);
    EXPECT_EQ(shape.Left->Pieces().size(), 2u);
    EXPECT_EQ(shape.Right->Pieces().size(), 1u);
}

TEST(LevelRules, ABoardFullToTheLastCellIsStillWithinTheEntryCap) {
    // Two boards of 6 by 6 cells, with a one-cell piece on each, make 72 entries.
    EXPECT_EQ(game::MAX_LEVEL_ENTRIES, 72u);
    game::LevelParseResult parsed = game::ParseLevel(ManyEntries(72));
    ASSERT_TRUE(parsed.Ok());
    // Refused for its overlaps, not for its count.
    game::LevelShape shape = game::CheckLevelShape(*parsed.Level);
    ASSERT_FALSE(shape.Ok());
    EXPECT_EQ(shape.Faults.front().find("entries"), std::string::npos) << shape.Faults.front();
}

}  // namespace
