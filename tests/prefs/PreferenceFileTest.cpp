// The preference file format: what the parser takes, what it refuses, and that it never throws.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceFile.h"

namespace {

using eng::FormatPreferenceFile;
using eng::ParsePreferenceFile;
using eng::PreferenceValues;

// Three tables of byte strings each drive a parameterised test: input that loads whole, input
// refused with an error text, and input that loads except for one entry. Results are compared as
// JSON values, so key order and spacing in the tables do not matter. The closing tests run the
// formatter and the parser against each other, first on chosen values and then on randomly damaged
// copies of a formatted file.
struct AcceptedCase {
    const char* Name;
    std::string Bytes;
    const char* Expected;  // the values as JSON
};
// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside the
// struct. With it a failure names the case instead of dumping its bytes.
void PrintTo(const AcceptedCase& c, std::ostream* out) {
    *out << c.Name;
}

class AcceptedFileTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedFileTest, ParsesToTheValues) {
    std::string error;
    auto values = ParsePreferenceFile(GetParam().Bytes, &error);
    ASSERT_TRUE(values.has_value()) << error;
    EXPECT_EQ(values->ToJson(), nlohmann::json::parse(GetParam().Expected));
}

// A later duplicate replaces the kind as well as the value: COIN is first the integer 1 and ends
// as the text "two". The lambda turns Name into part of the test's name, so names must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    PreferenceFile, AcceptedFileTest,
    ::testing::Values(
        AcceptedCase{"EmptyObject", "{}", "{}"},
        AcceptedCase{"Spaced", " \n\t{ \"COIN\" : 150 }\n\n", R"({"COIN": 150})"},
        AcceptedCase{"IntsAndStrings", R"({"COIN": 150, "DAILY_REWARD": "-8584975396854775808"})",
                     R"({"COIN": 150, "DAILY_REWARD": "-8584975396854775808"})"},
        AcceptedCase{"IntRangeEnds", R"({"A": -2147483648, "B": 2147483647})",
                     R"({"A": -2147483648, "B": 2147483647})"},
        AcceptedCase{"LaterDuplicateWins", R"({"COIN": 1, "COIN": "two"})", R"({"COIN": "two"})"},
        AcceptedCase{"EscapedText", R"({"T": "a\"b\\c\n\u00fc\ud83d\ude00"})",
                     R"({"T": "a\"b\\c\n\u00fc\ud83d\ude00"})"},
        AcceptedCase{"ByteOrderMark", "\xef\xbb\xbf{\"COIN\": 3}", R"({"COIN": 3})"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

struct RejectedCase {
    const char* Name;
    // Has to carry its own length, because some cases hold zero bytes: the 32 zeros of one case
    // would look like an empty string through a plain char pointer.
    std::string Bytes;
    const char* ErrorFragment;
};
void PrintTo(const RejectedCase& c, std::ostream* out) {
    *out << c.Name;
}

class RejectedFileTest : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedFileTest, RefusesTheWholeFileWithAReason) {
    std::string error;
    EXPECT_FALSE(ParsePreferenceFile(GetParam().Bytes, &error).has_value());
    // Only a fragment is matched, so the parser may add a position or other detail around it.
    EXPECT_NE(error.find(GetParam().ErrorFragment), std::string::npos) << error;
}

// ZeroThenGarbage passes its length of 13: 11 bytes of valid JSON, the zero and the x. Without the
// length the string would end at the zero and be a good file. DeepNestingInValue opens 100000
// arrays and closes none, so the parser must report an error without running out of stack on the
// way there.
INSTANTIATE_TEST_SUITE_P(
    PreferenceFile, RejectedFileTest,
    ::testing::Values(RejectedCase{"Empty", "", "not valid JSON"},
                      RejectedCase{"Truncated", R"({"COIN": 15)", "not valid JSON"},
                      RejectedCase{"Zeros", std::string(32, '\0'), "not valid JSON"},
                      RejectedCase{"TrailingGarbage", R"({"COIN": 1} x)", "not valid JSON"},
                      RejectedCase{"ZeroThenGarbage", std::string("{\"COIN\": 1}\0x", 13), "a zero byte"},
                      RejectedCase{"TwoObjects", R"({}{})", "not valid JSON"},
                      RejectedCase{"Comment", "{/* x */}", "not valid JSON"},
                      RejectedCase{"InvalidUtf8", "{\"T\": \"\xff\"}", "not valid JSON"},
                      RejectedCase{"TopLevelArray", "[1, 2]", "an array instead of an object"},
                      RejectedCase{"TopLevelNumber", "150", "a single value instead of an object"},
                      RejectedCase{"TopLevelNull", "null", "null instead of an object"},
                      RejectedCase{"DeepNestingInValue", "{\"A\": " + std::string(100000, '['),
                                   "not valid JSON"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// A value of another kind is left out alone: the other keys load, and the reader says which key
// it left out and what it held.
struct IgnoredCase {
    const char* Name;
    std::string Bytes;
    const char* Expected;  // the values kept, as JSON
    // Compared with the reported key in full, unlike HeldFragment, which only has to occur in the
    // description.
    const char* IgnoredKey;
    const char* HeldFragment;
};
void PrintTo(const IgnoredCase& c, std::ostream* out) {
    *out << c.Name;
}

class IgnoredValueTest : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(IgnoredValueTest, LeavesOutThatValueAndKeepsTheRest) {
    const IgnoredCase& c = GetParam();
    std::string error;
    std::vector<eng::IgnoredPreference> ignored;
    auto values = ParsePreferenceFile(c.Bytes, &error, &ignored);
    ASSERT_TRUE(values.has_value()) << error;
    EXPECT_EQ(values->ToJson(), nlohmann::json::parse(c.Expected));
    // Stops the test here on a wrong count, since the next lines index the first entry.
    ASSERT_EQ(ignored.size(), 1u);
    EXPECT_EQ(ignored[0].Key, c.IgnoredKey);
    EXPECT_NE(ignored[0].Held.find(c.HeldFragment), std::string::npos) << ignored[0].Held;
}

// One byte over the limit, so it is too long as a key or as a text whatever the other half adds.
// KeyOverTheCap keeps a bare pointer into this string, so it must stay unchanged and outlive the
// tests.
const std::string LONG_TEXT(eng::MAX_PREFERENCE_ENTRY_BYTES + 1, 'x');

// The way a number is written counts: 5.0 is left out although its value is whole. 2147483648
// still parses as a wider integer and is reported as out of range, while 99999999999999999999
// exceeds 64 bits, becomes a floating-point number and gets the other message. In the nested cases
// a good key follows the bad value, which shows that reading resumes at the right depth.
INSTANTIATE_TEST_SUITE_P(
    PreferenceFile, IgnoredValueTest,
    ::testing::Values(
        IgnoredCase{"Fraction", R"({"COIN": 1.5, "MUSIC": 1})", R"({"MUSIC": 1})", "COIN",
                    "not a 32-bit integer"},
        IgnoredCase{"WholeFraction", R"({"MUSIC": 1, "COIN": 5.0})", R"({"MUSIC": 1})", "COIN",
                    "not a 32-bit integer"},
        IgnoredCase{"Exponent", R"({"COIN": 1e300, "T": "x"})", R"({"T": "x"})", "COIN",
                    "not a 32-bit integer"},
        IgnoredCase{"Boolean", R"({"MUSIC": true, "COIN": 3})", R"({"COIN": 3})", "MUSIC", "a boolean"},
        IgnoredCase{"Null", R"({"COIN": 3, "MUSIC": null})", R"({"COIN": 3})", "MUSIC", "null"},
        IgnoredCase{"NestedObject", R"({"COIN": {"A": [1, {"B": 2}]}, "MUSIC": 1})", R"({"MUSIC": 1})",
                    "COIN", "an object"},
        IgnoredCase{"ArrayValue", R"({"COIN": [1, [2], {"C": 3}], "MUSIC": 1})", R"({"MUSIC": 1})", "COIN",
                    "an array"},
        IgnoredCase{"AboveIntRange", R"({"COIN": 2147483648, "MUSIC": 1})", R"({"MUSIC": 1})", "COIN",
                    "outside the 32-bit range"},
        IgnoredCase{"BelowIntRange", R"({"COIN": -2147483649, "MUSIC": 1})", R"({"MUSIC": 1})", "COIN",
                    "outside the 32-bit range"},
        IgnoredCase{"Huge", R"({"COIN": 99999999999999999999, "MUSIC": 1})", R"({"MUSIC": 1})", "COIN",
                    "not a 32-bit integer"},
        IgnoredCase{"DeepValue", "{\"A\": " + std::string(5000, '[') + std::string(5000, ']') + ", \"B\": 2}",
                    R"({"B": 2})", "A", "an array"},
        IgnoredCase{"TextOverTheCap", "{\"BIG\": \"" + LONG_TEXT + "\", \"COIN\": 7}", R"({"COIN": 7})",
                    "BIG", "over the limit"},
        IgnoredCase{"KeyOverTheCap", "{\"" + LONG_TEXT + "\": 1, \"COIN\": 7}", R"({"COIN": 7})",
                    LONG_TEXT.c_str(), "over the limit"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST(PreferenceFileTest, KeepsAnEntryJustUnderTheCapAndUnknownKeys) {
    // The three bytes of KEY and this text add up to one byte less than the limit.
    const std::string text(eng::MAX_PREFERENCE_ENTRY_BYTES - 4, 'y');
    std::vector<eng::IgnoredPreference> ignored;
    auto values =
        ParsePreferenceFile("{\"KEY\": \"" + text + "\", \"FROM_A_LATER_VERSION\": 3}", nullptr, &ignored);
    ASSERT_TRUE(values.has_value());
    EXPECT_TRUE(ignored.empty());
    EXPECT_EQ(values->GetString("KEY", ""), text);
    EXPECT_EQ(values->GetInt("FROM_A_LATER_VERSION", 0), 3);
}

TEST(PreferenceFileTest, FormatsOneFlatObjectThatParsesBack) {
    PreferenceValues values;
    values.SetInt("COIN", 150);
    values.SetString("DAILY_REWARD", "-8584975396854775808");
    // The length of 10 keeps the zero and what follows it. JSON allows no raw zero inside a text,
    // so this survives the round trip only if the formatter escapes it.
    values.SetString("ODD \"key\"\n", std::string("nul\0inside", 10));
    std::string text = FormatPreferenceFile(values);
    // Read with the JSON library directly, so that matching mistakes in the formatter and the
    // parser cannot hide each other.
    EXPECT_EQ(nlohmann::json::parse(text)["COIN"], 150);
    auto parsed = ParsePreferenceFile(text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, values);
}

// Bit flips, cuts and inserted bytes over a real file: every result is either refused or a set of
// values that formats and parses back unchanged.
TEST(PreferenceFileTest, MutatedFilesNeverThrowAndRoundTripWhenAccepted) {
    PreferenceValues values;
    values.SetInt("COIN", 150);
    values.SetInt("SKIN_STATUS_3", 1);
    values.SetString("DAILY_REWARD", "-8584975396854775808");
    const std::string good = FormatPreferenceFile(values);
    // The seed is fixed and the standard defines this generator's sequence, so a reported mutation
    // number can be reproduced.
    std::mt19937 random(20240501);
    int accepted = 0;
    for (int i = 0; i < 5000; ++i) {
        std::string bytes = good;
        int edits = 1 + static_cast<int>(random() % 4);
        // Earlier cuts may have removed everything, and the modulo below would then divide by
        // zero.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            size_t at = random() % bytes.size();
            switch (random() % 3) {
                case 0:
                    bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
                    break;
                case 1:
                    // The erase stops at the end of the string, so a cut of 8 bytes that starts 2
                    // before the end removes 2.
                    bytes.erase(at, 1 + random() % 8);
                    break;
                default:
                    bytes.insert(at, 1, static_cast<char>(random()));
                    break;
            }
        }
        std::optional<PreferenceValues> parsed;
        ASSERT_NO_THROW(parsed = ParsePreferenceFile(bytes)) << "mutation " << i;
        if (!parsed) continue;
        ++accepted;
        auto again = ParsePreferenceFile(FormatPreferenceFile(*parsed));
        ASSERT_TRUE(again.has_value()) << "mutation " << i;
        // Compares values, not bytes: an accepted mutation may have spacing that the formatter
        // does not reproduce.
        EXPECT_EQ(*again, *parsed) << "mutation " << i;
    }
    // If every mutation were refused, the round trip above would never run and the loop would
    // prove nothing.
    EXPECT_GT(accepted, 0) << "some mutations (inside texts, say) still parse";
}

}  // namespace
