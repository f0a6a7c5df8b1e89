#pragma once
// The game scene's part for the level list and replays: the title's levels button with the star
// total, the list itself, and the replay's look (no reward on its clear panel, a skip that leaves).

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

class UIController;

// Needs the HUD, the play buttons and the clear panel built first; leaves the UI objects to wake with
// `uiRoot`.
void BuildLevelListContent(eng::World& world, eng::Object& uiRoot, UIController& ui);

}  // namespace game
