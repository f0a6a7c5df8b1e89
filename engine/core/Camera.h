#pragma once
// A perspective camera looking down its object's local -z; converts between screen and world.
//
// Screen points are in pixels with the origin at the top-left corner, as the platform reports them.
// A camera draws into its viewport, a rectangle of the screen (the whole screen by default); cameras
// draw in ascending Order, each over the ones before it inside its own rectangle.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Object;

class Camera : public Component {
public:
    float FieldOfView = 40.0f;  // vertical, degrees
    float Near = 0.3f;
    float Far = 200.0f;
    bool Main = true;
    Color Background{0.55f, 0.75f, 0.95f, 1.0f};
    // In screen pixels; an empty rectangle is the whole screen.
    Rect Viewport{};
    int Order = 0;
    // Where the camera draws and lets a press reach: everywhere, or only on the front side of a
    // plane (by an object's world position), so each of two stacked views shows its own board only.
    struct HalfSpace {
        Vec3 Point{0.0f};
        Vec3 Normal{0.0f};
    };
    std::optional<HalfSpace> Keeps;

    // Points the camera's object at a world point.
    void LookAt(Vec3 target, Vec3 up = Vec3(0, 1, 0));

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    float Aspect() const;
    // The viewport resolved against the screen, in pixels.
    Rect PixelRect() const;
    // Whether the camera draws what stands at this world point, or this object.
    bool Shows(Vec3 world) const;
    bool Shows(const Object& object) const;

    // A world point `depth` units in front of the camera under the screen point.
    Vec3 ScreenToWorldPoint(Vec2 screen, float depth) const;
    // (x, y) in pixels and z = depth in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The same for a camera placed at `position`, turned by `rotation`, drawing into `viewport`: what
    // a camera would show before it is moved there.
    static Vec3 Project(Vec3 position, Quat rotation, float fieldOfView, Rect viewport, Vec3 world);
    void ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const;
    // Where the ray under a screen point meets the horizontal plane at height y; false when it
    // runs parallel to it or meets it behind the camera.
    bool ScreenToPlaneAtHeight(Vec2 screen, float y, Vec3& point) const;
};

}  // namespace eng
