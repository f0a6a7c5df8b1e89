#pragma once
// The scripted driver's command language: one command a line, parsed into a checked form.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

struct DriverCommand {
    enum class Kind {
        Pref,
        PrefString,
        Clock,
        Start,
        Frames,
        Seconds,
        UntilPlay,
        Press,
        Move,
        Release,
        Drag,
        Tap,
        Click,
        UntilClickable,
        KeyBack,
        Dialog,
        Video,
        VideoReady,
        Pause,
        Resume,
        AdvanceClock,
        Dump,
        Expect,
    };
    Kind Type = Kind::Dump;
    int Line = 0;
    std::string Key;    // pref key, button name, expect path, dialog answer
    std::string Text;   // pref-string text, expect operator
    long long Int = 0;  // pref value, frame count, entry index
    double X = 0, Y = 0;
    bool Flag = false;  // video true/false, video-ready yes/no
    nlohmann::json Value;
    // clock: local wall time as seconds since 1970 in UTC, and the zone offset.
    long long UnixSeconds = 0;
    int OffsetSeconds = 0;
};

struct DriverParseResult {
    std::optional<DriverCommand> Command;  // empty for blank and comment lines
    std::string Error;                     // set when the line is bad
};

DriverParseResult ParseDriverLine(const std::string& line, int lineNumber);

// "2024-01-01T02:00:00+02:00" -> the moment in UTC seconds and the offset; false when malformed.
bool ParseClock(const std::string& text, long long& unixSeconds, int& offsetSeconds);

// Follows a dotted path ("prefs.COIN", "blocks.3.pos.0", "plugin.length") into a state; null when absent.
nlohmann::json LookUp(const nlohmann::json& state, const std::string& path);
// Compares with ==, !=, <, <=, >, >=; false for an unknown operator or incomparable values.
bool Compare(const nlohmann::json& actual, const std::string& op, const nlohmann::json& expected);

}  // namespace game
