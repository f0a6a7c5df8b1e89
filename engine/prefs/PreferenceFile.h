#pragma once
// Reading and writing the preference file: one JSON object of int and string values.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PreferenceValues.h"

namespace eng {

// One key with its value larger than this is not the game's: it is left out when read, so a stray
// huge entry cannot make every save slow.
inline constexpr std::size_t MAX_PREFERENCE_ENTRY_BYTES = 64u << 10;

// A value that the reader left out, and what it held instead of a 32-bit integer or a string.
struct IgnoredPreference {
    std::string Key;
    std::string Held;
};

// A file that is not one JSON object (bad JSON, another top-level type) is refused, with the
// reason in *error when given. Inside the object, a value of another kind (a fraction, a boolean,
// null, an integer outside 32 bits, an object, an array) or an entry over the size cap is left
// out alone and listed in *ignored; the other keys are kept. Never throws.
std::optional<PreferenceValues> ParsePreferenceFile(std::string_view bytes, std::string* error = nullptr,
                                                    std::vector<IgnoredPreference>* ignored = nullptr);

// The file text for the values; ParsePreferenceFile gives the same values back.
std::string FormatPreferenceFile(const PreferenceValues& values);

}  // namespace eng
