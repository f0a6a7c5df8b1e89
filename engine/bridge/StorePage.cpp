#include "engine/bridge/StorePage.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Plain ASCII on purpose: the locale must not widen what counts as a letter.
bool IsPackageChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

// The refused name as log text, with bytes that would break the line shown as \xNN.
std::string Printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            static const char HEX[] = "0123456789abcdef";
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

}  // namespace

bool IsValidPackageName(std::string_view packageName) {
    return !packageName.empty() && std::all_of(packageName.begin(), packageName.end(), IsPackageChar);
}

std::optional<std::string> StorePageAddress(std::string_view packageName) {
    if (!IsValidPackageName(packageName)) return std::nullopt;
    return std::string(STORE_PAGE_PREFIX) + std::string(packageName);
}

bool OpenStorePage(Application& app, std::string_view packageName) {
    std::optional<std::string> address = StorePageAddress(packageName);
    if (!address) {
        Log::Error("Store page not opened: '" + Printable(packageName) + "' is not a package name");
        return false;
    }
    app.OpenURL(*address);
    return true;
}

bool OpenOwnStorePage(Application& app) {
    return OpenStorePage(app, app.PackageName());
}

}  // namespace eng
