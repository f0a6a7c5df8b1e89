// Feeds arbitrary lines to the scripted driver: the parser and the state look-up on every line, then
// the parsed commands run on a real headless game (saved data in memory). Waits are cut short so a
// run stays cheap; none of it may crash.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/DriverScript.h"

namespace {
constexpr size_t MAX_COMMANDS = 40;
constexpr long long MAX_FRAMES = 30;
constexpr double MAX_SECONDS = 0.5;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    nlohmann::json state = {{"prefs", {{"COIN", 1}}}, {"blocks", {{{"pos", {1.0, 2.0, 3.0}}}}}};
    std::vector<game::DriverCommand> commands;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        game::DriverParseResult parsed = game::ParseDriverLine(line, number);
        if (!parsed.Command) continue;
        game::DriverCommand c = *parsed.Command;
        if (c.Type == game::DriverCommand::Kind::Expect) {
            nlohmann::json actual = game::LookUp(state, c.Key);
            (void)game::Compare(actual, c.Text, c.Value);
        }
        // The game itself: only the length of the waits is bounded (until-play and until-clickable
        // give up after ten seconds of frames on their own).
        if (c.Type == game::DriverCommand::Kind::Frames) c.Int = std::min(c.Int, MAX_FRAMES);
        if (c.Type == game::DriverCommand::Kind::Seconds) c.X = std::min(c.X, MAX_SECONDS);
        if (commands.size() < MAX_COMMANDS) commands.push_back(c);
    }
    if (commands.empty()) return 0;
    std::ostringstream out, err;
    game::RunDriverCommands(commands, out, err, game::DriverOptions{});
    return 0;
}
