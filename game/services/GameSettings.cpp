/*
 * Holds the run's addresses and restraint figures in function-local statics that start at built-in
 * defaults. LoadFile sends addresses through the same setters that direct callers use and passes
 * numbers through NumberSetting, so a refused value leaves the former one in place.
 * MutableRestraint hands out the record itself, and writes through it are not checked.
 */
#include "game/services/GameSettings.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace game {
namespace {
// Empty: the shipped page.
std::string& Privacy() {
    static std::string url;
    return url;
}
std::string& Share() {
    static std::string url = GameSettings::DEFAULT_SHARE_URL;
    return url;
}
game::PluginRestraint& Restraints() {
    static game::PluginRestraint restraint;
    return restraint;
}

// Far beyond any sensible figure, small enough that no sum of them overflows.
constexpr double MAX_SETTING = 1'000'000.0;

// A missing key returns nullopt and leaves ok alone, so a file may set only some figures; a bad
// value also returns nullopt but clears ok.
std::optional<double> NumberSetting(const nlohmann::json& json, const char* key, bool& ok) {
    auto it = json.find(key);
    if (it == json.end()) return std::nullopt;
    // The type test must come first, because get<double> throws on a string or an object. 0 and
    // 1000000 pass; -1 and 1000001 do not.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0 ||
        it->get<double>() > MAX_SETTING) {
        eng::Log::Error(std::string("Settings: ") + key +
                        " is not a number from 0 to 1000000 and is ignored");
        ok = false;
        return std::nullopt;
    }
    return it->get<double>();
}
}  // namespace

std::string GameSettings::FileUrl(const std::string& path) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string url = "file://";
    // Read as unsigned so that the shift below gives 0 to 15 for bytes above 127 too; a negative
    // char would index before HEX.
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            // One byte becomes three characters: a space, 0x20, gives %20, and a two-byte UTF-8
            // letter such as 0xC3 0xA9 gives %C3%A9.
            url += '%';
            url += HEX[c >> 4];
            url += HEX[c & 15];
        }
    }
    return url;
}

std::string GameSettings::PrivacyUrl() {
    if (!Privacy().empty()) return Privacy();
    std::error_code ec;
    std::filesystem::path page = std::filesystem::absolute(eng::Assets::PathOf(PRIVACY_PAGE), ec);
    if (ec || !std::filesystem::is_regular_file(page, ec))
        eng::Log::Error("The privacy page is missing from the game's files: " + page.string());
    return FileUrl(page.lexically_normal().string());
}
const std::string& GameSettings::ShareUrl() {
    return Share();
}

bool GameSettings::IsSafeUrl(const std::string& url) {
    const std::string scheme = "https://";
    if (url.size() <= scheme.size() || url.size() > 2048 || url.compare(0, scheme.size(), scheme) != 0)
        return false;
    // Non-ASCII bytes fail along with spaces and quotes, so an address that needs them must arrive
    // already percent-encoded.
    for (unsigned char c : url)
        if (c <= ' ' || c >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>')
            return false;
    return true;
}

bool GameSettings::SetPrivacyUrl(const std::string& url) {
    if (!IsSafeUrl(url)) {
        eng::Log::Error("Settings: the privacy address is not a plain https address and is ignored");
        return false;
    }
    Privacy() = url;
    return true;
}

bool GameSettings::SetShareUrl(const std::string& url) {
    // Empty is let through before the check, which would refuse it for its length.
    if (!url.empty() && !IsSafeUrl(url)) {
        eng::Log::Error("Settings: the share link is not a plain https address and is ignored");
        return false;
    }
    Share() = url;
    return true;
}

const game::PluginRestraint& GameSettings::Restraint() {
    return Restraints();
}
game::PluginRestraint& GameSettings::MutableRestraint() {
    return Restraints();
}

bool GameSettings::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        eng::Log::Error("Settings: cannot open " + path);
        return false;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the next test
    // catches.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        eng::Log::Error("Settings: " + path + " is not a JSON object");
        return false;
    }
    bool ok = true;
    // The &= keeps an earlier failure while later keys are still read, so one bad address does not
    // stop the rest from being applied.
    if (auto it = json.find("privacyUrl"); it != json.end())
        ok &= it->is_string() && SetPrivacyUrl(it->get<std::string>());
    if (auto it = json.find("shareUrl"); it != json.end())
        ok &= it->is_string() && SetShareUrl(it->get<std::string>());

    game::PluginRestraint& r = Restraints();
    // Rounds to the nearest whole number, halves away from zero: 4.5 becomes 5. The MAX_SETTING
    // limit keeps the result within int.
    auto whole = [](double value) { return static_cast<int>(std::lround(value)); };
    if (auto v = NumberSetting(json, INTERSTITIAL_FIRST_LEVEL_KEY, ok)) r.InterstitialFirstLevel = whole(*v);
    if (auto v = NumberSetting(json, INTERSTITIAL_GAP_SECONDS_KEY, ok)) r.InterstitialGapSeconds = *v;
    if (auto v = NumberSetting(json, INTERSTITIAL_AFTER_VIDEO_SECONDS_KEY, ok))
        r.InterstitialAfterVideoSeconds = *v;
    if (auto v = NumberSetting(json, RATE_FIRST_LEVEL_KEY, ok)) r.RateFirstLevel = whole(*v);
    if (auto v = NumberSetting(json, RATE_PROMPTS_PER_RUN_KEY, ok)) r.RatePromptsPerRun = whole(*v);
    if (auto v = NumberSetting(json, RATE_LATER_CLEARS_KEY, ok)) r.RateLaterClears = whole(*v);
    return ok;
}

void GameSettings::ResetToDefaults() {
    // Clearing is enough: PrivacyUrl builds the shipped page's address whenever this is empty.
    Privacy().clear();
    Share() = DEFAULT_SHARE_URL;
    Restraints() = game::PluginRestraint();
}

}  // namespace game
