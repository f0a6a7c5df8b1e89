/*
 * Gives an object a collision box: it joins the physics system while enabled, and its world bounds
 * are the axis-aligned box around its eight transformed corners, so a rotated body gets a larger
 * box than its own.
 */
#include "engine/physics/BoxBody.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

namespace eng {

Bounds BoxBody::WorldBounds() const {
    const Object& o = GetObject();
    Mat4 m = o.WorldMatrix();
    if (IgnoreOwnScale) {
        // Rebuilds the local matrix without its scale; the parents' scale still applies.
        m = glm::translate(Mat4(1.0f), o.LocalPosition()) * glm::mat4_cast(o.LocalRotation());
        if (o.Parent()) m = o.Parent()->WorldMatrix() * m;
    }
    Vec3 half = Size * 0.5f;
    Bounds b{Vec3(1e30f), Vec3(-1e30f)};
    for (int i = 0; i < 8; ++i) {
        Vec3 corner =
            Center + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        Vec3 w = Vec3(m * Vec4(corner, 1.0f));
        b.Min = glm::min(b.Min, w);
        b.Max = glm::max(b.Max, w);
    }
    return b;
}

void BoxBody::OnEnable() {
    GetWorld().System<Physics>().Register(this);
}
void BoxBody::OnDisable() {
    GetWorld().System<Physics>().Unregister(this);
}

}  // namespace eng
