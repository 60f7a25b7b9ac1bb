#pragma once
// World-space collision shapes and the exact tests between them.
//
// Sections: poses · shapes · building shapes · tests (contact, closest point, ray).
//
// Three kinds cover every collider: an oriented box, a sphere and a capsule. Spheres and capsules are
// both "rounded segments" (a segment swept by a radius; a sphere's segment has zero length), so one
// routine serves sphere-sphere, sphere-capsule and capsule-capsule. All lengths are world units.
#include <cstdint>

#include "engine/Math.h"

namespace eng {

class Object;

// ---- poses ----

// An object's world transform, computed in one walk up its parents (the same values as
// Object::position(), rotation() and lossyScale()).
struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
};
Pose worldPose(const Object& o);
// True when worldPose(o) read now would give what it gave while World::transformClock() stood at
// `clock`: no object from `o` up to its root changed its transform or parent since.
bool poseUnchangedSince(const Object& o, std::uint64_t clock);

// ---- shapes ----

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center{0};            // box centre, sphere centre, capsule midpoint
    Quat rotation{1, 0, 0, 0}; // box axes (world)
    Vec3 halfExtents{0};       // box half size along its own axes
    Vec3 a{0}, b{0};           // sphere and capsule: the core segment's end points (equal for a sphere)
    float radius = 0;          // sphere and capsule
    Vec3 boundsMin{0}, boundsMax{0};  // axis-aligned bounds in world space

    bool rounded() const { return kind != ShapeKind::Box; }
    bool operator==(const WorldShape& o) const;
};

// The result of a shape-against-shape test.
struct ShapeContact {
    float separation = 0;  // units; negative: penetration depth. For separated boxes a lower bound.
    Vec3 normal{0, 1, 0};  // unit; moving the first shape along it separates the two
    Vec3 point{0};         // world point near the touching surfaces
};

namespace geom {

// ---- building shapes (local centre and sizes in the object's space, scaled by its lossy scale) ----

WorldShape box(const Pose& pose, Vec3 localCenter, Vec3 size);
// Radius scaled by the largest scale axis.
WorldShape sphere(const Pose& pose, Vec3 localCenter, float radius);
// `direction` 0 x, 1 y, 2 z (anything else reads as y); radius scaled by the larger of the two other
// axes; the height is clamped to at least two radii (a capsule never gets shorter than its sphere).
WorldShape capsule(const Pose& pose, Vec3 localCenter, float radius, float height, int direction);

void translate(WorldShape& s, Vec3 delta);
// Inline: the pair searches call it for every candidate.
inline bool boundsOverlap(const WorldShape& a, const WorldShape& b, float margin = 0) {
    return a.boundsMin.x <= b.boundsMax.x + margin && b.boundsMin.x <= a.boundsMax.x + margin &&
           a.boundsMin.y <= b.boundsMax.y + margin && b.boundsMin.y <= a.boundsMax.y + margin &&
           a.boundsMin.z <= b.boundsMax.z + margin && b.boundsMin.z <= a.boundsMax.z + margin;
}

// ---- tests ----

// Signed distance between the shapes with the direction that separates `a` from `b`.
ShapeContact contact(const WorldShape& a, const WorldShape& b);
// True when the shapes overlap by more than nothing (touching surfaces do not count): the same answer
// as contact(a, b).separation < 0, sooner for shapes clearly apart.
bool overlaps(const WorldShape& a, const WorldShape& b);
// The point of the shape nearest `p`; `p` itself when it lies inside.
Vec3 closestPoint(const WorldShape& s, Vec3 p);
// First hit of the ray `origin + t·dir` (`dir` unit) with 0 <= t <= maxDistance. A ray that starts
// inside the shape does not hit it.
bool raycast(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, float* t, Vec3* normal);

// Closest points of two segments p1q1 and p2q2.
void closestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3* c1, Vec3* c2);
Vec3 closestPointOnSegment(Vec3 a, Vec3 b, Vec3 p);

}  // namespace geom
}  // namespace eng
