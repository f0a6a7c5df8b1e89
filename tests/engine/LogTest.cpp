// The log's capture for tests: what it collects, and from where.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "engine/core/Log.h"

namespace engine_support {
namespace {

using ::testing::ElementsAre;

// Keeps busy tests from flooding the test output.
class QuietLog {
public:
    QuietLog() { eng::Log::SetEcho(false); }
    // Turns echo back on even when a failed assertion leaves the test early, so later tests print
    // as usual.
    ~QuietLog() { eng::Log::SetEcho(true); }
};

TEST(LogCaptureTest, CollectsLinesWithTheirLevels) {
    eng::LogCapture log;
    eng::Log::Info("Level 3 loaded");
    eng::Log::Error("Data/Level_9.json: missing \"Type\"");
    eng::Log::Write(eng::LogLevel::Info, "Level 4 loaded");
    // Asserted rather than expected, because the next checks index into the lines.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[1].Level, eng::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].Level, eng::LogLevel::Info);
    EXPECT_THAT(log.Texts(),
                ElementsAre("Level 3 loaded", "Data/Level_9.json: missing \"Type\"", "Level 4 loaded"));
    EXPECT_TRUE(log.Contains("Level_9"));
    EXPECT_FALSE(log.Contains("Level_10"));
    // Matching is by substring: two of the three lines hold "loaded", the error line does not.
    EXPECT_EQ(log.Count("loaded"), 2u);
    log.Clear();
    EXPECT_TRUE(log.Lines().empty());
}

TEST(LogCaptureTest, SeesOnlyWhatIsWrittenWhileItLives) {
    eng::Log::Info("before");
    eng::LogCapture outer;
    // The optional lets the inner capture end before the outer one, which must go on collecting
    // undisturbed.
    std::optional<eng::LogCapture> inner;
    inner.emplace();
    eng::Log::Info("both");
    inner.reset();
    eng::Log::Info("outer only");
    EXPECT_THAT(outer.Texts(), ElementsAre("both", "outer only"));
}

TEST(LogCaptureTest, CollectsLinesFromOtherThreads) {
    QuietLog quiet;
    eng::LogCapture log;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([] {
            for (int i = 0; i < 100; ++i) eng::Log::Info("worker line");
        });
    // Joining first makes the count final: 4 threads times 100 lines is 400, and a line lost to a
    // race would lower it.
    for (auto& w : writers) w.join();
    EXPECT_EQ(log.Count("worker line"), 400u);
}

TEST(LogCaptureTest, CaptureMayEndWhileAnotherThreadWrites) {
    QuietLog quiet;
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (!stop) eng::Log::Info("busy");
    });
    // There is nothing to expect here: the test passes if 200 captures can start and end under a
    // busy writer without a crash or a hang.
    for (int i = 0; i < 200; ++i) {
        eng::LogCapture log;
        std::this_thread::yield();
    }
    // Must come before the join, or the writer's loop would never end.
    stop = true;
    writer.join();
}

TEST(LogTest, SinksGetLinesUntilRemoved) {
    std::vector<std::string> seen;
    int handle = eng::Log::AddSink([&](const eng::LogLine& line) { seen.push_back(line.Text); });
    eng::Log::Error("one");
    eng::Log::RemoveSink(handle);
    eng::Log::Error("two");
    // Removing a handle that is already gone must do no harm.
    eng::Log::RemoveSink(handle);
    EXPECT_THAT(seen, ElementsAre("one"));
}

}  // namespace
}  // namespace engine_support
