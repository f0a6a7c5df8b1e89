// libFuzzer target for the preference file parser: any bytes are refused or give values (some
// left out, each with a reason) that format and parse back unchanged, and text clean-up always gives
// printable UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::string error;
    std::vector<eng::IgnoredPreference> ignored;
    auto values = eng::ParsePreferenceFile(bytes, &error, &ignored);
    if (values) {
        // What was kept writes back whole, with nothing left for a second read to leave out.
        std::vector<eng::IgnoredPreference> ignoredAgain;
        auto again = eng::ParsePreferenceFile(eng::FormatPreferenceFile(*values), nullptr, &ignoredAgain);
        if (!again || !(*again == *values) || !ignoredAgain.empty()) std::abort();
        for (const auto& entry : ignored)
            if (entry.Held.empty()) std::abort();
    } else if (error.empty()) {
        std::abort();
    }

    // Whatever a caller stores must be writable by the strict JSON writer and stable.
    std::string clean = eng::ToValidUtf8(bytes);
    try {
        (void)nlohmann::json(clean).dump();
    } catch (...) {
        std::abort();
    }
    if (eng::ToValidUtf8(clean) != clean) std::abort();
    return 0;
}
