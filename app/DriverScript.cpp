/*
 * Turns script lines into checked DriverCommands and evaluates the expectations they carry.
 * ParseDriverLine splits a line into words, picks the command by the first one and checks argument
 * counts and ranges, so the code that runs commands can convert numbers without checking again.
 * Free text and JSON are cut from the raw line, because splitting would lose their spacing. For an
 * expect command, LookUp later finds the value at the path and Compare applies the operator.
 */
#include "app/DriverScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/platform/headless/HeadlessPlatform.h"

namespace game {
namespace {

// Splits on any whitespace, so the carriage return of a Windows line ending never becomes part of
// a word.
std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole word must be a number that fits: "12x", "+5", an empty string and an overflowing value
// are all refused.
bool ToInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// stod throws when there is no number or it is out of range, and stops quietly at trailing text,
// so "1.5s" is caught by the length check. It also accepts "inf" and "nan", which isfinite
// refuses; the range checks in the parser rely on that.
bool ToDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last. January 1970 thus belongs to
    // year 1969: era 4, year 369 of the era, day 306 of the year. That makes day 135080 of the
    // era, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

}  // namespace

// The outputs are meaningful only when this returns true, since the offset is reset before the
// zone is checked.
bool ParseClock(const std::string& text, long long& unixSeconds, int& offsetSeconds) {
    int y, mo, d, h, mi, s;
    char tz[8] = {0};
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6)
        return false;
    // The full form is 19 characters long. sscanf also takes shorter fields, so
    // "2024-1-01T00:00:00" matches all six but ends at 18 and is refused.
    if (consumed != 19) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || y < 1 || h < 0 || mi < 0 ||
        s < 0)
        return false;
    // February is given 29 days here, and the leap test refuses the 29th in other years: 2000 has
    // it, 1900 does not.
    static const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > monthDays[mo - 1] || (mo == 2 && d == 29 && !leap)) return false;
    offsetSeconds = 0;
    std::string rest = text.substr(19);
    if (!rest.empty()) {
        int oh, om;
        if (rest.size() != 6 || (rest[0] != '+' && rest[0] != '-') || rest[3] != ':') return false;
        if (std::sscanf(rest.c_str() + 1, "%2d:%2d", &oh, &om) != 2 || oh > 14 || om > 59) return false;
        // %2d would also take a sign or skip a space, so each position is checked to be a digit.
        if (!std::isdigit(static_cast<unsigned char>(rest[1])) ||
            !std::isdigit(static_cast<unsigned char>(rest[2])) ||
            !std::isdigit(static_cast<unsigned char>(rest[4])) ||
            !std::isdigit(static_cast<unsigned char>(rest[5])))
            return false;
        // The sign covers the minutes too: "-03:30" is -(10800 + 1800) = -12600.
        offsetSeconds = (oh * 3600 + om * 60) * (rest[0] == '-' ? -1 : 1);
    }
    (void)tz;
    long long local = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 +
                      h * 3600 + mi * 60 + s;
    // Local time is ahead of UTC by the offset, so it is subtracted: 02:00 at +02:00 is midnight
    // UTC.
    unixSeconds = local - offsetSeconds;
    return true;
}

DriverParseResult ParseDriverLine(const std::string& raw, int lineNumber) {
    DriverParseResult result;
    std::string line = raw;
    // A # starts a comment only as the first character that is not blank; further along it stays
    // part of the text or value.
    if (auto hash = line.find('#'); hash != std::string::npos && line.find_first_not_of(" \t") == hash)
        line.clear();
    std::vector<std::string> w = Split(line);
    if (w.empty()) return result;
    // Adds the line number and the raw line to the reason. Command stays empty, so a result never
    // has both an error and a command.
    auto fail = [&](const std::string& why) {
        result.Error = "line " + std::to_string(lineNumber) + ": " + why + ": " + raw;
        return result;
    };
    DriverCommand c;
    c.Line = lineNumber;
    const std::string& name = w[0];
    // The count leaves out the command name, so want(2) means three words.
    auto want = [&](size_t n) { return w.size() == n + 1; };
    using K = DriverCommand::Kind;

    if (name == "pref") {
        if (!want(2) || !ToInt(w[2], c.Int) || c.Int < INT32_MIN || c.Int > INT32_MAX)
            return fail("expected: pref KEY INT");
        c.Type = K::Pref;
        c.Key = w[1];
    } else if (name == "pref-string") {
        if (w.size() < 3) return fail("expected: pref-string KEY TEXT");
        c.Type = K::PrefString;
        c.Key = w[1];
        // The text is the rest of the line after the key, as written.
        size_t keyAt = raw.find(w[1], raw.find("pref-string") + 11);
        // A third word is known to exist, so there is text to find. Inner spacing is kept:
        // "pref-string NAME a  b" stores both spaces.
        size_t textAt = raw.find_first_not_of(" \t", keyAt + w[1].size());
        c.Text = raw.substr(textAt);
        while (!c.Text.empty() && (c.Text.back() == '\r' || c.Text.back() == ' ')) c.Text.pop_back();
    } else if (name == "clock") {
        if (!want(1) || !ParseClock(w[1], c.UnixSeconds, c.OffsetSeconds))
            return fail("expected: clock YYYY-MM-DDTHH:MM:SS[+HH:MM]");
        // Checked while parsing, so a date out of range stops the script before the game is built.
        if (!eng::HeadlessPlatform::WallClockHolds(static_cast<double>(c.UnixSeconds)))
            return fail("the clock holds dates from 1685 to 2254 only");
        c.Type = K::Clock;
    } else if (name == "start" || name == "until-play" || name == "release" || name == "pause" ||
               name == "resume" || name == "dump") {
        if (!want(0)) return fail("expected no arguments");
        c.Type = name == "start"        ? K::Start
                 : name == "until-play" ? K::UntilPlay
                 : name == "release"    ? K::Release
                 : name == "pause"      ? K::Pause
                 : name == "resume"     ? K::Resume
                                        : K::Dump;
    } else if (name == "frames") {
        if (!want(1) || !ToInt(w[1], c.Int) || c.Int < 0 || c.Int > 10'000'000)
            return fail("expected: frames N");
        c.Type = K::Frames;
    } else if (name == "seconds") {
        // The upper limit keeps the later conversion to frames within an int: 1e6 s is 60,000,000
        // frames.
        if (!want(1) || !ToDouble(w[1], c.X) || c.X < 0 || c.X > 1e6) return fail("expected: seconds T");
        c.Type = K::Seconds;
    } else if (name == "press" || name == "move") {
        if (!want(2) || !ToDouble(w[1], c.X) || !ToDouble(w[2], c.Y))
            return fail("expected: " + name + " X Y");
        c.Type = name == "press" ? K::Press : K::Move;
    } else if (name == "drag") {
        if (!want(2) || !ToInt(w[1], c.Int) || c.Int < 0 || !ToDouble(w[2], c.X) || std::fabs(c.X) > 100)
            return fail("expected: drag I D");
        c.Type = K::Drag;
    } else if (name == "tap") {
        if (!want(1) || !ToInt(w[1], c.Int) || c.Int < 0) return fail("expected: tap I");
        c.Type = K::Tap;
    } else if (name == "click") {
        if (!want(1)) return fail("expected: click NAME");
        c.Type = K::Click;
        c.Key = w[1];
    } else if (name == "until-clickable") {
        if (!want(1)) return fail("expected: until-clickable NAME");
        c.Type = K::UntilClickable;
        c.Key = w[1];
    } else if (name == "key") {
        if (!want(1) || w[1] != "back") return fail("expected: key back");
        c.Type = K::KeyBack;
    } else if (name == "dialog") {
        if (!want(1) || (w[1] != "positive" && w[1] != "negative" && w[1] != "neutral"))
            return fail("expected: dialog positive|negative|neutral");
        c.Type = K::Dialog;
        c.Key = w[1];
    } else if (name == "video") {
        if (!want(1) || (w[1] != "true" && w[1] != "false")) return fail("expected: video true|false");
        c.Type = K::Video;
        c.Flag = w[1] == "true";
    } else if (name == "video-ready") {
        if (!want(1) || (w[1] != "yes" && w[1] != "no")) return fail("expected: video-ready yes|no");
        c.Type = K::VideoReady;
        c.Flag = w[1] == "yes";
    } else if (name == "advance-clock") {
        if (!want(1) || !ToDouble(w[1], c.X) || c.X > 1e8 || c.X < -1e8)
            return fail("expected: advance-clock MINUTES");
        c.Type = K::AdvanceClock;
    } else if (name == "expect") {
        // At least four words and not exactly four, because a JSON value may contain spaces.
        if (w.size() < 4) return fail("expected: expect PATH OP VALUE");
        static const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
        bool known = false;
        for (const char* op : ops) known |= w[2] == op;
        if (!known) return fail("unknown operator '" + w[2] + "'");
        // The operator is searched for after the path, and the value is all that follows it. For
        // "expect a.b == [1, 2]" that is " [1, 2]", and JSON ignores the leading space.
        size_t valueAt = raw.find(w[2], raw.find(w[1]) + w[1].size()) + w[2].size();
        std::string valueText = raw.substr(valueAt);
        // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
        c.Value = nlohmann::json::parse(valueText, nullptr, false);
        if (c.Value.is_discarded()) return fail("the value is not JSON");
        c.Type = K::Expect;
        c.Key = w[1];
        c.Text = w[2];
    } else {
        return fail("unknown command '" + name + "'");
    }
    result.Command = c;
    return result;
}

// Walks one part of the path at a time, by key in objects and by index in arrays. An absent value
// and a stored null look the same to the caller, so "expect PATH == null" passes for both.
nlohmann::json LookUp(const nlohmann::json& state, const std::string& path) {
    const nlohmann::json* at = &state;
    std::istringstream in(path);
    for (std::string part; std::getline(in, part, '.');) {
        if (at->is_object()) {
            auto it = at->find(part);
            if (it == at->end()) return nullptr;
            at = &*it;
        } else if (at->is_array()) {
            // In an array this gives the number of elements; in an object "length" is an ordinary
            // key, handled above.
            if (part == "length") return at->size();
            long long index;
            if (!ToInt(part, index) || index < 0 || static_cast<size_t>(index) >= at->size()) return nullptr;
            at = &(*at)[static_cast<size_t>(index)];
        } else if (at->is_string() && part == "length") {
            return at->get<std::string>().size();
        } else {
            return nullptr;
        }
    }
    return *at;
}

// Equality works across types, so a missing value, which is null, is != 3. The order operators
// need two numbers or two strings and are false otherwise, so a missing value fails all four.
bool Compare(const nlohmann::json& actual, const std::string& op, const nlohmann::json& expected) {
    if (op == "==") return actual == expected;
    if (op == "!=") return actual != expected;
    bool numbers = actual.is_number() && expected.is_number();
    bool strings = actual.is_string() && expected.is_string();
    if (!numbers && !strings) return false;
    if (numbers) {
        // Integers and fractions are compared alike as doubles, so 3 < 3.5 holds.
        double a = actual.get<double>(), e = expected.get<double>();
        if (op == "<") return a < e;
        if (op == "<=") return a <= e;
        if (op == ">") return a > e;
        if (op == ">=") return a >= e;
        return false;
    }
    // Strings are ordered character by character, not by numeric value: "10" comes before "9".
    const std::string a = actual.get<std::string>(), e = expected.get<std::string>();
    if (op == "<") return a < e;
    if (op == "<=") return a <= e;
    if (op == ">") return a > e;
    if (op == ">=") return a >= e;
    return false;
}

}  // namespace game
