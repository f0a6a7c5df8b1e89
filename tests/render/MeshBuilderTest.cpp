// The shapes built in code: how many vertices and triangles, unit normals, outward winding, bounds.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/gl/MeshBuilder.h"

namespace {

using eng::MeshData;
using eng::Vec3;
namespace MeshBuilder = eng::MeshBuilder;

struct ShapeCase {
    const char* Name;
    MeshData Mesh;
    size_t Vertices;
    size_t Triangles;
    Vec3 Size;  // expected extent of the bounds
};

std::vector<ShapeCase> Shapes() {
    // Segment counts picked so the formulas are easy to check by hand, and divisible by four so the
    // rings reach the full width along both x and z.
    return {
        {"Box", MeshBuilder::Box({2, 1, 3}), 24, 12, {2, 1, 3}},
        // Flat faces, one bevel per edge, one triangle per corner.
        {"RoundedBoxBevelled",
         MeshBuilder::RoundedBox({2, 1, 3}, 0.2f, 0),
         24,
         6 * 2 + 12 * 2 + 8,
         {2, 1, 3}},
        {"RoundedBoxOneSegment", MeshBuilder::RoundedBox({2, 1, 3}, 0.2f, 1), 6 * 16, 6 * 9 * 2, {2, 1, 3}},
        {"RoundedBoxThreeSegments",
         MeshBuilder::RoundedBox({1, 1, 1}, 0.25f, 3),
         6 * 64,
         6 * 49 * 2,
         {1, 1, 1}},
        // A radius of half the side leaves no flat middle: the two strips meet.
        {"RoundedBoxAllRound", MeshBuilder::RoundedBox({1, 1, 1}, 0.5f, 2), 6 * 25, 6 * 16 * 2, {1, 1, 1}},
        {"Sphere", MeshBuilder::Sphere({1, 1, 1}, 8, 4), 5 * 9, 2 * 8 * 3, {1, 1, 1}},
        {"Ellipsoid", MeshBuilder::Sphere({2, 1, 0.5f}, 12, 6), 7 * 13, 2 * 12 * 5, {2, 1, 0.5f}},
        {"Capsule", MeshBuilder::Capsule({0.5f, 2, 0.5f}, 8, 2), 6 * 9, 2 * 8 * 4, {0.5f, 2, 0.5f}},
        {"Cylinder", MeshBuilder::Cylinder({1, 2, 1}, 12), 6 * 13, 4 * 12, {1, 2, 1}},
        {"Cone", MeshBuilder::Cone({1, 1.5f, 1}, 12), 4 * 13, 2 * 12, {1, 1.5f, 1}},
        {"Plane", MeshBuilder::Plane({4, 0, 2}), 4, 2, {4, 0, 2}},
    };
}

TEST(MeshBuilder, VertexAndTriangleCountsMatchTheSegments) {
    for (const ShapeCase& c : Shapes()) {
        EXPECT_EQ(c.Mesh.Vertices.size(), c.Vertices) << c.Name;
        EXPECT_EQ(c.Mesh.Indices.size(), c.Triangles * 3) << c.Name;
        for (uint32_t index : c.Mesh.Indices) ASSERT_LT(index, c.Mesh.Vertices.size()) << c.Name;
    }
}

TEST(MeshBuilder, NormalsAreUnitLength) {
    for (const ShapeCase& c : Shapes())
        for (const eng::MeshVertex& v : c.Mesh.Vertices)
            ASSERT_NEAR(glm::length(v.Normal), 1.0f, 1e-4f) << c.Name;
}

TEST(MeshBuilder, BoundsAreCentredAndFillTheSize) {
    for (const ShapeCase& c : Shapes()) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(c.Mesh.Min[axis], -c.Size[axis] * 0.5f, 1e-4f) << c.Name << " axis " << axis;
            EXPECT_NEAR(c.Mesh.Max[axis], c.Size[axis] * 0.5f, 1e-4f) << c.Name << " axis " << axis;
        }
    }
}

// Back-face culling keeps only triangles wound counter-clockwise from outside, so each triangle's
// face normal must agree with the normals of its corners.
TEST(MeshBuilder, TrianglesWindCounterClockwiseFromOutside) {
    for (const ShapeCase& c : Shapes()) {
        const auto& v = c.Mesh.Vertices;
        int checked = 0;
        for (size_t i = 0; i < c.Mesh.Indices.size(); i += 3) {
            const auto& a = v[c.Mesh.Indices[i]];
            const auto& b = v[c.Mesh.Indices[i + 1]];
            const auto& d = v[c.Mesh.Indices[i + 2]];
            Vec3 face = glm::cross(b.Position - a.Position, d.Position - a.Position);
            if (glm::length(face) < 1e-7f) continue;  // where two strips meet
            Vec3 corners = a.Normal + b.Normal + d.Normal;
            ASSERT_GT(glm::dot(face, corners), 0.0f) << c.Name << " triangle " << i / 3;
            ++checked;
        }
        EXPECT_GT(checked, 0) << c.Name;
    }
}

TEST(MeshBuilder, RoundedBoxRadiusIsClampedToTheThinnestSide) {
    MeshData mesh = MeshBuilder::RoundedBox({2, 0.4f, 2}, 5.0f, 3);
    EXPECT_NEAR(mesh.Max.y - mesh.Min.y, 0.4f, 1e-4f);
    EXPECT_NEAR(mesh.Max.x - mesh.Min.x, 2.0f, 1e-4f);
    // With the radius at half the height, the top stays flat out to the rounded rim at 1 - 0.2.
    int flatTop = 0;
    for (const auto& vertex : mesh.Vertices) {
        Vec3 p = vertex.Position;
        if (std::abs(p.x) <= 0.8001f && std::abs(p.z) <= 0.8001f && p.y > 0.199f) {
            EXPECT_GT(glm::dot(vertex.Normal, Vec3(0, 1, 0)), 0.9999f);
            ++flatTop;
        }
    }
    EXPECT_GE(flatTop, 4);
}

TEST(MeshBuilder, ZeroRoundingGivesAPlainBox) {
    MeshData rounded = MeshBuilder::RoundedBox({1, 2, 3}, 0.0f, 4);
    MeshData box = MeshBuilder::Box({1, 2, 3});
    EXPECT_EQ(rounded.Vertices.size(), box.Vertices.size());
    EXPECT_EQ(rounded.Indices, box.Indices);
}

TEST(MeshBuilder, RoundedBoxCornersLieOnTheirSphere) {
    const float radius = 0.3f;
    MeshData mesh = MeshBuilder::RoundedBox({2, 2, 2}, radius, 4);
    Vec3 core(1.0f - radius);
    for (const auto& vertex : mesh.Vertices) {
        Vec3 p = vertex.Position;
        if (std::abs(p.x) > core.x && std::abs(p.y) > core.y && std::abs(p.z) > core.z) {
            Vec3 centre = glm::sign(p) * core;
            ASSERT_NEAR(glm::length(p - centre), radius, 1e-4f);
            ASSERT_GT(glm::dot(glm::normalize(p - centre), vertex.Normal), 0.9999f);
        }
    }
}

TEST(MeshBuilder, ShortCapsuleKeepsItsHeight) {
    // Shorter than it is wide: the ends flatten instead of poking out of the size.
    MeshData mesh = MeshBuilder::Capsule({1, 0.6f, 1}, 12, 3);
    EXPECT_NEAR(mesh.Max.y, 0.3f, 1e-4f);
    EXPECT_NEAR(mesh.Min.y, -0.3f, 1e-4f);
    EXPECT_NEAR(mesh.Max.x, 0.5f, 1e-4f);
}

TEST(MeshBuilder, ForShapeBuildsEveryShape) {
    using eng::MeshShape;
    for (MeshShape shape : {MeshShape::Box, MeshShape::RoundedBox, MeshShape::Sphere, MeshShape::Capsule,
                            MeshShape::Cylinder, MeshShape::Cone, MeshShape::Plane}) {
        MeshData mesh = MeshBuilder::ForShape(shape, {1, 1, 1}, 0.2f);
        EXPECT_FALSE(mesh.Indices.empty()) << int(shape);
        EXPECT_NEAR(mesh.Max.x, 0.5f, 1e-4f) << int(shape);
    }
}

}  // namespace
