#pragma once
// A taller (or wider) box than its object's body that still counts as the object for a press: a
// pet's head and ears above its block pick the block.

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
