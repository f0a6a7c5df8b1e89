// The scripted driver run on the real game: what a script may do, and how a run that cannot go on
// stops.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Driver.h"

namespace game {
namespace {

struct DriverRun {
    int Status = 0;
    std::string Out;
    std::string Err;
};

DriverRun Drive(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    DriverRun run;
    run.Status = RunDriver(in, out, err, DriverOptions{});
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

struct ClickCase {
    const char* Name;
    const char* Script;
    const char* Error;  // the start of the error line
};

class ClickNoPlayerCould : public testing::TestWithParam<ClickCase> {};

// A click that no finger could make stops the run with its line and why, instead of pressing a
// button that is not there for the player or passing while nothing happened.
TEST_P(ClickNoPlayerCould, FailsWithTheLineAndStatusTwo) {
    const ClickCase& c = GetParam();
    DriverRun run = Drive(c.Script);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err.rfind(c.Error, 0), 0u) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Driver, ClickNoPlayerCould,
    testing::Values(
        // The title's skip button waits beside the 540-wide screen until play begins.
        ClickCase{"OffScreen", "start\nuntil-play\n# skip\nclick SkipButton\n",
                  "line 4: SkipButton: is off the screen: its centre ("},
        // On the first frame the skin button is still sliding in from the left edge.
        ClickCase{"NotInYet", "start\nclick SkinButton\n", "line 2: SkinButton: is off the screen"},
        ClickCase{"Hidden", "start\nuntil-play\nclick NextButton\n", "line 3: NextButton: is not shown"},
        ClickCase{"Disabled",
                  "clock 2027-01-01T10:00:00+02:00\nstart\nuntil-play\npause\nadvance-clock 37\nresume\n"
                  "click ClaimButton\nclick ClaimButton\n",
                  "line 8: ClaimButton: is disabled"},
        ClickCase{"UnderTheExitDialog", "start\nuntil-play\nkey back\nframes 2\nclick MusicButton\n",
                  "line 5: MusicButton: is covered by Dim at (109, 142)"},
        ClickCase{"Absent", "start\nclick NoSuchButton\n", "line 2: NoSuchButton: not available yet"}),
    [](const testing::TestParamInfo<ClickCase>& param) { return std::string(param.param.Name); });

struct ClockCase {
    const char* Name;
    const char* Script;
    const char* Error;
};

class ClockItCannotHold : public testing::TestWithParam<ClockCase> {};

// The headless clock counts nanoseconds in 64 bits; a date or a jump past that is refused, not wrapped.
TEST_P(ClockItCannotHold, IsRefusedWithTheLineAndStatusTwo) {
    const ClockCase& c = GetParam();
    DriverRun run = Drive(c.Script);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err.rfind(c.Error, 0), 0u) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Driver, ClockItCannotHold,
    testing::Values(ClockCase{"Before1685", "start\nclock 1600-01-01T00:00:00\n",
                              "line 2: the clock holds dates from 1685 to 2254 only: clock 1600"},
                    ClockCase{"After2254", "# far\nclock 2300-06-01T12:00:00+02:00\n",
                              "line 2: the clock holds dates from 1685 to 2254 only"},
                    ClockCase{"AdvancedTwice", "start\nadvance-clock 100000000\nadvance-clock 100000000\n",
                              "line 3: advance-clock would take the clock past what it holds"},
                    ClockCase{"BackPast1685", "clock 1700-01-01T00:00:00\nadvance-clock -100000000\n",
                              "line 2: advance-clock would take the clock past what it holds"}),
    [](const testing::TestParamInfo<ClockCase>& param) { return std::string(param.param.Name); });

TEST(Driver, ClockTakesTheEdgesItCanHold) {
    DriverRun run = Drive("clock 1685-01-01T00:00:00\nclock 2254-12-31T23:59:59-05:00\nstart\nframes 2\n");
    EXPECT_EQ(run.Status, 0) << run.Err;
}

TEST(Driver, UntilClickableWaitsForAButtonToComeIn) {
    DriverRun run =
        Drive("start\nuntil-clickable SkinButton\nclick SkinButton\nexpect screens.skin == true\n");
    EXPECT_EQ(run.Status, 0) << run.Err;
}

TEST(Driver, UntilClickableGivesUpWithTheReasonAndTheState) {
    // The play bar with the hint button comes in only with the first move.
    DriverRun run = Drive("start\nuntil-play\nuntil-clickable HintButton\n");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err.rfind("line 3: HintButton did not become clickable within 10 s: is off the screen", 0),
              0u)
        << run.Err;
    EXPECT_NE(run.Out.find("\"buttons\""), std::string::npos);
}

// Past the last level the game goes on from level 161, then 162: the autoplay follows the game's own
// flow through the clear panel instead of asking for a level number the game does not have.
TEST(Autoplay, GoesOnPastTheLastLevelAsTheGameLoops) {
    std::ostringstream out;
    EXPECT_EQ(RunAutoplay(4, out, DriverOptions{}, 319), 0);
    std::istringstream lines(out.str());
    std::vector<std::string> levels;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.find(", cleared"), std::string::npos) << line;
        levels.push_back(line.substr(0, line.find(':')));
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"level 319", "level 320", "level 161", "level 162"}));
}

}  // namespace
}  // namespace game
