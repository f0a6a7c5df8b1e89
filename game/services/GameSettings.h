#pragma once
// Addresses the game opens or shares. They have defaults and may be replaced by a run flag or a
// settings file; only well-formed https addresses are taken.

#include <string>

namespace game {

class GameSettings {
public:
    static constexpr const char* DEFAULT_PRIVACY_URL = "https://telvor.example/shuntling/privacy";
    static constexpr const char* DEFAULT_SHARE_URL = "https://telvor.example/shuntling";

    static const std::string& PrivacyUrl();
    static const std::string& ShareUrl();
    // False (and the old value kept) for anything but a plain https address.
    static bool SetPrivacyUrl(const std::string& url);
    static bool SetShareUrl(const std::string& url);
    // A JSON object with "privacyUrl" and/or "shareUrl"; bad files and values are logged and skipped.
    static bool LoadFile(const std::string& path);
    static void ResetToDefaults();

    static bool IsSafeUrl(const std::string& url);
};

}  // namespace game
