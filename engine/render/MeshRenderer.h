#pragma once
// What a 3D object looks like: a shape built in code, its size, colour and surface. The OpenGL
// renderer draws every active one; headless runs simply carry the data.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class MeshShape { Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Plane };

class MeshRenderer : public Component {
public:
    MeshShape Shape = MeshShape::Box;
    Vec3 Offset{0.0f};                   // local, from the object's origin
    Vec3 Size{1.0f};                     // local extents (diameters for round shapes)
    Quat Rotation = IdentityRotation();  // local, on top of the object's
    float Rounding = 0.15f;              // corner radius of rounded boxes, in local units
    Color Tint = Color::White();
    float Shininess = 0.3f;  // 0 matte .. 1 glossy
    float Emission = 0.0f;   // glow added on top of lighting (hints, highlights)
    bool CastShadow = true;  // a soft blob under the piece
    // World height of the surface the blob lies on; unset puts it at the piece's own base. A piece
    // lifted above its floor gets a wider, fainter blob.
    std::optional<float> ShadowFloorY;
    // Never moves (trays, walls): on a renderer that keeps a picture of each view, drawn into it with
    // the sky once and copied into each frame until it or the view changes. Other opaque pieces join
    // the picture once they have held still a few frames; see-through ones are drawn every frame.
    bool Static = false;
};

}  // namespace eng
