/*
 * Converts a level between JSON text and three parallel lists. ParseLevel parses without
 * exceptions, finds the three arrays, compares their lengths and then converts entry by entry,
 * stopping at the first fault. It fills a local level and hands it over only at the end, so a
 * failed parse never returns half a level. WriteLevel goes the other way and prints coordinates
 * with FormatNumber, so finite values read back unchanged.
 */
#include "game/board/model/LevelDataObject.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <version>

namespace game {

namespace {

// Deeper nesting than this is never a level, and refusing it keeps the parse cheap on hostile input.
constexpr int MAX_JSON_DEPTH = 8;

// The JSON library stores non-negative integers as unsigned and negative ones as signed, so each
// range is tested in its own type before narrowing. Without the test 4294967297 could turn into 1.
// A number written as 3.0 is a float to the library and is refused.
bool ReadInt(const nlohmann::json& value, int& out) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(v);
            return true;
        }
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

// Integers are accepted too, so 7 and 7.0 read alike. The range is tested as a double before
// narrowing: 1e39 is finite there but too large for a float.
bool ReadFloat(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return false;
    const double v = value.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// The returned pointer leads into `root` and is valid only as long as that object lives unchanged.
// On null, `error` has been set, so the caller can return at once.
const nlohmann::json* FindArray(const nlohmann::json& root, const char* key, std::string& error) {
    const auto it = root.find(key);
    if (it == root.end()) {
        error = std::string("missing field \"") + key + "\"";
        return nullptr;
    }
    if (!it->is_array()) {
        error = std::string("field \"") + key + "\" is not an array";
        return nullptr;
    }
    return &*it;
}

}  // namespace

bool IsKnownBlockDisplayType(int type) {
    return type >= 0 && type < BLOCK_DISPLAY_TYPE_COUNT;
}

// The names are indexed by the enum's numbers, so a new type needs its name at the same place and
// a higher count. The range test must come before the lookup.
std::string BlockDisplayTypeName(int type) {
    static constexpr const char* NAMES[BLOCK_DISPLAY_TYPE_COUNT] = {
        "Player_L", "Player_R", "Block_2_V", "Block_2_H", "Block_3_V", "Block_3_H", "Block_Obstacle"};
    if (!IsKnownBlockDisplayType(type)) return "unknown type " + std::to_string(type);
    return NAMES[type];
}

LevelParseResult ParseLevel(std::string_view text) {
    LevelParseResult result;
    bool tooDeep = false;
    // Returning false drops the value, but the parser reads on, so the flag is what remembers that
    // the limit was passed.
    const nlohmann::json::parser_callback_t limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                                    nlohmann::json&) {
        if (depth > MAX_JSON_DEPTH) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    // The final false turns exceptions off; bad text then gives a discarded value instead of a
    // throw.
    const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), limitDepth, false);
    // Tested before the root, because the text left after dropping deep values could still pass as
    // valid or be reported as a different fault.
    if (tooDeep) {
        result.Error = "nesting deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return result;
    }
    if (root.is_discarded()) {
        result.Error = "not valid JSON";
        return result;
    }
    if (!root.is_object()) {
        result.Error = "the top level is not an object";
        return result;
    }
    const nlohmann::json* positions = FindArray(root, "Position", result.Error);
    if (positions == nullptr) return result;
    const nlohmann::json* types = FindArray(root, "Type", result.Error);
    if (types == nullptr) return result;
    const nlohmann::json* sides = FindArray(root, "Side", result.Error);
    if (sides == nullptr) return result;
    // Equal lengths are what allow the loop below to index all three arrays with one counter.
    if (positions->size() != types->size() || sides->size() != types->size()) {
        result.Error = "unequal arrays: Position has " + std::to_string(positions->size()) + ", Type has " +
                       std::to_string(types->size()) + ", Side has " + std::to_string(sides->size()) +
                       " entries";
        return result;
    }

    LevelDataObject level;
    const size_t count = types->size();
    level.Position.reserve(count);
    level.Type.reserve(count);
    level.Side.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const std::string entry = "entry " + std::to_string(i);
        const nlohmann::json& p = (*positions)[i];
        if (!p.is_array() || p.size() != 3) {
            result.Error = entry + ": Position is not a list of three numbers";
            return result;
        }
        glm::vec3 v;
        for (int k = 0; k < 3; ++k) {
            if (!ReadFloat(p[static_cast<size_t>(k)], v[k])) {
                result.Error = entry + ": Position is not a list of three finite numbers";
                return result;
            }
        }
        int type = 0;
        if (!ReadInt((*types)[i], type)) {
            result.Error = entry + ": Type is not an integer";
            return result;
        }
        int side = 0;
        if (!ReadInt((*sides)[i], side)) {
            result.Error = entry + ": Side is not an integer";
            return result;
        }
        level.Position.push_back(v);
        level.Type.push_back(type);
        level.Side.push_back(side);
    }
    result.Level = std::move(level);
    return result;
}

std::string FormatNumber(float value) {
    if (value == 0.0f) return "0";  // also turns -0 into 0
    char buffer[32];
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // to_chars writes no terminating zero, so the string is built from the range up to `end`.
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
#else
    // A standard library without floating-point to_chars (the browser build's): the fewest digits
    // that read back as the same float.
    for (int digits = 1; digits <= 9; ++digits) {
        // For 5.5 one digit gives a whole number, which doesn't match, and two digits give 5.5,
        // which ends the loop. Nine significant digits are enough to tell any two floats apart.
        std::snprintf(buffer, sizeof(buffer), "%.*g", digits, double(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
#endif
}

// Each list is written at its own length; ParseLevel reads the text back only if the three are
// equal.
std::string WriteLevel(const LevelDataObject& level) {
    std::string out = "{\"Position\": [";
    for (size_t i = 0; i < level.Position.size(); ++i) {
        if (i > 0) out += ", ";
        const glm::vec3& p = level.Position[i];
        // Appended, not summed: GCC 12 at -O3 reports a false overlap (-Wrestrict) on "[" + a string.
        out += '[';
        out += FormatNumber(p.x);
        out += ", ";
        out += FormatNumber(p.y);
        out += ", ";
        out += FormatNumber(p.z);
        out += ']';
    }
    out += "], \"Type\": [";
    for (size_t i = 0; i < level.Type.size(); ++i) {
        if (i > 0) out += ", ";
        out += std::to_string(level.Type[i]);
    }
    out += "], \"Side\": [";
    for (size_t i = 0; i < level.Side.size(); ++i) {
        if (i > 0) out += ", ";
        out += std::to_string(level.Side[i]);
    }
    out += "]}\n";
    return out;
}

}  // namespace game
