#include "game/services/GameSettings.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace game {
namespace {
std::string& Privacy() {
    static std::string url = GameSettings::DEFAULT_PRIVACY_URL;
    return url;
}
std::string& Share() {
    static std::string url = GameSettings::DEFAULT_SHARE_URL;
    return url;
}
}  // namespace

const std::string& GameSettings::PrivacyUrl() {
    return Privacy();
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

bool GameSettings::SetPrivacyUrl(const std::string& url) {
    if (!IsSafeUrl(url)) {
        eng::Log::Error("Settings: the privacy address is not a plain https address and is ignored");
        return false;
    }
    Privacy() = url;
    return true;
}

bool GameSettings::SetShareUrl(const std::string& url) {
    if (!IsSafeUrl(url)) {
        eng::Log::Error("Settings: the share link is not a plain https address and is ignored");
        return false;
    }
    Share() = url;
    return true;
}

bool GameSettings::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        eng::Log::Error("Settings: cannot open " + path);
        return false;
    }
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        eng::Log::Error("Settings: " + path + " is not a JSON object");
        return false;
    }
    bool ok = true;
    if (auto it = json.find("privacyUrl"); it != json.end())
        ok &= it->is_string() && SetPrivacyUrl(it->get<std::string>());
    if (auto it = json.find("shareUrl"); it != json.end())
        ok &= it->is_string() && SetShareUrl(it->get<std::string>());
    return ok;
}

void GameSettings::ResetToDefaults() {
    Privacy() = DEFAULT_PRIVACY_URL;
    Share() = DEFAULT_SHARE_URL;
}

}  // namespace game
