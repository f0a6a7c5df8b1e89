// Feeds arbitrary lines to the scripted driver's parser and the state look-up; neither may crash.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/DriverScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    nlohmann::json state = {{"prefs", {{"COIN", 1}}}, {"blocks", {{{"pos", {1.0, 2.0, 3.0}}}}}};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        game::DriverParseResult parsed = game::ParseDriverLine(line, number);
        if (parsed.Command && parsed.Command->Type == game::DriverCommand::Kind::Expect) {
            nlohmann::json actual = game::LookUp(state, parsed.Command->Key);
            (void)game::Compare(actual, parsed.Command->Text, parsed.Command->Value);
        }
    }
    return 0;
}
