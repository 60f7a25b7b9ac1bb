/*
 * Ties a collider to the physics system: enabling registers it, and disabling or destroying it
 * takes it out. `physics_` tells whether there is a registration to end.
 */
#include "engine/Collider.h"

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"

namespace eng {

Collider::~Collider() {
    // Objects that die without a disable (engine shutdown) still leave the physics system.
    if (physics_) physics_->removeCollider(*this);
}

void Collider::fields(FieldVisitor& v) {
    v.field("isTrigger", isTrigger);
    v.field("center", center);
}

void Collider::onEnable() { engine().physics().addCollider(*this); }

// Uses the stored pointer, so a collider that is not registered is left alone.
void Collider::onDisable() {
    if (physics_) physics_->removeCollider(*this);
}

Vec3 Collider::closestPoint(Vec3 worldPoint) const { return geom::closestPoint(worldShape(), worldPoint); }

// A disabled body does not end the search, which goes on through the other components and up the
// parents.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Object* o = &object(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->enabled()) return rb;
    return nullptr;
}

}  // namespace eng
