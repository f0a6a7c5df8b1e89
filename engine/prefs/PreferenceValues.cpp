/*
 * Keeps the preference map with valid UTF-8 in its keys and strings. Keys go through ToValidUtf8
 * on lookup and deletion as well as on storing, so a key with bad bytes still finds the entry it
 * made. Both setters meet in Set, which decides whether anything changed, and ToJson turns the map
 * into one JSON object.
 */
#include "engine/prefs/PreferenceValues.h"

namespace eng {
namespace {

// Decodes each sequence by hand: the lead byte gives the length and the first bits, each
// continuation byte adds six more. E2 82 AC gives 2, then 0x82, then 0x20AC, which three bytes may
// hold. Empty text is valid.
bool IsValidUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        unsigned int codePoint;
        if ((byte & 0xE0) == 0xC0) {
            length = 2;
            codePoint = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
            codePoint = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
            codePoint = byte & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Rejects a code point written longer than needed: C0 80 decodes to 0, below the 0x80 that
        // two bytes must reach.
        static constexpr unsigned int MIN_FOR_LENGTH[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < MIN_FOR_LENGTH[length] || codePoint > 0x10FFFF) return false;
        // Surrogate halves belong to UTF-16 and are not valid in UTF-8.
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;
        i += length;
    }
    return true;
}

}  // namespace

// The JSON writer's own replacement keeps the in-memory text identical to what a reload gives.
std::string ToValidUtf8(const std::string& text) {
    if (IsValidUtf8(text)) return text;
    // The replace handler puts U+FFFD for bad bytes where the default one would throw; parsing
    // then undoes the quotes and escapes.
    std::string quoted = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(quoted).get<std::string>();
}

int PreferenceValues::GetInt(const std::string& key, int defaultValue) const {
    auto found = _values.find(ToValidUtf8(key));
    if (found == _values.end()) return defaultValue;
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : defaultValue;
}

std::string PreferenceValues::GetString(const std::string& key, const std::string& defaultValue) const {
    auto found = _values.find(ToValidUtf8(key));
    if (found == _values.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : defaultValue;
}

bool PreferenceValues::HasKey(const std::string& key) const {
    return _values.contains(ToValidUtf8(key));
}

bool PreferenceValues::SetInt(const std::string& key, int value) {
    return Set(ToValidUtf8(key), value);
}

bool PreferenceValues::SetString(const std::string& key, const std::string& value) {
    return Set(ToValidUtf8(key), ToValidUtf8(value));
}

// Values of different kinds compare unequal, so storing the int 1 over the string "1" replaces it
// and returns true, while storing the same int again returns false.
bool PreferenceValues::Set(std::string key, Value value) {
    auto [position, inserted] = _values.try_emplace(std::move(key), value);
    if (inserted) return true;
    if (position->second == value) return false;
    position->second = std::move(value);
    return true;
}

bool PreferenceValues::DeleteKey(const std::string& key) {
    return _values.erase(ToValidUtf8(key)) > 0;
}

nlohmann::json PreferenceValues::ToJson() const {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : _values) {
        if (const int* number = std::get_if<int>(&value))
            object[key] = *number;
        else
            object[key] = std::get<std::string>(value);
    }
    return object;
}

}  // namespace eng
