#pragma once
// What a run flag or a settings file may change: the addresses the game opens or shares, and how
// sparingly the desktop plug-in shows adverts and the rating prompt.

#include <string>

#include <nlohmann/json.hpp>

#include "game/services/PluginRestraint.h"

namespace game {

class GameSettings {
public:
    // The privacy text ships with the game, beside its levels; by default the button opens that file.
    static constexpr const char* PRIVACY_PAGE = "assets/privacy.html";
    // The game has no web page of its own, so by default a share carries its text and no link.
    static constexpr const char* DEFAULT_SHARE_URL = "";

    // The shipped page as a file:// address, unless a setting gave an https one.
    static std::string PrivacyUrl();
    static const std::string& ShareUrl();
    // False (and the old value kept) for anything but a plain https address. An empty share link
    // means "no link".
    static bool SetPrivacyUrl(const std::string& url);
    static bool SetShareUrl(const std::string& url);

    static const game::PluginRestraint& Restraint();
    static game::PluginRestraint& MutableRestraint();

    // A JSON object with any of "privacyUrl", "shareUrl" and the restraint keys below. Checked
    // whole first: false, with the first bad key and what it must be, and nothing changed, when a
    // value is bad. Keys it does not know are passed over.
    static bool Apply(const nlohmann::json& json, std::string& badKey, std::string& rule);
    // Apply on a file; a file that cannot be read or holds a bad value is logged and changes nothing.
    static bool LoadFile(const std::string& path);
    // Every setting as it is now, under its settings-file key (an empty privacyUrl: the shipped page).
    static nlohmann::json Describe();
    static void ResetToDefaults();

    static bool IsSafeUrl(const std::string& url);
    // "file://" and the absolute path, with every byte outside letters, digits and -._~/ as %XX.
    static std::string FileUrl(const std::string& path);

    static constexpr const char* PRIVACY_URL_KEY = "privacyUrl";
    static constexpr const char* SHARE_URL_KEY = "shareUrl";
    static constexpr const char* URL_RULE =
        "a plain https address (https://..., without spaces, quotes or angle brackets)";
    static constexpr const char* WHOLE_FIGURE_RULE = "a whole number from 0 to 1000000";
    static constexpr const char* SECONDS_FIGURE_RULE = "a number of seconds from 0 to 1000000";

    // Settings-file keys of the restraint, each a number.
    static constexpr const char* INTERSTITIAL_FIRST_LEVEL_KEY = "interstitialFirstLevel";
    static constexpr const char* INTERSTITIAL_GAP_SECONDS_KEY = "interstitialGapSeconds";
    static constexpr const char* INTERSTITIAL_AFTER_VIDEO_SECONDS_KEY = "interstitialAfterVideoSeconds";
    static constexpr const char* RATE_FIRST_LEVEL_KEY = "rateFirstLevel";
    static constexpr const char* RATE_PROMPTS_PER_RUN_KEY = "ratePromptsPerRun";
    static constexpr const char* RATE_LATER_CLEARS_KEY = "rateLaterClears";
};

}  // namespace game
