#pragma once
// Reading and writing the preference file: one JSON object of int and string values.

#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceValues.h"

namespace eng {

// Any other content (bad JSON, another top-level type, a value that is not a 32-bit integer or a
// string) rejects the whole file, with the reason in *error when given ("is not valid JSON at byte 3",
// "holds an array under key \"COIN\""), worded to follow the file's name. Never throws.
std::optional<PreferenceValues> ParsePreferenceFile(std::string_view bytes, std::string* error = nullptr);

// The file text for the values; ParsePreferenceFile gives the same values back.
std::string FormatPreferenceFile(const PreferenceValues& values);

}  // namespace eng
