#pragma once
// The game's own sprite art (the skin screen's slots, the coin, the gem), added to the renderer's painted
// atlas beside its generic shapes. The app registers it once at start-up, before a window opens.

namespace game {

void RegisterGameSprites();

}  // namespace game
