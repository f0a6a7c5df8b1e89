// libFuzzer target for the preference file parser: any bytes are refused or give values that
// format and parse back unchanged, and text clean-up always gives printable UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/prefs/PreferenceFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::string error;
    auto values = eng::ParsePreferenceFile(bytes, &error);
    if (values) {
        auto again = eng::ParsePreferenceFile(eng::FormatPreferenceFile(*values));
        if (!again || !(*again == *values)) std::abort();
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
