#pragma once
// Marker that keeps a widget's own colour when its button changes state.

#include "engine/ui/IgnoreTweenEffected.h"

namespace game {

using IgnoreTweenEffected = eng::IgnoreTweenEffected;

}  // namespace game
