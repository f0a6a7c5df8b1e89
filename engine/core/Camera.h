#pragma once
// A perspective camera looking down its object's local -z; converts between screen and world.
//
// Screen points are in pixels with the origin at the top-left corner, as the platform reports them.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Camera : public Component {
public:
    float FieldOfView = 40.0f;  // vertical, degrees
    float Near = 0.3f;
    float Far = 200.0f;
    bool Main = true;
    Color Background{0.55f, 0.75f, 0.95f, 1.0f};

    // Points the camera's object at a world point.
    void LookAt(Vec3 target, Vec3 up = Vec3(0, 1, 0));

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    float Aspect() const;

    // A world point `depth` units in front of the camera under the screen point.
    Vec3 ScreenToWorldPoint(Vec2 screen, float depth) const;
    // (x, y) in pixels and z = depth in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    void ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const;
};

}  // namespace eng
