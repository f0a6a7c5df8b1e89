#pragma once
// Collision layers of the game scene: what stops a sliding block, and what casts never see.

#include <cstdint>

#include "engine/physics/Physics.h"

namespace game {

inline constexpr int LAYER_DEFAULT = 0;
inline constexpr int LAYER_BLOCK = 8;       // every piece on either board
inline constexpr int LAYER_BORDER = 9;      // borders and the stoppers behind the goals
inline constexpr int LAYER_GOAL = 10;       // goal triggers: never in a block's mask
inline constexpr int LAYER_PET = 11;        // the pets' own bodies: never in a block's mask
inline constexpr int LAYER_GOAL_GATE = 12;  // the goal cells, closed to every piece but the pets
inline constexpr int LAYER_UI = 5;

inline constexpr uint32_t BLOCK_MASK = eng::LayerBit(LAYER_BLOCK) | eng::LayerBit(LAYER_BORDER);
// A plain piece along x in the exit row stops at the opening; only a pet slides into its goal.
inline constexpr uint32_t PIECE_MASK = BLOCK_MASK | eng::LayerBit(LAYER_GOAL_GATE);

}  // namespace game
