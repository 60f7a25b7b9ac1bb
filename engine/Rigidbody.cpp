/*
 * Holds a body's settings and motion state, and ties its registration with the physics system to
 * being enabled.
 */
#include "engine/Rigidbody.h"

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Physics.h"

namespace eng {

// Registration is left at its defaults too, so a copy does not pass for a body already in the
// physics list.
Rigidbody::Rigidbody(const Rigidbody& o)
    : ComponentOf<Rigidbody>(o),
      isKinematic(o.isKinematic),
      useGravity(o.useGravity),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag) {}

Rigidbody::~Rigidbody() {
    if (physics_) physics_->removeBody(*this);
}

void Rigidbody::fields(FieldVisitor& v) {
    v.field("isKinematic", isKinematic);
    v.field("useGravity", useGravity);
    v.field("mass", mass);
    v.field("drag", drag);
    v.field("angularDrag", angularDrag);
}

void Rigidbody::onEnable() { engine().physics().addBody(*this); }

void Rigidbody::onDisable() {
    if (physics_) physics_->removeBody(*this);
}

void Rigidbody::addForce(Vec3 force) {
    if (!isKinematic) force_ += force;
}

// An impulse of 6 on mass 2 adds 3 units/s; on mass 0 it adds 6.
void Rigidbody::addImpulse(Vec3 impulse) {
    if (!isKinematic) velocity_ += impulse / effectiveMass();
}

void Rigidbody::setKinematic(bool on) {
    isKinematic = on;
    if (on) {
        velocity_ = Vec3(0);
        angularVelocity_ = Vec3(0);
        // Otherwise force queued before the switch would still be there when the body turns
        // dynamic again.
        force_ = Vec3(0);
    }
}

}  // namespace eng
