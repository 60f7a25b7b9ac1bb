#pragma once
// What the physics system hands to game code: a collision report, a ray hit, and the marker a
// navigation agent carries so that character movers walk through it.
#include "engine/Math.h"

namespace eng {

class Collider;
class Object;
class Rigidbody;

// Passed to Component::onCollisionEnter on the first physics step two solid colliders touch
// (at least one of them on a dynamic body). Each side receives the other side's collider.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    Object* other = nullptr;          // the other collider's object (its tag, parents...)
    Rigidbody* rigidbody = nullptr;   // the other collider's body, nullptr for a static collider
    Vec3 point{0};                    // world point where they touch
    Vec3 normal{0, 1, 0};             // unit, from the other collider toward this side
    Vec3 relativeVelocity{0};         // units/s: this side's body velocity minus the other's, at impact
};

// The first collider a ray meets.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0};          // world point of the hit
    Vec3 normal{0, 1, 0};   // unit surface normal at the hit
    float distance = 0;     // units from the ray's origin
};

// A component that moves its object by itself along the navigation mesh (a navigation agent)
// derives from this too: colliders on its object (or under it) never block a CharacterMover.
// Their movement is seen by trigger detection like any other collider's.
class AgentMarker {
public:
    virtual ~AgentMarker() = default;
};

}  // namespace eng
