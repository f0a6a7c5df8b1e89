// Crash safety of the file store: a writer killed at random moments never leaves a file that
// fails to load or has lost a write it finished.

#include <gtest/gtest.h>

#include "tests/prefs/KillLoop.h"
#include "tests/prefs/TempFolder.h"

namespace {

TEST(PrefsDurabilityTest, EveryKillLeavesTheLastFinishedWriteLoadable) {
    static constexpr int KILLS = 250;
    static constexpr std::uint32_t SEED = 0x5eed2024;
    // A flush takes about a millisecond here, so this spreads kills over start-up and several writes.
    static constexpr std::chrono::microseconds MAX_DELAY{6000};

    prefs_support::TempFolder temp;
    prefs_support::KillLoopReport report = prefs_support::RunKillLoop(temp.Path(), KILLS, SEED, MAX_DELAY);

    EXPECT_TRUE(report.Failures.empty()) << ::testing::PrintToString(report.Failures);
    EXPECT_EQ(report.Kills, KILLS);
    EXPECT_EQ(report.LoadsOk, KILLS);
    EXPECT_GT(report.KillsAfterWrites, KILLS / 2) << "most kills must land among the writes";
    EXPECT_GE(report.FinalCounter, report.WritesReported);
    RecordProperty("WritesReported", report.WritesReported);
}

}  // namespace
