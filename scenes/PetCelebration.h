#pragma once
// The pets' two widget tweens: a gentle breathing while they wait, and happy hops after a clear.

#include "engine/core/Object.h"

namespace game {

void AddPetCelebration(eng::Object& pivot);

}  // namespace game
