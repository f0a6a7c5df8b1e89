#pragma once
// Triangle meshes of the shapes a MeshRenderer names, built in code (no model files).

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

struct MeshVertex {
    Vec3 Position;
    Vec3 Normal;
};

struct MeshData {
    std::vector<MeshVertex> Vertices;
    std::vector<uint32_t> Indices;  // triangles, counter-clockwise seen from outside
    Vec3 Min{0.0f};
    Vec3 Max{0.0f};

    void ComputeBounds();
};

// Every builder centres its shape on the origin. Round shapes lie along y.
namespace MeshBuilder {

constexpr int ROUND_SEGMENTS = 24;  // around a circle
constexpr int CORNER_SEGMENTS = 4;  // per 90 degrees of a rounded edge

MeshData Box(Vec3 size);
// A box whose edges and corners are rounded with the given radius (clamped to half the thinnest side).
// Zero segments gives the cheapest form: flat faces joined by one bevel per edge and one triangle per
// corner, whose blended normals still light like a rounded edge.
MeshData RoundedBox(Vec3 size, float radius, int cornerSegments = CORNER_SEGMENTS);
// An ellipsoid filling the size.
MeshData Sphere(Vec3 size, int slices = ROUND_SEGMENTS, int stacks = ROUND_SEGMENTS / 2);
// Along y: a cylinder of height size.y with half-ellipsoid ends of radius size.x / 2 (size.z / 2 in z).
MeshData Capsule(Vec3 size, int slices = ROUND_SEGMENTS, int capStacks = ROUND_SEGMENTS / 4);
MeshData Cylinder(Vec3 size, int slices = ROUND_SEGMENTS);
// Base at -size.y / 2, apex at +size.y / 2.
MeshData Cone(Vec3 size, int slices = ROUND_SEGMENTS);
// In the x-z plane, facing +y.
MeshData Plane(Vec3 size);

MeshData ForShape(MeshShape shape, Vec3 size, float rounding);

}  // namespace MeshBuilder
}  // namespace eng
