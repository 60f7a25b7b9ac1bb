/*
 * Walks the player to a named object by holding the joystick. A successful start stores the target
 * and its trigger zone, then steer, called once per input phase, either re-aims or ends the walk.
 * Each ending inside steer releases the joystick before cancel clears the state, because cancel
 * alone leaves the stick as it is.
 */
#include "app/headless/WalkToTarget.h"

#include <algorithm>

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/World.h"

namespace app {

namespace {

eng::Object* findPlayer(eng::Engine& engine) { return engine.world().findWithTag("Player"); }

eng::Vec2 ground(eng::Vec3 v) { return {v.x, v.z}; }

}  // namespace

bool WalkToTarget::start(eng::Engine& engine, const std::string& name) {
    // Dropping the old walk first means a name that is not found leaves no walk active.
    cancel();
    eng::Object* target = engine.world().findByName(name);
    if (!target) return false;
    target_ = target;
    zone_ = zoneOf(*target);
    walking_ = true;
    return true;
}

void WalkToTarget::steer(eng::Engine& engine) {
    if (!walking_) return;
    eng::Object* target = target_.get();
    eng::Object* player = findPlayer(engine);
    if (!target || !target->activeInHierarchy() || !player) {
        engine.input().release();
        cancel();
        return;
    }
    const eng::Vec3 feet = player->position();
    eng::Collider* zone = zone_.get();
    // Without a zone, both the aim and the arrival test fall back to the target's own position.
    const eng::Vec3 aim = zone ? zone->worldShape().center : target->position();
    const bool arrived = zone ? standsInside(*zone, feet)
                              : glm::length(ground(aim) - ground(feet)) <= kArrivalRadius;
    if (arrived) {
        engine.input().release();
        cancel();
        return;
    }
    const eng::Vec2 toward = ground(aim) - ground(feet);
    const float length = glm::length(toward);
    // Right above the centre of a zone the feet are not inside (a zone too thin to hold them): stop.
    if (length < 1e-4f) {
        engine.input().release();
        cancel();
        return;
    }
    // The length check above keeps this division away from zero.
    engine.input().setJoystick(toward / length);
}

void WalkToTarget::cancel() {
    target_.reset();
    zone_.reset();
    walking_ = false;
}

bool WalkToTarget::standsInside(const eng::Collider& trigger, eng::Vec3 feet, float margin) {
    const eng::WorldShape shape = trigger.worldShape();
    eng::Vec3 p = feet;
    p.y = std::clamp(p.y, shape.boundsMin.y, shape.boundsMax.y);
    // An upright box has the same footprint at every height; a rounded or tilted shape is widest at
    // the middle of its vertical extent.
    if (shape.kind != eng::ShapeKind::Box || glm::abs(glm::dot(shape.rotation * eng::kUp, eng::kUp)) < 0.999f)
        p.y = shape.center.y;
    // The narrower ground side limits the margin: a zone 0.4 wide lowers the default 0.2 to 0.1,
    // while one 2 wide keeps 0.2. Uncapped, the probes on both sides could never fit in a small
    // zone.
    const float width = std::min(shape.boundsMax.x - shape.boundsMin.x, shape.boundsMax.z - shape.boundsMin.z);
    margin = std::clamp(margin, 0.0f, width / 4);
    // A point counts as inside when the closest point of the collider is the point itself, within
    // a small tolerance.
    auto inside = [&](eng::Vec3 q) { return glm::length(trigger.closestPoint(q) - q) <= 1e-4f; };
    return inside(p) && inside(p + eng::Vec3(margin, 0, 0)) && inside(p - eng::Vec3(margin, 0, 0)) &&
           inside(p + eng::Vec3(0, 0, margin)) && inside(p - eng::Vec3(0, 0, margin));
}

// Triggers on the object itself win over those found through its children; solid colliders are
// skipped.
eng::Collider* WalkToTarget::zoneOf(const eng::Object& target) {
    for (eng::Collider* c : target.getAll<eng::Collider>())
        if (c->isTrigger) return c;
    for (eng::Collider* c : target.getAllInChildren<eng::Collider>())
        if (c->isTrigger) return c;
    return nullptr;
}

}  // namespace app
