/*
 * Works out the view, the projection and the screen conversions on each call from the object's
 * pose, the lens fields and the world's screen size, so nothing is cached. ScreenToWorldPoint and
 * WorldToScreenPoint use the same half-height maths in opposite directions, so a change to one
 * needs its match in the other.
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
    // The view matrix maps world to camera, so the inverse of its rotation part is the camera's
    // own turn.
    GetObject().SetLocalRotation(glm::quat_cast(glm::inverse(Mat4(glm::mat3(view)))));
}

float Camera::Aspect() const {
    Vec2 size = GetWorld().ScreenSize();
    return size.y > 0 ? size.x / size.y : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    Mat4 pose = glm::translate(Mat4(1.0f), GetObject().Position()) * glm::mat4_cast(GetObject().Rotation());
    return glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(FieldOfView), Aspect(), Near, Far);
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, float depth) const {
    Vec2 size = GetWorld().ScreenSize();
    float ndcX = 2.0f * screen.x / size.x - 1.0f;
    // Pixel y grows downwards and ndc y upwards: at 800 by 600, pixel (800, 0) gives ndc (1, 1).
    float ndcY = 1.0f - 2.0f * screen.y / size.y;
    float halfHeight = std::tan(glm::radians(FieldOfView) * 0.5f) * depth;
    Vec3 view(ndcX * halfHeight * Aspect(), ndcY * halfHeight, -depth);
    Mat4 pose = glm::translate(Mat4(1.0f), GetObject().Position()) * glm::mat4_cast(GetObject().Rotation());
    return Vec3(pose * Vec4(view, 1.0f));
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 size = GetWorld().ScreenSize();
    Vec3 view = Vec3(ViewMatrix() * Vec4(world, 1.0f));
    float depth = -view.z;
    float halfHeight = std::tan(glm::radians(FieldOfView) * 0.5f) * depth;
    float ndcX = view.x / (halfHeight * Aspect());
    float ndcY = view.y / halfHeight;
    return Vec3((ndcX + 1.0f) * 0.5f * size.x, (1.0f - ndcY) * 0.5f * size.y, depth);
}

void Camera::ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
    origin = GetObject().Position();
    direction = glm::normalize(ScreenToWorldPoint(screen, 1.0f) - origin);
}

}  // namespace eng
