/*
 * Pins down the level file format from both sides: WriteLevel must produce exact text, and
 * ParseLevel must read it back or refuse it with an exact message. The parser answers for the
 * JSON, the three fields, their equal lengths and the kind of each number, and leaves it to the
 * board whether a type or side means anything. Refusals are a table of cases run through one
 * parameterised test, so a new fault needs just a new row.
 */
#include "game/board/model/LevelDataObject.h"

#include <gtest/gtest.h>

namespace {

using game::ParseLevel;
using game::WriteLevel;

TEST(LevelDataObject, WritesTheFileFormatWithMinimalNumbers) {
    game::LevelDataObject level;
    // Whole numbers lose their fraction, 5.5 keeps it, and the negative zero must come out as 0
    // rather than -0, so that equal levels give equal text.
    level.Position = {{5.5f, 0.0f, 3.0f}, {7.0f, -0.0f, 1.0f}};
    level.Type = {0, 5};
    level.Side = {0, 0};
    EXPECT_EQ(WriteLevel(level),
              "{\"Position\": [[5.5, 0, 3], [7, 0, 1]], \"Type\": [0, 5], \"Side\": [0, 0]}\n");
}

// Text to level to the same text again. This holds only for text already in the writer's own form,
// with its spacing, field order and final line end.
TEST(LevelDataObject, ReadsBackWhatItWrites) {
    const std::string text =
        "{\"Position\": [[5.5, 0, 3], [9.5, 0, 3], [10, 0, 1.5]], \"Type\": [0, 1, 6], \"Side\": [0, 1, "
        "1]}\n";
    const game::LevelParseResult parsed = ParseLevel(text);
    ASSERT_TRUE(parsed.Ok()) << parsed.Error;
    EXPECT_EQ(parsed.Level->EntryCount(), 3u);
    EXPECT_EQ(parsed.Level->Position[2].z, 1.5f);
    EXPECT_EQ(parsed.Level->Side[1], 1);
    EXPECT_EQ(WriteLevel(*parsed.Level), text);
}

// The fields also come in another order here and with an unknown one among them: the parser finds
// them by name and passes over the extra.
TEST(LevelDataObject, AcceptsAnyIntegerTypeAndSideLeavingTheirMeaningToTheBoard) {
    const game::LevelParseResult parsed = ParseLevel(
        R"({"Side": [2, -1], "Type": [9, 0], "Position": [[1, 0, 1], [5.5, 0, 3]], "Extra": true})");
    ASSERT_TRUE(parsed.Ok()) << parsed.Error;
    EXPECT_EQ(parsed.Level->Type[0], 9);
    EXPECT_EQ(parsed.Level->Side[1], -1);
}

// Name becomes part of the test's name, so it must be unique and made of letters and digits. Error
// is the whole message, not a part of it.
struct BadLevelCase {
    const char* Name;
    const char* Text;
    const char* Error;
};

// Test listings show the case name rather than its bytes.
void PrintTo(const BadLevelCase& c, std::ostream* os) {
    *os << c.Name;
}

class BadLevelTexts : public testing::TestWithParam<BadLevelCase> {};

TEST_P(BadLevelTexts, AreRefusedWithTheFaultNamed) {
    const game::LevelParseResult parsed = ParseLevel(GetParam().Text);
    EXPECT_FALSE(parsed.Ok());
    EXPECT_EQ(parsed.Error, GetParam().Error);
}

// The numbers sit just past what the fields can hold: 1e300 is valid JSON but too large for a
// float, and 99999999999 is whole but beyond a 32-bit int. The deeply nested text also has arrays
// of unequal length, so the nesting must be reported first.
INSTANTIATE_TEST_SUITE_P(
    LevelDataObject, BadLevelTexts,
    testing::Values(
        BadLevelCase{"Empty", "", "not valid JSON"},
        BadLevelCase{"Truncated", R"({"Position": [[5.5, 0, 3]], "Type": [0)", "not valid JSON"},
        BadLevelCase{"TopLevelArray", "[1, 2]", "the top level is not an object"},
        BadLevelCase{"MissingSide", R"({"Position": [], "Type": []})", "missing field \"Side\""},
        BadLevelCase{"TypeNotArray", R"({"Position": [], "Type": 3, "Side": []})",
                     "field \"Type\" is not an array"},
        BadLevelCase{"UnequalArrays",
                     R"({"Position": [[5.5, 0, 3], [7, 0, 1]], "Type": [0], "Side": [0, 0]})",
                     "unequal arrays: Position has 2, Type has 1, Side has 2 entries"},
        BadLevelCase{"ShortPosition", R"({"Position": [[5.5, 0]], "Type": [0], "Side": [0]})",
                     "entry 0: Position is not a list of three numbers"},
        BadLevelCase{"TextInPosition", R"({"Position": [[5.5, "0", 3]], "Type": [0], "Side": [0]})",
                     "entry 0: Position is not a list of three finite numbers"},
        BadLevelCase{"HugeCoordinate", R"({"Position": [[1e300, 0, 3]], "Type": [0], "Side": [0]})",
                     "entry 0: Position is not a list of three finite numbers"},
        BadLevelCase{"FractionalType", R"({"Position": [[5.5, 0, 3]], "Type": [1.5], "Side": [0]})",
                     "entry 0: Type is not an integer"},
        BadLevelCase{"TypeOutOfIntRange",
                     R"({"Position": [[5.5, 0, 3]], "Type": [99999999999], "Side": [0]})",
                     "entry 0: Type is not an integer"},
        BadLevelCase{"SideAsText", R"({"Position": [[5.5, 0, 3]], "Type": [0], "Side": ["left"]})",
                     "entry 0: Side is not an integer"},
        BadLevelCase{"DeepNesting", "{\"Position\": [[[[[[[[[[[[1]]]]]]]]]]]], \"Type\": [], \"Side\": []}",
                     "nesting deeper than 8 levels"}),
    [](const testing::TestParamInfo<BadLevelCase>& param) { return param.param.Name; });

}  // namespace
