#pragma once
// A taller (or wider) box than its object's body that still counts as the object for a press: what
// stands on a body or sticks out of it (a figure on top, a handle) picks the body it belongs to.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class PickExtent : public Component {
public:
    // In the object's own space.
    Vec3 Center{0.0f};
    Vec3 Size{1.0f};
};

}  // namespace eng
