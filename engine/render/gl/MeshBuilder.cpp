#include "engine/render/gl/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace eng {

void MeshData::ComputeBounds() {
    if (Vertices.empty()) {
        Min = Max = Vec3(0.0f);
        return;
    }
    Min = Max = Vertices[0].Position;
    for (const MeshVertex& v : Vertices) {
        Min = glm::min(Min, v.Position);
        Max = glm::max(Max, v.Position);
    }
}

namespace MeshBuilder {
namespace {

constexpr float PI = 3.14159265358979f;
constexpr float EPSILON = 1e-6f;

// Grid coordinates along one side of a rounded box face: the curved strip at each end is spaced so
// the normals turn in equal angles, the flat middle is a single span.
std::vector<float> FaceCoordinates(float half, float radius, int segments) {
    std::vector<float> out;
    if (radius < EPSILON) return {-half, half};
    for (int i = 0; i <= segments; ++i)
        out.push_back(-half + radius - radius * std::tan(PI / 4 * float(segments - i) / float(segments)));
    float flat = half - radius;
    for (int i = 0; i <= segments; ++i) {
        float x = flat + radius * std::tan(PI / 4 * float(i) / float(segments));
        if (i == 0 && flat < EPSILON) continue;  // the two strips meet: no flat middle
        out.push_back(x);
    }
    return out;
}

// One point of a surface of revolution: radius from the y axis, height, and the normal in the
// (radius, y) plane.
struct ProfilePoint {
    float R, Y, NR, NY;
};

// Revolves each profile strip (ordered from top to bottom) around y with unit radius, then stretches
// x and z to the size, correcting the normals for the stretch.
MeshData Revolve(const std::vector<std::vector<ProfilePoint>>& strips, Vec3 size, int slices) {
    MeshData mesh;
    float sx = size.x * 0.5f, sz = size.z * 0.5f;
    for (const auto& strip : strips) {
        uint32_t base = static_cast<uint32_t>(mesh.Vertices.size());
        for (const ProfilePoint& p : strip) {
            for (int j = 0; j <= slices; ++j) {
                float phi = 2 * PI * float(j % slices) / float(slices);
                float c = std::cos(phi), s = std::sin(phi);
                Vec3 position(p.R * c * sx, p.Y, p.R * s * sz);
                Vec3 normal(p.NR * c / std::max(sx, EPSILON), p.NY, p.NR * s / std::max(sz, EPSILON));
                mesh.Vertices.push_back({position, glm::normalize(normal)});
            }
        }
        uint32_t row = static_cast<uint32_t>(slices + 1);
        for (size_t k = 0; k + 1 < strip.size(); ++k) {
            bool topPoint = strip[k].R < EPSILON, bottomPoint = strip[k + 1].R < EPSILON;
            for (int j = 0; j < slices; ++j) {
                uint32_t a = base + uint32_t(k) * row + uint32_t(j), d = a + 1;
                uint32_t b = a + row, c = b + 1;
                if (!bottomPoint) mesh.Indices.insert(mesh.Indices.end(), {a, c, b});
                if (!topPoint) mesh.Indices.insert(mesh.Indices.end(), {a, d, c});
            }
        }
    }
    mesh.ComputeBounds();
    return mesh;
}

// A flat disc at height y facing up (ny = 1) or down (ny = -1), as a profile strip.
std::vector<ProfilePoint> Disc(float y, float ny) {
    if (ny > 0) return {{0, y, 0, 1}, {1, y, 0, 1}};
    return {{1, y, 0, -1}, {0, y, 0, -1}};
}

// Adds a triangle wound counter-clockwise as seen from the side its corners' normals face.
void OutwardTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = mesh.Vertices;
    Vec3 face = glm::cross(v[b].Position - v[a].Position, v[c].Position - v[a].Position);
    if (glm::dot(face, v[a].Normal + v[b].Normal + v[c].Normal) < 0) std::swap(b, c);
    mesh.Indices.insert(mesh.Indices.end(), {a, b, c});
}

// Four corners per face with the face's normal; the edges and corners between faces are spanned by
// quads and triangles over those same corners.
MeshData BevelledBox(Vec3 half, Vec3 inner) {
    MeshData mesh;
    // Vertex of the face on `axis` at the corner with these signs (the sign on `axis` picks the face).
    auto index = [](int axis, Vec3 signs) {
        int bits = (signs.x > 0 ? 1 : 0) | (signs.y > 0 ? 2 : 0) | (signs.z > 0 ? 4 : 0);
        return static_cast<uint32_t>(axis * 8 + bits);
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (int bits = 0; bits < 8; ++bits) {
            Vec3 signs((bits & 1) ? 1.0f : -1.0f, (bits & 2) ? 1.0f : -1.0f, (bits & 4) ? 1.0f : -1.0f);
            Vec3 position = signs * inner;
            position[axis] = signs[axis] * half[axis];
            Vec3 normal(0.0f);
            normal[axis] = signs[axis];
            mesh.Vertices.push_back({position, normal});
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            auto at = [&](float su, float sv) {
                Vec3 signs(0.0f);
                signs[axis] = s;
                signs[u] = su;
                signs[v] = sv;
                return index(axis, signs);
            };
            OutwardTriangle(mesh, at(-1, -1), at(1, -1), at(1, 1));
            OutwardTriangle(mesh, at(-1, -1), at(1, 1), at(-1, 1));
        }
    }
    // Each edge joins the faces on two axes; it runs along the third.
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            int c = 3 - a - b;
            for (float sa : {-1.0f, 1.0f}) {
                for (float sb : {-1.0f, 1.0f}) {
                    auto at = [&](int face, float sc) {
                        Vec3 signs(0.0f);
                        signs[a] = sa;
                        signs[b] = sb;
                        signs[c] = sc;
                        return index(face, signs);
                    };
                    OutwardTriangle(mesh, at(a, -1), at(a, 1), at(b, 1));
                    OutwardTriangle(mesh, at(a, -1), at(b, 1), at(b, -1));
                }
            }
        }
    }
    for (int bits = 0; bits < 8; ++bits) {
        Vec3 signs((bits & 1) ? 1.0f : -1.0f, (bits & 2) ? 1.0f : -1.0f, (bits & 4) ? 1.0f : -1.0f);
        OutwardTriangle(mesh, index(0, signs), index(1, signs), index(2, signs));
    }
    mesh.ComputeBounds();
    return mesh;
}

}  // namespace

MeshData Box(Vec3 size) {
    return RoundedBox(size, 0.0f, 1);
}

MeshData RoundedBox(Vec3 size, float radius, int cornerSegments) {
    MeshData mesh;
    Vec3 half = glm::abs(size) * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    Vec3 inner = half - Vec3(radius);
    if (cornerSegments <= 0 && radius >= EPSILON) return BevelledBox(half, inner);
    cornerSegments = std::max(cornerSegments, 1);
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            // u x v points out of the face, so the grid below winds counter-clockwise from outside.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            if (sign < 0) std::swap(u, v);
            std::vector<float> us = FaceCoordinates(half[u], radius, cornerSegments);
            std::vector<float> vs = FaceCoordinates(half[v], radius, cornerSegments);
            uint32_t base = static_cast<uint32_t>(mesh.Vertices.size());
            for (float y : vs) {
                for (float x : us) {
                    Vec3 p(0.0f);
                    p[axis] = sign * half[axis];
                    p[u] = x;
                    p[v] = y;
                    Vec3 normal(0.0f);
                    normal[axis] = sign;
                    Vec3 position = p;
                    if (radius >= EPSILON) {
                        Vec3 core = glm::clamp(p, -inner, inner);
                        normal = glm::normalize(p - core);
                        position = core + normal * radius;
                    }
                    mesh.Vertices.push_back({position, normal});
                }
            }
            uint32_t row = static_cast<uint32_t>(us.size());
            for (uint32_t j = 0; j + 1 < vs.size(); ++j) {
                for (uint32_t i = 0; i + 1 < row; ++i) {
                    uint32_t a = base + j * row + i, b = a + 1, c = b + row, d = a + row;
                    mesh.Indices.insert(mesh.Indices.end(), {a, b, c, a, c, d});
                }
            }
        }
    }
    mesh.ComputeBounds();
    return mesh;
}

MeshData Sphere(Vec3 size, int slices, int stacks) {
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    float ry = size.y * 0.5f;
    std::vector<ProfilePoint> strip;
    for (int i = 0; i <= stacks; ++i) {
        float theta = PI * float(i) / float(stacks);
        float r = std::sin(theta), y = std::cos(theta);
        if (i == 0 || i == stacks) r = 0.0f;
        strip.push_back({r, ry * y, r, y / std::max(ry, EPSILON)});
    }
    return Revolve({strip}, size, slices);
}

MeshData Capsule(Vec3 size, int slices, int capStacks) {
    slices = std::max(slices, 3);
    capStacks = std::max(capStacks, 1);
    float capRadius = std::min(0.5f * std::min(size.x, size.z), 0.5f * size.y);
    float straight = std::max(0.0f, 0.5f * size.y - capRadius);
    std::vector<ProfilePoint> strip;
    for (int end = 0; end < 2; ++end) {
        for (int i = 0; i <= capStacks; ++i) {
            float theta = PI * 0.5f * (float(i) / float(capStacks) + float(end));
            float r = std::sin(theta), y = std::cos(theta);
            if (end == 0 && i == 0) r = 0.0f;
            if (end == 1 && i == capStacks) r = 0.0f;
            float centre = end == 0 ? straight : -straight;
            strip.push_back({r, centre + capRadius * y, r, y / std::max(capRadius, EPSILON)});
        }
    }
    return Revolve({strip}, size, slices);
}

MeshData Cylinder(Vec3 size, int slices) {
    float h = size.y * 0.5f;
    return Revolve({Disc(h, 1), {{1, h, 1, 0}, {1, -h, 1, 0}}, Disc(-h, -1)}, size, std::max(slices, 3));
}

MeshData Cone(Vec3 size, int slices) {
    float h = size.y * 0.5f;
    // The side's normal in the (radius, y) plane before stretching: radius 1, height 2h.
    float nr = 2 * h, ny = 1;
    return Revolve({{{0, h, nr, ny}, {1, -h, nr, ny}}, Disc(-h, -1)}, size, std::max(slices, 3));
}

MeshData Plane(Vec3 size) {
    MeshData mesh;
    float hx = size.x * 0.5f, hz = size.z * 0.5f;
    Vec3 up(0, 1, 0);
    mesh.Vertices = {{{-hx, 0, -hz}, up}, {{-hx, 0, hz}, up}, {{hx, 0, hz}, up}, {{hx, 0, -hz}, up}};
    mesh.Indices = {0, 1, 2, 0, 2, 3};
    mesh.ComputeBounds();
    return mesh;
}

MeshData ForShape(MeshShape shape, Vec3 size, float rounding) {
    switch (shape) {
        case MeshShape::Box:
            return Box(size);
        case MeshShape::RoundedBox:
            return RoundedBox(size, rounding);
        case MeshShape::Sphere:
            return Sphere(size);
        case MeshShape::Capsule:
            return Capsule(size);
        case MeshShape::Cylinder:
            return Cylinder(size);
        case MeshShape::Cone:
            return Cone(size);
        case MeshShape::Plane:
            return Plane(size);
    }
    return Box(size);
}

}  // namespace MeshBuilder
}  // namespace eng
