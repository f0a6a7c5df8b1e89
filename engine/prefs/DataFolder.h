#pragma once
// Where the game keeps its per-user files when the platform does not say.

#include <filesystem>

namespace eng {

// $SHUNTLING_DATA_DIR when set, else $XDG_DATA_HOME/shuntling, else $HOME/.local/share/shuntling.
std::filesystem::path DefaultDataFolder();

}  // namespace eng
