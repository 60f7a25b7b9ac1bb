#pragma once
// NavSurface: the top face of this object's box is walkable ground for navigation agents.
// The box is the object's BoxCollider when it has one, else its unit box/plane scaled by the
// transform; `size` (local units) overrides both when set.
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/NavMesh.h"

namespace eng {

class NavSurface : public ComponentOf<NavSurface> {
public:
    Vec3 size{0};    // local units; zero: taken from the collider or the transform
    Vec3 center{0};  // local units
    // Agents the scene's crowd holds at once (the largest of its surfaces'); 0: NavSystem::kDefaultMaxAgents.
    // Detour's step costs grow with it, used or not.
    int maxAgents = 0;

    void fields(FieldVisitor& v) override;
    // The world box this object contributes (centre, half extents, yaw).
    NavBox worldBox() const;
};

// The same shape rule, but the box keeps agents out.
class NavObstacle : public ComponentOf<NavObstacle> {
public:
    Vec3 size{0};
    Vec3 center{0};

    void fields(FieldVisitor& v) override;
    NavBox worldBox() const;
};

}  // namespace eng
