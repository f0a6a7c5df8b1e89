#pragma once
// Who the game is to the platforms it runs on, written once: every main and test fixture gives these
// to its platform, which knows no game of its own. Saved data is found by them (the desktop keeps it
// in <prefs>/Telvor/Shuntling, a running copy holds shuntling.lock in it), so they never change.

namespace game {

struct GameIdentity {
    static constexpr const char* TITLE = "Shuntling";  // the window's title
    // The desktop's per-user folder is <prefs>/<ORGANIZATION>/<APPLICATION>.
    static constexpr const char* ORGANIZATION = "Telvor";
    static constexpr const char* APPLICATION = "Shuntling";
    // The store's name for the game, on every platform: its store page is opened by it.
    static constexpr const char* PACKAGE_NAME = "com.telvor.Shuntling";
    // The file a running copy locks in its data folder; an older copy looks for the same one.
    static constexpr const char* LOCK_FILE = "shuntling.lock";
};

}  // namespace game
