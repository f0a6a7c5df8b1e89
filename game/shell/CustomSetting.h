#pragma once
// Marker component carried by scene objects that hold custom settings; nothing reads it.

#include "engine/core/Component.h"

namespace game {

class CustomSetting : public eng::Component {};

}  // namespace game
