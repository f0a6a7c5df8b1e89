#pragma once
// The window plays the game by itself: the solver's moves dragged through the pointer, the next
// button pressed after each clear, on saved data of its own (the player's progress is not touched).

#include <iosfwd>

namespace eng {
class SdlPlatform;
}

namespace game {

// Plays `count` levels from level `first` in the open window, one line per level on out; stops early
// when the window is closed or --frames runs out. 0 when every level played was cleared.
int RunDesktopAutoplay(eng::SdlPlatform& platform, int count, int first, std::ostream& out);

}  // namespace game
