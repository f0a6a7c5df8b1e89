#pragma once
// Marker: the widgets on this object keep their own colour when a button above them changes state.

#include "engine/core/Component.h"

namespace eng {

class IgnoreTweenEffected : public Component {};

}  // namespace eng
