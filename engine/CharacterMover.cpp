/*
 * Moves an object over the ground in small steps and pushes its capsule out of the solids it
 * enters, which makes it slide along walls. walk() scales a direction by speed and frame time and
 * hands it to move(), which gathers nearby solids once, resolves contacts step by step, then
 * writes the position, velocity and direction. warp() skips all of that.
 */
#include "engine/CharacterMover.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Collision.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Physics.h"

namespace eng {

namespace {

constexpr float kFloorNormalY = 0.7f;  // contacts steeper than ~45° from the wall are floor or ceiling
constexpr int kMaxSubsteps = 200;
constexpr float kStaleMargin = 1.0f;   // units a solid may have moved since the last physics step

// The part of the capsule that can be blocked: raised `stepOffset` above the feet.
WorldShape blockingShape(WorldShape s, float stepOffset) {
    // References into the copy `s`, so raising `lo` edits whichever end is lower.
    Vec3& lo = s.a.y <= s.b.y ? s.a : s.b;
    Vec3& hi = s.a.y <= s.b.y ? s.b : s.a;
    float feet = lo.y - s.radius;
    // With radius 0.5, height 2, feet at 0 and stepOffset 0.3, the lower end rises from 0.5 to
    // 0.8, so the shape begins at 0.3. Capping at `hi` shrinks it to a sphere at most.
    lo.y = std::min(std::max(lo.y, feet + std::max(stepOffset, 0.0f) + s.radius), hi.y);
    s.center = (s.a + s.b) * 0.5f;
    s.boundsMin = glm::min(s.a, s.b) - Vec3(s.radius);
    s.boundsMax = glm::max(s.a, s.b) + Vec3(s.radius);
    return s;
}

}  // namespace

void CharacterMover::fields(FieldVisitor& v) {
    v.field("center", center);
    v.field("radius", radius);
    v.field("height", height);
    v.field("stepOffset", stepOffset);
    v.field("speed", speed);
}

WorldShape CharacterMover::shapeAt(const Pose& pose) const {
    return geom::capsule(pose, center, radius, height, 1);
}

void CharacterMover::setMoveDirection(Vec3 d) {
    d.y = 0;
    float l = glm::length(d);
    moveDirection_ = l > 1e-6f ? d / l : Vec3(0);
}

bool CharacterMover::walk(Vec3 direction) {
    direction.y = 0;
    float l = glm::length(direction);
    // Only longer inputs are cut to 1; a shorter one, such as 0.5, walks at half speed.
    if (l > 1) direction /= l;
    return move(direction * speed * time().deltaTime);
}

void CharacterMover::warp(Vec3 worldPosition) {
    object().setPosition(worldPosition);
    velocity_ = Vec3(0);
}

bool CharacterMover::move(Vec3 delta) {
    // Leaves early, so velocity() keeps the value of the last move that ran.
    if (!isActiveAndEnabled()) return false;
    delta.y = 0;
    Object& self = object();
    Physics& physics = engine().physics();
    const Vec3 start = self.position();
    WorldShape body = blockingShape(shapeAt(worldPose(self)), stepOffset);
    // The floor of 0.01 keeps the step count's division away from zero.
    const float r = std::max(body.radius, 0.01f);

    // What could block this move: solid shapes near the swept capsule, found from the last step's
    // bounds, then read live (the game may have moved them since).
    static thread_local std::vector<Collider*> candidates;
    // Static to reuse its storage between calls, so it must be emptied before each move.
    static thread_local std::vector<WorldShape> near;
    near.clear();
    WorldShape swept = body;
    swept.boundsMin = glm::min(body.boundsMin, body.boundsMin + delta) - Vec3(0.01f);
    swept.boundsMax = glm::max(body.boundsMax, body.boundsMax + delta) + Vec3(0.01f);
    physics.nearbyColliders(swept.boundsMin, swept.boundsMax, kStaleMargin, candidates);
    for (Collider* c : candidates) {
        if (c == this || c->isCharacterMover() || c->isTrigger) continue;
        Object& o = c->object();
        if (!physics.layersCollide(self.layer, o.layer) || o.isChildOf(&self)) continue;
        WorldShape s = c->worldShape();
        if (!geom::boundsOverlap(swept, s)) continue;
        if (o.getInParent<AgentMarker>()) continue;
        near.push_back(s);
    }

    const float len = glm::length(delta);
    // Steps of at most half a radius keep the capsule from jumping past thin walls: 1 unit at
    // radius 0.5 takes 4 steps. Beyond 200 steps they grow longer.
    const int steps = std::clamp(int(std::ceil(len / (0.5f * r))), 1, kMaxSubsteps);
    const Vec3 stepDelta = delta / float(steps);
    Vec3 offset{0};
    bool blocked = false;
    for (int i = 0; i < steps; ++i) {
        offset += stepDelta;
        geom::translate(body, stepDelta);
        // Leaving one solid can press the capsule into another, as in a corner, so contacts are
        // retried up to four times per step.
        for (int iter = 0; iter < 4; ++iter) {
            bool pushed = false;
            for (const WorldShape& s : near) {
                if (!geom::boundsOverlap(body, s)) continue;
                ShapeContact c = geom::contact(body, s);
                if (c.separation >= -1e-5f || std::fabs(c.normal.y) > kFloorNormalY) continue;
                Vec3 flat{c.normal.x, 0, c.normal.z};
                float l = glm::length(flat);
                if (l < 1e-4f) continue;
                // Sideways distance that removes the depth measured along the (tilted) normal.
                Vec3 push = flat / l * std::min(-c.separation / l, r);
                // A depth of 0.1 with a horizontal normal length of 0.8 moves it 0.125 sideways;
                // one push never exceeds the radius.
                offset += push;
                geom::translate(body, push);
                pushed = blocked = true;
            }
            if (!pushed) break;
        }
    }
    offset.y = 0;
    self.setPosition(start + offset);
    float dt = time().deltaTime;
    velocity_ = dt > 0 ? offset / dt : Vec3(0);
    // Taken from the requested move, not the slid one, so it can differ from the direction of
    // velocity().
    if (len > 1e-6f) moveDirection_ = delta / len;
    return blocked;
}

}  // namespace eng
