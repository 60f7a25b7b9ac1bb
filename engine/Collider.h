#pragma once
// Collider: the base of every collision shape on an object (BoxCollider, SphereCollider,
// CapsuleCollider, CharacterMover).
//
// A collider is solid (dynamic bodies and character movers are blocked by it) or a trigger (it only
// reports enter, stay and leave). It takes part in physics while it is enabled on an active object:
// it joins the physics system in onEnable and leaves in onDisable, and leaving ends every contact it
// had without a leave callback (a fresh enter follows when it comes back and still overlaps).
// Field changes (sizes, the trigger flag, the object's layer) are read at the next physics step.
//
// Its world shape follows the object's world transform (position, rotation, lossy scale).
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/PhysicsShapes.h"

namespace eng {

class Physics;
class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;  // reports overlaps instead of blocking
    Vec3 center{0};          // shape centre in the object's local space (units, before scale)

    Collider() = default;
    // Copies take the fields, never the registration.
    Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center(o.center) {}
    ~Collider() override;

    void fields(FieldVisitor& v) override;  // "isTrigger", "center"
    void onEnable() override;
    void onDisable() override;

    // The shape in world space for the object's current transform.
    WorldShape worldShape() const { return shapeAt(worldPose(object())); }
    // The shape for a given world pose of the object (used by the physics step).
    virtual WorldShape shapeAt(const Pose& pose) const = 0;
    // The fields besides `center` that shape it (sizes, radius, height, axis), packed for the physics
    // step's change test; false (the default) makes the step rebuild the shape every time.
    virtual bool shapeParams(Vec4& out) const { (void)out; return false; }
    // World-space axis-aligned bounds, min and max corners.
    Vec3 boundsMin() const { return worldShape().boundsMin; }
    Vec3 boundsMax() const { return worldShape().boundsMax; }
    // The point of the collider nearest `worldPoint`; the point itself when it lies inside.
    Vec3 closestPoint(Vec3 worldPoint) const;
    // The enabled Rigidbody on this object or the nearest ancestor that carries one, else nullptr.
    Rigidbody* attachedRigidbody() const;
    // True while the collider takes part in physics (enabled on an active object).
    bool inPhysics() const { return physics_ != nullptr; }
    virtual bool isCharacterMover() const { return false; }

private:
    friend class Physics;
    Physics* physics_ = nullptr;  // set while registered
    int proxy_ = -1;              // index of its entry in the physics system
    std::uint64_t serial_ = 0;    // registration number: a re-registered collider counts as new
};

}  // namespace eng
