/*
 * Builds each primitive mesh on the CPU and checks its vertices and indices directly, with no
 * window or GL context. One table of expected bounds drives both the size test and the winding
 * test, so a row added there is covered by both. The normal tests name their shapes themselves,
 * because the outward check that suits convex solids does not hold for a torus.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "app/desktop/PrimitiveGeometry.h"

using desk::MeshData;
using desk::Primitive;
using desk::PrimitiveGeometry;

namespace {

glm::vec3 pos(const desk::MeshVertex& v) { return {v.px, v.py, v.pz}; }
glm::vec3 normal(const desk::MeshVertex& v) { return {v.nx, v.ny, v.nz}; }

// Opposite corners of the unscaled mesh's bounding box. A cylinder runs from -1 to 1 in y, so a y
// scale of 2 makes it 4 units tall, while a box would be 2.
struct Expected {
    Primitive primitive;
    glm::vec3 min, max;
};

// The documented sizes: what a scene's scale multiplies.
const Expected kSizes[] = {
    {Primitive::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {Primitive::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {Primitive::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {Primitive::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {Primitive::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {Primitive::Torus, {-0.5f, -0.15f, -0.5f}, {0.5f, 0.15f, 0.5f}},
    {Primitive::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
    {Primitive::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
};

}  // namespace

TEST(PrimitiveGeometry, MatchesTheDocumentedSizeOfEveryPrimitive) {
    for (const Expected& e : kSizes) {
        SCOPED_TRACE(PrimitiveGeometry::name(e.primitive));
        MeshData m = PrimitiveGeometry::build(e.primitive);
        ASSERT_FALSE(m.vertices.empty());
        // The bounds start inside out, so the first vertex replaces both.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (auto& v : m.vertices) {
            lo = glm::min(lo, pos(v));
            hi = glm::max(hi, pos(v));
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], e.min[a], 2e-3f) << "axis " << a;
            EXPECT_NEAR(hi[a], e.max[a], 2e-3f) << "axis " << a;
        }
    }
}

// Culling keeps the faces whose winding agrees with their normals: a mesh wound the wrong way
// would vanish on screen, or show only its inside.
TEST(PrimitiveGeometry, WindsEveryTriangleCounterClockwiseAroundItsOutwardNormal) {
    for (const Expected& e : kSizes) {
        SCOPED_TRACE(PrimitiveGeometry::name(e.primitive));
        MeshData m = PrimitiveGeometry::build(e.primitive);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        int checked = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const auto& a = m.vertices[m.indices[i]];
            const auto& b = m.vertices[m.indices[i + 1]];
            const auto& c = m.vertices[m.indices[i + 2]];
            // With a at the origin, b at (1,0,0) and c at (0,1,0) this gives (0,0,1):
            // counter-clockwise seen from +z.
            glm::vec3 face = glm::cross(pos(b) - pos(a), pos(c) - pos(a));
            if (glm::length(face) < 1e-7f) continue;  // the degenerate slivers at a pole
            // Only the sign of the dot product matters, so the sum needs no normalizing.
            glm::vec3 n = normal(a) + normal(b) + normal(c);
            EXPECT_GT(glm::dot(face, n), 0.f) << "triangle " << i / 3;
            ++checked;
        }
        // Fails a mesh whose triangles were all skipped as degenerate, or that has none.
        EXPECT_GT(checked, 0);
    }
}

TEST(PrimitiveGeometry, GivesUnitNormalsThatPointAwayFromTheSolid) {
    for (Primitive p : {Primitive::Box, Primitive::Sphere, Primitive::Cylinder, Primitive::Capsule, Primitive::Cone}) {
        SCOPED_TRACE(PrimitiveGeometry::name(p));
        for (auto& v : PrimitiveGeometry::build(p).vertices) {
            EXPECT_NEAR(glm::length(normal(v)), 1.f, 1e-3f);
            // Convex shapes: the normal never points back toward the centre.
            if (glm::length(pos(v)) > 1e-4f) {
                EXPECT_GE(glm::dot(normal(v), pos(v)), -1e-4f);
            }
        }
    }
    for (auto& v : PrimitiveGeometry::build(Primitive::Torus).vertices) {
        glm::vec3 p = pos(v);
        // The nearest point on the circle at the middle of the tube, radius 0.35. On the inner
        // rim, p = (0.2,0,0) gives p - tube = (-0.15,0,0), so an outward normal there points
        // toward the origin.
        glm::vec3 tube = 0.35f * glm::normalize(glm::vec3(p.x, 0, p.z));
        EXPECT_GT(glm::dot(normal(v), p - tube), 0.f);
    }
}
