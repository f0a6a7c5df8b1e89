// The desktop plug-in's analytics stay whole lines on a full disk: a line that does not fit is left out
// with a log line, and the next one that fits follows the last whole one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/bridge/Bridge.h"
#include "engine/core/Log.h"
#include "game/services/DesktopNativeManager.h"
#include "tests/bridge/BridgeFixture.h"

namespace {

using bridge_support::TinyDisk;

using LineFileTest = bridge_support::BridgeTest;

TEST_F(LineFileTest, TheDesktopPluginsEventsSurviveAFullDisk) {
    auto manager = game::DesktopNativeManager::Install(eng::Bridge::Of(GetWorld()).Registry(), Platform());
    eng::JavaObject plugin = eng::Bridge::Of(GetWorld()).New(game::native_manager::CLASS_NAME);
    plugin.Call(game::native_manager::REPORT_EVENT, "CLEAR_LEVEL_0");
    manager->SetAnalyticsWrite(TinyDisk{10});
    eng::LogCapture log;
    plugin.Call(game::native_manager::REPORT_EVENT, "CLEAR_LEVEL_1");
    EXPECT_TRUE(log.Contains("CLEAR_LEVEL_1' not written"));
    manager->SetAnalyticsWrite({});  // room again
    plugin.Call(game::native_manager::REPORT_EVENT, "CLEAR_LEVEL_2");

    std::ifstream in(manager->AnalyticsPath());
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line)["event"]);
    EXPECT_EQ(events, (std::vector<std::string>{"CLEAR_LEVEL_0", "CLEAR_LEVEL_2"}));
}

}  // namespace
