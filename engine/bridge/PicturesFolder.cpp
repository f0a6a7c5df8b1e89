/*
 * Works out the pictures folder from the user's settings file, without checking that the folder
 * exists. The settings folder is chosen first, then each line of the file goes through the parser,
 * and the last usable value wins. A missing file reads as one without lines and leads to the
 * default under the home folder.
 */
#include "engine/bridge/PicturesFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace eng {
namespace {

// The value of a `XDG_PICTURES_DIR="..."` line: "$HOME/..." or an absolute path, in double quotes,
// with backslash escapes. Anything else is not a value the file's own tools write, and is skipped.
bool ParseLine(const std::string& line, const std::string& home, std::string& folder) {
    const std::string key = "XDG_PICTURES_DIR=";
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) return false;
    size_t at = start + key.size();
    if (at >= line.size() || line[at] != '"') return false;
    std::string value;
    bool closed = false;
    for (++at; at < line.size(); ++at) {
        char c = line[at];
        // The escaped character is taken as it is, so \" does not end the value. A backslash that
        // ends the line stays literal, and the value is then refused as unclosed.
        if (c == '\\' && at + 1 < line.size()) {
            value += line[++at];
        } else if (c == '"') {
            closed = true;
            break;
        } else {
            value += c;
        }
    }
    if (!closed) return false;
    const std::string homeVar = "$HOME";
    // Only a whole "$HOME" is replaced: with home /home/ann, "$HOME/Pics/" becomes
    // /home/ann/Pics/, while "$HOMER/Pics" is refused as not absolute.
    if (value.compare(0, homeVar.size(), homeVar) == 0 &&
        (value.size() == homeVar.size() || value[homeVar.size()] == '/'))
        value = home + value.substr(homeVar.size());
    else if (value.empty() || value[0] != '/')
        return false;
    // Normalising keeps a trailing slash, so it is cut off afterwards, except when the folder is
    // the root itself.
    folder = std::filesystem::path(value).lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return true;
}

}  // namespace

std::string PicturesFolder(const char* home, const char* configHome) {
    if (!home || !*home) return {};
    std::string homeText = home;
    // A relative configHome is ignored just like an empty one.
    std::filesystem::path config = configHome && *configHome && configHome[0] == '/'
                                       ? std::filesystem::path(configHome)
                                       : std::filesystem::path(homeText) / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    std::string folder;
    for (std::string line; std::getline(in, line);) {
        std::string value;
        if (ParseLine(line, homeText, value)) folder = value;  // the last one counts, as in a shell
    }
    return folder.empty() ? (std::filesystem::path(homeText) / "Pictures").string() : folder;
}

std::string UserPicturesFolder() {
    return PicturesFolder(std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"));
}

}  // namespace eng
