#pragma once
// What the screen looks like to a player, for the driver's dump and the layout checks: the screen
// and its safe area in pixels, and every named button with its rectangle and whether the current
// step means it to be seen and pressed.

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/ui/UIButton.h"

namespace game {

// Running, not slid out, taking clicks, and the topmost thing under its centre.
bool ButtonShown(eng::World& world, const eng::UIButton& button);
// Adds "screen" and "widgets".
void AddLayoutState(eng::World& world, nlohmann::json& state);

}  // namespace game
