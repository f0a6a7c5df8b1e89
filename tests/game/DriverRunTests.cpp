// The driver run one command at a time (as the browser's page steps it) ends as the whole run does.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/Driver.h"

namespace {

struct StepCase {
    const char* Name;
    const char* Script;
    int Status;
    int Steps;  // commands run before the run is over
    const char* Printed;
};

TEST(DriverRun, OneCommandAtATimeEndsAsTheWholeRun) {
    const StepCase cases[] = {
        {"passes", "start\nuntil-play\nexpect stage == 0\n", 0, 3, ""},
        {"a failed expectation stops it", "start\nuntil-play\nexpect stage == 4\nexpect stage == 0\n", 1, 3,
         "expected stage"},
        {"a bad line runs nothing", "start\njump around\n", 2, 0, "line 2: unknown command 'jump'"},
        {"no commands", "# nothing\n", 0, 0, ""},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::istringstream in(c.Script);
        std::ostringstream out, err;
        game::DriverRun run(in, out, err, {});
        int steps = 0;
        while (run.Step()) ++steps;
        // A command that ends the run counts as run, too.
        if (c.Status == 1) ++steps;
        EXPECT_EQ(run.Status(), c.Status);
        EXPECT_EQ(steps, c.Steps);
        EXPECT_FALSE(run.Step()) << "an ended run stays ended";
        EXPECT_NE(err.str().find(c.Printed), std::string::npos) << err.str();

        std::istringstream again(c.Script);
        std::ostringstream out2, err2;
        EXPECT_EQ(game::RunDriver(again, out2, err2, {}), c.Status) << "the same as the whole run";
    }
}

}  // namespace
