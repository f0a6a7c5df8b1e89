// The preference file format: what the parser takes, what it refuses, and that it never throws.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/prefs/PreferenceFile.h"

namespace {

using eng::FormatPreferenceFile;
using eng::ParsePreferenceFile;
using eng::PreferenceValues;

struct AcceptedCase {
    const char* Name;
    std::string Bytes;
    const char* Expected;  // the values as JSON
};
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
    EXPECT_NE(error.find(GetParam().ErrorFragment), std::string::npos) << error;
}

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
                      RejectedCase{"Fraction", R"({"COIN": 1.5})",
                                   "a number that is not a 32-bit integer under key \"COIN\""},
                      RejectedCase{"Exponent", R"({"COIN": 1e3})", "not a 32-bit integer"},
                      RejectedCase{"Boolean", R"({"MUSIC": true})", "a boolean under key \"MUSIC\""},
                      RejectedCase{"Null", R"({"MUSIC": null})", "null under key"},
                      RejectedCase{"NestedObject", R"({"COIN": {"A": 1}})", "an object under key"},
                      RejectedCase{"ArrayValue", R"({"COIN": [1]})", "an array under key"},
                      RejectedCase{"AboveIntRange", R"({"COIN": 2147483648})", "outside the 32-bit range"},
                      RejectedCase{"BelowIntRange", R"({"COIN": -2147483649})", "outside the 32-bit range"},
                      RejectedCase{"Huge", R"({"COIN": 99999999999999999999})", "not a 32-bit integer"},
                      RejectedCase{"DeepNesting", std::string(100000, '['), "an array instead of an object"},
                      RejectedCase{"DeepNestingInValue", "{\"A\": " + std::string(100000, '['),
                                   "an array under key"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST(PreferenceFileTest, FormatsOneFlatObjectThatParsesBack) {
    PreferenceValues values;
    values.SetInt("COIN", 150);
    values.SetString("DAILY_REWARD", "-8584975396854775808");
    values.SetString("ODD \"key\"\n", std::string("nul\0inside", 10));
    std::string text = FormatPreferenceFile(values);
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
    std::mt19937 random(20240501);
    int accepted = 0;
    for (int i = 0; i < 5000; ++i) {
        std::string bytes = good;
        int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            size_t at = random() % bytes.size();
            switch (random() % 3) {
                case 0:
                    bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
                    break;
                case 1:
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
        EXPECT_EQ(*again, *parsed) << "mutation " << i;
    }
    EXPECT_GT(accepted, 0) << "some mutations (inside texts, say) still parse";
}

}  // namespace
