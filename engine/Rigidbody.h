#pragma once
// Rigidbody: makes its object (and the colliders on it and under it) a body the physics step moves.
//
// Dynamic (the default): each step gravity (-9.81 units/s² on y, when `useGravity`), added forces
// and drag change the velocity; the object moves by velocity × step and turns by the angular
// velocity; then it is pushed out of solid colliders and other dynamic bodies along the axis of least
// penetration, losing the velocity into the contact (no bounce, no friction).
// Kinematic: the game moves the object (transform, tweens); the step neither moves nor pushes it, and
// dynamic bodies are pushed out of it as out of a static collider.
// Velocities are world space; velocity and spin are runtime state, never copied with the fields.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class Physics;

class Rigidbody : public ComponentOf<Rigidbody> {
public:
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1;             // kilograms; zero or less reads as 1
    float drag = 0;             // 1/s: velocity shrinks by drag × step each step
    float angularDrag = 0.05f;  // 1/s: the same for the spin

    Rigidbody() = default;
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    void fields(FieldVisitor& v) override;  // "isKinematic", "useGravity", "mass", "drag", "angularDrag"
    void onEnable() override;
    void onDisable() override;

    Vec3 velocity() const { return velocity_; }             // units/s
    void setVelocity(Vec3 v) { velocity_ = v; }
    Vec3 angularVelocity() const { return angularVelocity_; }  // radians/s about the world axes
    void setAngularVelocity(Vec3 w) { angularVelocity_ = w; }
    // Newtons, applied during the next step: velocity changes by force × step ÷ mass. Ignored while kinematic.
    void addForce(Vec3 force);
    // Newton-seconds, applied at once: velocity changes by impulse ÷ mass. Ignored while kinematic.
    void addImpulse(Vec3 impulse);
    // Switching to kinematic stops the body (velocity and spin zeroed).
    void setKinematic(bool on);
    // True when the last step left it resting on (or pushed up by) something below it.
    bool grounded() const { return grounded_; }
    float effectiveMass() const { return mass > 0 ? mass : 1.0f; }

private:
    friend class Physics;
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};
    Vec3 force_{0};            // newtons accumulated for the next step
    bool grounded_ = false;
    Physics* physics_ = nullptr;  // set while registered
    int index_ = -1;              // slot in the physics system's body list
    int first_ = 0, count_ = 0;   // this step's range of its solid colliders (physics-internal)
};

}  // namespace eng
