#pragma once
// The move counter's, par's, best result's and hint's part of the driver's state dump.

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace game {

// Adds "moves", "par", "best" (null when none is stored), "stars" (the clear's, null before it) and
// "hint" ({"index", "delta"} of the shown move, or null); all null outside the game scene.
void AddParState(const eng::World& world, nlohmann::json& state);

}  // namespace game
