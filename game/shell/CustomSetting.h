#pragma once
// Marker component carried by scene objects that hold custom settings; nothing reads it.
// Kept, not placed: with no reader, the game scene attaches it to no object.

#include "engine/core/Component.h"

namespace game {

class CustomSetting : public eng::Component {};

}  // namespace game
