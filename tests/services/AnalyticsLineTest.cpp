// The desktop plug-in's analytics stay whole lines on a full disk: a line that does not fit is left out
// with a log line, and the next one that fits follows the last whole one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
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

TEST_F(LineFileTest, TheDesktopPluginsEventsStayWithinTheirBoundKeepingTheNewest) {
    auto manager = game::DesktopNativeManager::Install(eng::Bridge::Of(GetWorld()).Registry(), Platform());
    eng::JavaObject plugin = eng::Bridge::Of(GetWorld()).New(game::native_manager::CLASS_NAME);
    // Events until the file has rolled over twice (it shrinks each time).
    const std::size_t bound = game::DesktopNativeManager::ANALYTICS_MAX_BYTES;
    int sent = 0, rollovers = 0;
    for (std::uintmax_t last = 0; rollovers < 2; ++sent) {
        plugin.Call(game::native_manager::REPORT_EVENT, "EVENT_" + std::to_string(sent));
        std::uintmax_t size = std::filesystem::file_size(manager->AnalyticsPath());
        if (size < last) ++rollovers;
        last = size;
        ASSERT_LT(sent, 100000) << "the file never rolled over";
    }
    const std::filesystem::path older = eng::OlderPart(manager->AnalyticsPath());
    EXPECT_LE(std::filesystem::file_size(manager->AnalyticsPath()), bound);
    EXPECT_LE(std::filesystem::file_size(older), bound);
    EXPECT_GT(std::filesystem::file_size(older), bound - 100) << "the older part was full when it moved";
    // The two parts hold the newest events, whole and in order, the older part first.
    std::vector<std::string> events;
    for (const auto& path : {older, manager->AnalyticsPath()}) {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line)["event"]);
    }
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "EVENT_" + std::to_string(sent - 1));
    const int first = std::stoi(events.front().substr(6));
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i], "EVENT_" + std::to_string(first + int(i)));
}

}  // namespace
