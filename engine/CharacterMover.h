#pragma once
// CharacterMover: walks its object (the player, a worker) over the ground plane, sliding along solid
// colliders and blocked by them.
//
// It is itself a collider, an upright capsule of `radius` and `height` around `center` (local units;
// the default stands on its object's origin, the feet): trigger detection sees it like any moving
// collider, so walking into a trigger box gives enter, stay every step, and leave. It is never a
// trigger, and dynamic bodies are pushed out of it as out of a static collider. Disabling it takes the
// capsule out of physics (contacts end without a leave) and makes move() do nothing.
//
// move() keeps the object's height: the delta's y is dropped. Blocking ignores triggers, navigation
// agents (objects with an AgentMarker component), other character movers, the colliders on its own
// object and under it, colliders on layers that do not collide with its object's layer, and anything
// below `stepOffset` above the feet (the floor it stands on, kerbs). Solids are looked up where the last
// physics step saw them, widened by 1 unit, then tested where they are now: one that jumped further
// than that since the step blocks from the next step on.
#include "engine/Collider.h"

namespace eng {

class CharacterMover : public ComponentOf<CharacterMover, Collider> {
public:
    float radius = 0.5f;      // local units
    float height = 2.0f;      // local units, end to end
    float stepOffset = 0.3f;  // units above the feet that never block
    float speed = 5.0f;       // units/s used by walk()

    CharacterMover() { center = Vec3(0, 1, 0); }

    void fields(FieldVisitor& v) override;  // "center", "radius", "height", "stepOffset", "speed"
    WorldShape shapeAt(const Pose& pose) const override;
    bool shapeParams(Vec4& out) const override {
        out = Vec4(radius, height, 0, 0);
        return true;
    }
    bool isCharacterMover() const override { return true; }

    // Moves by `worldDelta` (units; y ignored), sliding along what blocks it. True when something blocked
    // part of the move. Does nothing (false) while disabled or inactive.
    bool move(Vec3 worldDelta);
    // Moves along `direction` (y ignored; length 1 is full speed) by speed × this frame's deltaTime.
    bool walk(Vec3 direction);
    // Puts the object at `worldPosition` at once, without collision; the velocity becomes zero.
    void warp(Vec3 worldPosition);

    // Units/s actually moved by the last move() (displacement ÷ that frame's deltaTime).
    Vec3 velocity() const { return velocity_; }
    // Unit ground direction of the last non-zero move (or as set); zero before any move.
    Vec3 moveDirection() const { return moveDirection_; }
    void setMoveDirection(Vec3 d);

private:
    Vec3 velocity_{0};
    Vec3 moveDirection_{0};
};

}  // namespace eng
