/*
 * Turns scene components into a navigation mesh and crowd, then moves the agents' objects along
 * with the crowd. Surface and obstacle boxes are gathered and built into the mesh, and the crowd
 * is initialised on that mesh. The build runs at the latest when the first agent joins. An agent's
 * id_ ties it to the crowd; while it is 0 the agent is off the mesh and its methods skip the
 * crowd. placed_ holds the position last taken from the crowd, so each update can tell whether
 * something else has moved the object.
 */
#include "engine/NavSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/BoxCollider.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/MeshRenderer.h"
#include "engine/NavAgent.h"
#include "engine/NavSurface.h"
#include "engine/World.h"

namespace eng {

namespace {

// An exactly zero size selects the fallback shape. A collider then supplies the centre as well,
// replacing the one passed in, while the plane and unit box keep it.
NavBox boxOf(const Component& c, Vec3 size, Vec3 center) {
    const Object& o = c.object();
    Vec3 scale = o.lossyScale();
    if (size == Vec3(0)) {
        if (auto* box = o.get<BoxCollider>()) {
            size = box->size;
            center = box->center;
        } else if (auto* r = o.get<MeshRenderer>(); r && r->mesh == "plane") {
            size = Vec3(1, 0.02f, 1);
        } else {
            size = Vec3(1);
        }
    }
    NavBox b;
    b.center = o.transformPoint(center);
    // Mirrored scales must still give positive half extents, which the mesh checks demand: size 1
    // at scale -4 gives 2.
    b.halfExtents = glm::abs(size * scale) * 0.5f;
    Vec3 f = o.forward();
    // Only the heading survives; pitch and roll are dropped because a NavBox turns about +Y alone.
    // A forward of (1, 0, 0) gives 90 degrees, matching NavBox's turn of +Z toward +X.
    b.yawDegrees = glm::degrees(std::atan2(f.x, f.z));
    return b;
}

}  // namespace

void NavSurface::fields(FieldVisitor& v) {
    v.field("size", size);
    v.field("center", center);
    v.field("maxAgents", maxAgents);
}
NavBox NavSurface::worldBox() const { return boxOf(*this, size, center); }

void NavObstacle::fields(FieldVisitor& v) {
    v.field("size", size);
    v.field("center", center);
}
NavBox NavObstacle::worldBox() const { return boxOf(*this, size, center); }

// ---- NavAgent ---------------------------------------------------------------------------------

NavAgent::NavAgent(const NavAgent& o)
    : ComponentOf(o),
      speed(o.speed),
      acceleration(o.acceleration),
      angularSpeed(o.angularSpeed),
      stoppingDistance(o.stoppingDistance),
      radius(o.radius),
      height(o.height),
      avoidancePriority(o.avoidancePriority),
      updateRotation(o.updateRotation) {}

void NavAgent::fields(FieldVisitor& v) {
    v.field("speed", speed);
    v.field("acceleration", acceleration);
    v.field("angularSpeed", angularSpeed);
    v.field("stoppingDistance", stoppingDistance);
    v.field("radius", radius);
    v.field("height", height);
    v.field("avoidancePriority", avoidancePriority);
    v.field("updateRotation", updateRotation);
}

void NavAgent::onEnable() {
    engine().nav().join(*this);
    // leave() does not touch the stored destination, so an agent that was disabled on its way is
    // sent there again once it has a new id.
    if (id_ && hasDestination_) engine().nav().crowd().setDestination(id_, destination_);
}

void NavAgent::onDisable() { engine().nav().leave(*this); }
// After onDisable has run this does nothing, since id_ is already 0. agents_ holds raw pointers,
// so a destroyed agent must not remain in it.
void NavAgent::onDestroy() { engine().nav().leave(*this); }

bool NavAgent::setDestination(Vec3 target) {
    if (!id_) return false;
    NavCrowd& crowd = engine().nav().crowd();
    if (!crowd.setDestination(id_, target)) return false;
    // Keeps the target as the crowd reports it, not as passed in; onEnable and update() send this
    // value again. A refused target leaves the earlier destination in place.
    destination_ = crowd.destination(id_);
    hasDestination_ = true;
    return true;
}

float NavAgent::remainingDistance() const { return id_ ? engine().nav().crowd().remainingDistance(id_) : 0.0f; }
bool NavAgent::hasPath() const { return id_ && engine().nav().crowd().hasPath(id_); }

void NavAgent::resetPath() {
    // Cleared even while off the mesh, or the next onEnable would resume the old walk.
    hasDestination_ = false;
    if (id_) engine().nav().crowd().resetPath(id_);
}

void NavAgent::warp(Vec3 position) {
    if (!id_) {
        object().setPosition(position);
        return;
    }
    NavCrowd& crowd = engine().nav().crowd();
    crowd.warp(id_, position);
    hasDestination_ = false;
    // Taking the crowd's position for both placed_ and the object keeps the next update() from
    // treating this as a move by hand.
    placed_ = crowd.position(id_);
    object().setPosition(placed_);
}

Vec3 NavAgent::velocity() const { return id_ ? engine().nav().crowd().velocity(id_) : Vec3(0); }

void NavAgent::setSpeed(float v) {
    speed = v;
    pushParams();
}
void NavAgent::setAcceleration(float v) {
    acceleration = v;
    pushParams();
}
void NavAgent::setStoppingDistance(float v) {
    stoppingDistance = v;
    pushParams();
}
void NavAgent::setAvoidancePriority(int p) {
    avoidancePriority = NavCrowd::clampPriority(p);
    pushParams();
}

// Sends all four values whichever setter was called. Radius and height are not among them; join()
// passes those when it adds the agent.
void NavAgent::pushParams() {
    if (!id_) return;
    NavCrowd& crowd = engine().nav().crowd();
    crowd.setSpeed(id_, speed);
    crowd.setAcceleration(id_, acceleration);
    crowd.setStoppingDistance(id_, stoppingDistance);
    crowd.setAvoidancePriority(id_, avoidancePriority);
}

// ---- NavSystem --------------------------------------------------------------------------------

NavSystem::NavSystem(World& world) : world_(&world) {}
NavSystem::~NavSystem() = default;

NavBuildInput NavSystem::gather(int* maxAgents) const {
    NavBuildInput in;
    *maxAgents = 0;
    for (NavSurface* s : world_->findObjectsOfType<NavSurface>()) {
        in.ground.push_back(s->worldBox());
        *maxAgents = std::max(*maxAgents, s->maxAgents);
    }
    for (NavObstacle* o : world_->findObjectsOfType<NavObstacle>()) {
        // An obstacle under an object scaled to nothing (a model popping in) covers no ground; it is
        // left out rather than failing the whole mesh. Negative or broken sizes still fail below.
        const NavBox box = o->worldBox();
        if (box.halfExtents.x == 0 || box.halfExtents.z == 0) continue;
        in.obstacles.push_back(box);
    }
    return in;
}

bool NavSystem::check(std::string* error) const {
    int maxAgents = 0;
    const NavBuildInput in = gather(&maxAgents);
    // A scene without surfaces passes, as it simply has no navigation, although build() would fail
    // on it.
    return in.ground.empty() || NavMesh::check(in, error);
}

bool NavSystem::build() {
    // Set before anything can fail, so that later joins do not repeat a failed build until clear()
    // resets it.
    triedBuild_ = true;
    int maxAgents = 0;
    const NavBuildInput in = gather(&maxAgents);
    // Out of range (above Detour's 65535) is clamped rather than refused: the scene still walks.
    maxAgents = maxAgents > 0 ? std::min(maxAgents, 0xffff) : kDefaultMaxAgents;
    error_.clear();
    if (!mesh_.build(in, &error_)) return false;
    return crowd_.init(mesh_, maxAgents, 1.0f, &error_);
}

void NavSystem::clear() {
    // Zeroed while the list still exists; the agents then count as off the mesh and must join
    // again after the next build.
    for (NavAgent* a : agents_) a->id_ = 0;
    agents_.clear();
    mesh_.clear();  // the crowd is re-initialised by the next build before any use
    triedBuild_ = false;
    fullReported_ = false;
}

// Safe to repeat: an agent already in the crowd gets its present id back. Returns 0 when there is
// no usable mesh or crowd, or no place in it.
int NavSystem::join(NavAgent& agent) {
    if (agent.id_) return agent.id_;
    if (!mesh_.ready() && !triedBuild_ && !build())
        std::fprintf(stderr, "navigation: %s\n", error_.c_str());
    if (!mesh_.ready() || !crowd_.ready()) return 0;
    NavAgentParams p;
    p.radius = std::clamp(agent.radius, 0.05f, 1.0f);
    p.height = agent.height;
    p.speed = agent.speed;
    p.acceleration = agent.acceleration;
    p.stoppingDistance = agent.stoppingDistance;
    p.avoidancePriority = NavCrowd::clampPriority(agent.avoidancePriority);
    std::string why;
    agent.id_ = crowd_.addAgent(agent.object().position(), p, &why);
    if (!agent.id_) {
        // More walkers than the scene's crowd was made for: the scene must ask for more.
        error_ = why + "; \"" + agent.object().name + "\" stays off the mesh (a NavSurface's maxAgents sizes the crowd)";
        // Printed once until clear(), though error_ is updated for each agent turned away.
        if (!fullReported_) std::fprintf(stderr, "navigation: %s\n", error_.c_str());
        fullReported_ = true;
        return 0;
    }
    agent.placed_ = crowd_.position(agent.id_);
    agent.object().setPosition(agent.placed_);
    agents_.push_back(&agent);
    return agent.id_;
}

void NavSystem::leave(NavAgent& agent) {
    if (!agent.id_) return;
    crowd_.removeAgent(agent.id_);
    agent.id_ = 0;
    auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it != agents_.end()) agents_.erase(it);
}

void NavSystem::update(float dt) {
    if (agents_.empty() || dt <= 0) return;
    // Someone moved an agent's object by hand (a tween, a warp through the transform): follow it.
    for (NavAgent* a : agents_) {
        Vec3 p = a->object().position();
        // Exact comparison, unlike the 0.01 limit below. A nudge of 0.005 causes no warp, but
        // marks the object as moved, so the loop after the step writes the crowd's position back
        // over it.
        a->unmoved_ = p == a->placed_;
        if (glm::length(p - a->placed_) > 0.01f) {
            crowd_.warp(a->id_, p);
            // Unlike NavAgent::warp, a move by hand keeps the destination, so the walk is
            // requested again from the new place.
            if (a->hasDestination_) crowd_.setDestination(a->id_, a->destination_);
        }
    }
    crowd_.update(dt);
    for (NavAgent* a : agents_) {
        Object& o = a->object();
        Vec3 p = crowd_.position(a->id_);
        // Standing agents (most of a queue) need no transform work.
        if (!a->unmoved_ || p != a->placed_) o.setPosition(p);
        a->placed_ = p;
        if (!a->updateRotation) continue;
        Vec3 v = crowd_.velocity(a->id_);
        v.y = 0;
        // Too slow to give a steady heading, so the agent keeps its facing; this also keeps a zero
        // vector out of lookRotation.
        if (glm::length(v) < 0.1f) continue;
        Quat want = lookRotation(v);
        Quat have = o.rotation();
        float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(have) * want)));
        float step = a->angularSpeed * dt;
        // Turns by at most one step: at 360 degrees per second and dt 0.05 the step is 18, so a 90
        // degree turn slerps by 0.2. Tiny angles snap to the goal, which keeps the division away
        // from zero.
        o.setRotation(angle <= step || angle < 1e-3f ? want : glm::slerp(have, want, step / angle));
    }
}

void registerNavComponents(ComponentRegistry& registry) {
    registry.add<NavAgent>("NavAgent");
    registry.add<NavSurface>("NavSurface");
    registry.add<NavObstacle>("NavObstacle");
}

}  // namespace eng
