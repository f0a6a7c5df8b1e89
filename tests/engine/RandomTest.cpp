// Seeded random numbers: repeatable sequences and the bounds of each range.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Random.h"

namespace engine_support {
namespace {

// Seeds the shared generator, then mixes all three kinds of draw, 60 values in total, so a repeat
// has to match across calls of different types. Whole numbers below 1000 convert to float exactly.
std::vector<float> Draw(uint32_t seed) {
    eng::Random::Seed(seed);
    std::vector<float> values;
    for (int i = 0; i < 20; ++i) {
        values.push_back(eng::Random::Value());
        values.push_back(static_cast<float>(eng::Random::Range(0, 1000)));
        values.push_back(eng::Random::Range(0.2f, 0.4f));
    }
    return values;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    std::vector<float> first = Draw(320);
    std::vector<float> again = Draw(320);
    std::vector<float> other = Draw(321);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST(RandomTest, IntRangeExcludesItsTop) {
    eng::Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = eng::Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // Five possible values over 2000 draws give about 400 each, and the fixed seed makes the
    // outcome repeatable.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomTest, FloatRangeStaysWithinItsBounds) {
    eng::Random::Seed(8);
    // Starts the wrong way round, outside the range on both sides, so the first draw replaces
    // both.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 5000; ++i) {
        float v = eng::Random::Range(0.25f, 0.5f);
        ASSERT_GE(v, 0.25f);
        ASSERT_LE(v, 0.5f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        float u = eng::Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // Spread over the whole range, not stuck at one end.
    EXPECT_LT(lowest, 0.26f);
    // The outer 0.01 is 4% of the range, so about 200 of the 5000 draws should fall there.
    EXPECT_GT(highest, 0.49f);
}

TEST(RandomTest, EmptyRangesGiveTheirMinimum) {
    EXPECT_EQ(eng::Random::Range(5, 5), 5);
    // A reversed range returns its first argument, even though that is the larger one.
    EXPECT_EQ(eng::Random::Range(5, 2), 5);
    EXPECT_EQ(eng::Random::Range(1.5f, 1.5f), 1.5f);
    EXPECT_EQ(eng::Random::Range(1.5f, -1.0f), 1.5f);
}

}  // namespace
}  // namespace engine_support
