/*
 * Turns a camera's pose, field of view and viewport into matrices and converts points between
 * screen pixels and the world. The pose is read from the owning object on each call, so nothing is
 * cached. PixelRect settles the rectangle for both projection and point conversions, which keeps
 * them in agreement. Picking runs from ScreenToWorldPoint through ScreenPointToRay to
 * ScreenToPlaneAtHeight.
 */
#include "engine/core/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

void Camera::LookAt(Vec3 target, Vec3 up) {
    Vec3 eye = GetObject().Position();
    Mat4 view = glm::lookAt(eye, target, up);
    // The view matrix takes world to camera space, so its inverse is the camera's own rotation;
    // the 3x3 cut drops the translation first.
    GetObject().SetLocalRotation(glm::quat_cast(glm::inverse(Mat4(glm::mat3(view)))));
}

Rect Camera::PixelRect() const {
    if (Viewport.width > 0.0f && Viewport.height > 0.0f) return Viewport;
    Vec2 size = GetWorld().ScreenSize();
    return {0.0f, 0.0f, size.x, size.y};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

bool Camera::Shows(Vec3 world) const {
    return !Keeps || glm::dot(world - Keeps->Point, Keeps->Normal) >= 0.0f;
}

bool Camera::Shows(const Object& object) const {
    return Shows(object.Position());
}

Mat4 Camera::ViewMatrix() const {
    // Scale stays out of the pose, so a scaled object does not distort the view.
    Mat4 pose = glm::translate(Mat4(1.0f), GetObject().Position()) * glm::mat4_cast(GetObject().Rotation());
    return glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(FieldOfView), Aspect(), Near, Far);
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, float depth) const {
    Rect r = PixelRect();
    float ndcX = r.width > 0 ? 2.0f * (screen.x - r.x) / r.width - 1.0f : 0.0f;
    // Screen y grows downward and camera y upward, hence the flip: in a viewport 600 high starting
    // at 0, y = 150 gives 1 - 300/600 = 0.5.
    float ndcY = r.height > 0 ? 1.0f - 2.0f * (screen.y - r.y) / r.height : 0.0f;
    float halfHeight = std::tan(glm::radians(FieldOfView) * 0.5f) * depth;
    Vec3 view(ndcX * halfHeight * Aspect(), ndcY * halfHeight, -depth);
    Mat4 pose = glm::translate(Mat4(1.0f), GetObject().Position()) * glm::mat4_cast(GetObject().Rotation());
    return Vec3(pose * Vec4(view, 1.0f));
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return Project(GetObject().Position(), GetObject().Rotation(), FieldOfView, PixelRect(), world);
}

Vec3 Camera::Project(Vec3 position, Quat rotation, float fieldOfView, Rect viewport, Vec3 world) {
    Mat4 pose = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
    Vec3 view = Vec3(glm::inverse(pose) * Vec4(world, 1.0f));
    // Negative for a point behind the camera, which the returned z passes on.
    float depth = -view.z;
    float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * depth;
    float aspect = viewport.height > 0 ? viewport.width / viewport.height : 1.0f;
    float ndcX = view.x / (halfHeight * aspect);
    float ndcY = view.y / halfHeight;
    return Vec3(viewport.x + (ndcX + 1.0f) * 0.5f * viewport.width,
                viewport.y + (1.0f - ndcY) * 0.5f * viewport.height, depth);
}

void Camera::ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
    origin = GetObject().Position();
    direction = glm::normalize(ScreenToWorldPoint(screen, 1.0f) - origin);
}

bool Camera::ScreenToPlaneAtHeight(Vec2 screen, float y, Vec3& point) const {
    Vec3 origin, direction;
    ScreenPointToRay(screen, origin, direction);
    if (std::fabs(direction.y) < 1e-6f) return false;
    float t = (y - origin.y) / direction.y;
    // An eye at height 10 with direction.y -0.5 reaches height 0 at t = 20; the negated test also
    // refuses a NaN.
    if (!(t > 0.0f)) return false;
    point = origin + direction * t;
    return true;
}

}  // namespace eng
