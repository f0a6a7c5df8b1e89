#pragma once
// The user's pictures folder as the freedesktop user-dirs file names it (what `xdg-user-dir PICTURES`
// prints), read directly: no program is run for it.

#include <string>

namespace eng {

// `home` is $HOME and `configHome` $XDG_CONFIG_HOME (null or empty: ~/.config). The folder named by
// XDG_PICTURES_DIR in configHome/user-dirs.dirs, else home/Pictures; empty when there is no home.
std::string PicturesFolder(const char* home, const char* configHome);
// The same, from this process's environment.
std::string UserPicturesFolder();

}  // namespace eng
