/*
 * Builds the path of an app's per-user folder from the environment, then the password database,
 * then the working directory, without creating anything.
 */
#include "engine/prefs/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace eng {
namespace {

// A variable set to nothing counts as unset, so an empty HOME falls through to the password entry.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

std::filesystem::path DefaultDataFolder(const std::string& folderName) {
    // Taken whole, without folderName, and a relative path is accepted here.
    if (const char* folder = NonEmptyEnv("SHUNTLING_DATA_DIR")) return folder;
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (const char* dataHome = NonEmptyEnv("XDG_DATA_HOME"); dataHome && dataHome[0] == '/')
        return std::filesystem::path(dataHome) / folderName;
    std::filesystem::path home;
    if (const char* homeEnv = NonEmptyEnv("HOME")) {
        home = homeEnv;
    } else if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        home = entry->pw_dir;
    } else {
        // Gives ./.local/share/<folderName>, which depends on where the process was started.
        home = ".";
    }
    return home / ".local" / "share" / folderName;
}

}  // namespace eng
