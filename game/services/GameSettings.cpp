/*
 * Holds the adjustable settings in three function-local statics, the privacy address, the share
 * link and the restraint figures, which the static methods read and write for the whole process. A
 * settings file goes through LoadFile, which parses it, to Apply, which checks the values it knows
 * and only then stores them. The address setters run the same URL check themselves, so a direct
 * call is held to it too. PrivacyUrl falls back to the page shipped with the game while no address
 * is set. The statics have no lock.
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
// Built on the first call, so code running during static initialisation still gets a constructed
// object. Restraint and MutableRestraint both hand out this one instance.
game::PluginRestraint& Restraints() {
    static game::PluginRestraint restraint;
    return restraint;
}

// Far beyond any sensible figure, small enough that no sum of them overflows.
constexpr double MAX_SETTING = 1'000'000.0;

// One restraint figure of the settings file: its key, whether it counts whole things (levels,
// prompts, clears) or seconds, and where it goes.
struct Figure {
    const char* Key;
    bool Whole;
    void (*Set)(game::PluginRestraint&, double);
};
// Apply walks this table twice, first to check and then to store, so a row here gives a figure
// both. Describe lists its keys separately and needs its own entry for a new figure.
const Figure FIGURES[] = {
    {GameSettings::INTERSTITIAL_FIRST_LEVEL_KEY, true,
     [](game::PluginRestraint& r, double v) { r.InterstitialFirstLevel = static_cast<int>(v); }},
    {GameSettings::INTERSTITIAL_GAP_SECONDS_KEY, false,
     [](game::PluginRestraint& r, double v) { r.InterstitialGapSeconds = v; }},
    {GameSettings::INTERSTITIAL_AFTER_VIDEO_SECONDS_KEY, false,
     [](game::PluginRestraint& r, double v) { r.InterstitialAfterVideoSeconds = v; }},
    {GameSettings::RATE_FIRST_LEVEL_KEY, true,
     [](game::PluginRestraint& r, double v) { r.RateFirstLevel = static_cast<int>(v); }},
    {GameSettings::RATE_PROMPTS_PER_RUN_KEY, true,
     [](game::PluginRestraint& r, double v) { r.RatePromptsPerRun = static_cast<int>(v); }},
    {GameSettings::RATE_LATER_CLEARS_KEY, true,
     [](game::PluginRestraint& r, double v) { r.RateLaterClears = static_cast<int>(v); }},
};

bool FigureIsGood(const nlohmann::json& value, bool whole) {
    if (!value.is_number()) return false;
    const double v = value.get<double>();
    return std::isfinite(v) && v >= 0.0 && v <= MAX_SETTING && (!whole || v == std::floor(v));
}
}  // namespace

std::string GameSettings::FileUrl(const std::string& path) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string url = "file://";
    // The byte must be unsigned: a negative char would make `c >> 4` a negative index into HEX.
    // UTF-8 text is escaped byte by byte.
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            // The high four bits come first, then the low four: a space, 0x20, gives digits 2 and
            // 0, so "%20".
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
    // A missing page is only logged; the address is still returned. Nothing is cached, so each
    // call without a set address looks at the disk again.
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
    for (unsigned char c : url)
        if (c <= ' ' || c >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>')
            return false;
    return true;
}

// An empty string is refused here, unlike in SetShareUrl; ResetToDefaults is what brings back the
// shipped page.
bool GameSettings::SetPrivacyUrl(const std::string& url) {
    if (!IsSafeUrl(url)) {
        eng::Log::Error("Settings: the privacy address is not a plain https address and is ignored");
        return false;
    }
    Privacy() = url;
    return true;
}

bool GameSettings::SetShareUrl(const std::string& url) {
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
// Writes through this reference take effect at once and do not pass the range checks that Apply
// makes.
game::PluginRestraint& GameSettings::MutableRestraint() {
    return Restraints();
}

bool GameSettings::Apply(const nlohmann::json& json, std::string& badKey, std::string& rule) {
    // Checked whole first, so a file with one bad value changes nothing.
    if (!json.is_object()) {
        // An empty key tells LoadFile that the document as a whole is at fault, not one of its
        // values.
        badKey.clear();
        rule = "a JSON object";
        return false;
    }
    for (const char* key : {PRIVACY_URL_KEY, SHARE_URL_KEY}) {
        auto it = json.find(key);
        if (it != json.end() && !(it->is_string() && IsSafeUrl(it->get<std::string>()))) {
            badKey = key;
            rule = URL_RULE;
            return false;
        }
    }
    for (const Figure& figure : FIGURES) {
        auto it = json.find(figure.Key);
        if (it != json.end() && !FigureIsGood(*it, figure.Whole)) {
            badKey = figure.Key;
            rule = figure.Whole ? WHOLE_FIGURE_RULE : SECONDS_FIGURE_RULE;
            return false;
        }
    }
    // The setters' results can be ignored: the first pass has already put these strings through
    // the same check.
    if (auto it = json.find(PRIVACY_URL_KEY); it != json.end()) SetPrivacyUrl(it->get<std::string>());
    if (auto it = json.find(SHARE_URL_KEY); it != json.end()) SetShareUrl(it->get<std::string>());
    for (const Figure& figure : FIGURES)
        if (auto it = json.find(figure.Key); it != json.end()) figure.Set(Restraints(), it->get<double>());
    return true;
}

bool GameSettings::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        eng::Log::Error("Settings: cannot open " + path);
        return false;
    }
    // With exceptions turned off, malformed text yields a discarded value instead of a throw.
    // Apply is then skipped and `key` stays empty, so the log gives the same message as for JSON
    // that is not an object.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    std::string key;
    std::string rule;
    if (json.is_discarded() || !Apply(json, key, rule)) {
        eng::Log::Error("Settings: " + path +
                        (key.empty() ? " is not a JSON object" : ": " + key + " must be " + rule) +
                        "; nothing in it is used");
        return false;
    }
    return true;
}

nlohmann::json GameSettings::Describe() {
    const game::PluginRestraint& r = Restraints();
    // The privacy address as set, empty for the shipped page (looking for that page logs).
    return {{PRIVACY_URL_KEY, Privacy()},
            {SHARE_URL_KEY, ShareUrl()},
            {INTERSTITIAL_FIRST_LEVEL_KEY, r.InterstitialFirstLevel},
            {INTERSTITIAL_GAP_SECONDS_KEY, r.InterstitialGapSeconds},
            {INTERSTITIAL_AFTER_VIDEO_SECONDS_KEY, r.InterstitialAfterVideoSeconds},
            {RATE_FIRST_LEVEL_KEY, r.RateFirstLevel},
            {RATE_PROMPTS_PER_RUN_KEY, r.RatePromptsPerRun},
            {RATE_LATER_CLEARS_KEY, r.RateLaterClears}};
}

void GameSettings::ResetToDefaults() {
    Privacy().clear();
    Share() = DEFAULT_SHARE_URL;
    Restraints() = game::PluginRestraint();
}

}  // namespace game
