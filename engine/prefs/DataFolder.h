#pragma once
// Where an app keeps its per-user files when the platform does not say.

#include <filesystem>
#include <string>

namespace eng {

// $SHUNTLING_DATA_DIR when set, else $XDG_DATA_HOME/<folderName>, else $HOME/.local/share/<folderName>.
std::filesystem::path DefaultDataFolder(const std::string& folderName);

}  // namespace eng
