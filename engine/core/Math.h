/*
 * Gives the GLM float types short names and adds plain value types for colours, rectangles and
 * edge insets.
 */
#pragma once
// Vector types shared by every layer.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline Quat IdentityRotation() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color Lerp(const Color& a, const Color& b, float t) {
        // t is not clamped: between 0 and 1, t = 1.5 gives 1.5.
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // Edges count as inside, so rectangles that touch both contain a point on their shared edge.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// Distances in from each edge of a rectangle.
struct EdgeInsets {
    float Top = 0, Right = 0, Bottom = 0, Left = 0;
};

}  // namespace eng
