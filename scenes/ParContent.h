#pragma once
// The game scene's part for par and hints: the move counter, the clear panel's moves, par, best,
// "Perfect!" and stars, the hint button on the play bar and the hint's arrow over the boards.

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

class UIController;

// Needs the play buttons and the clear panel built first; leaves the UI objects to wake with `uiRoot`.
void BuildParContent(eng::World& world, eng::Object& uiRoot, UIController& ui);

}  // namespace game
