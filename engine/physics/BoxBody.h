#pragma once
// An axis-aligned box collision body that follows its object's world transform (mirrors included).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

struct Bounds {
    Vec3 Min{0.0f}, Max{0.0f};
    bool Contains(Vec3 p) const {
        return p.x > Min.x && p.x < Max.x && p.y > Min.y && p.y < Max.y && p.z > Min.z && p.z < Max.z;
    }
    bool Overlaps(const Bounds& o, float epsilon = 1e-4f) const {
        return Min.x < o.Max.x - epsilon && o.Min.x < Max.x - epsilon && Min.y < o.Max.y - epsilon &&
               o.Min.y < Max.y - epsilon && Min.z < o.Max.z - epsilon && o.Min.z < Max.z - epsilon;
    }
};

class BoxBody : public Component {
public:
    Vec3 Center{0.0f};  // local
    Vec3 Size{1.0f};    // local
    bool IsTrigger = false;
    // Keeps the body at its set size whatever its own object's scale does (a piece whose look grows
    // in must still stop its neighbours on the grid lines).
    bool IgnoreOwnScale = false;

    Bounds WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
