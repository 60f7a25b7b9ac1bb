#include "engine/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr int kQueryNodes = 2048;
constexpr int kMaxStraightPoints = NavMesh::kMaxPathPolygons + 1;
// Half size of the first box searched when snapping agents and destinations.
constexpr glm::vec3 kSnapExtents{2.0f, 4.0f, 2.0f};

void freeCrowd(dtCrowd* c) { dtFreeCrowd(c); }
void freeQuery(dtNavMeshQuery* q) { dtFreeNavMeshQuery(q); }

glm::vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// A standing agent stays in Detour's proximity grid, so walkers still see it and steer round it, but
// out of Detour's walking state, which skips its steering, avoidance, contacts and surface moves.
void park(dtCrowdAgent& ag) {
    ag.state = DT_CROWDAGENT_STATE_INVALID;
    ag.nneis = 0;
    dtVset(ag.vel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    dtVset(ag.dvel, 0, 0, 0);
}

}  // namespace

struct NavCrowd::Scratch {
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(NavMesh::kMaxPathPolygons);
    std::vector<float> points = std::vector<float>(kMaxStraightPoints * 3);
};

NavCrowd::NavCrowd() : crowd_(nullptr, freeCrowd), query_(nullptr, freeQuery) {}
NavCrowd::~NavCrowd() = default;

bool NavCrowd::ready() const { return crowd_ != nullptr; }

int NavCrowd::clampPriority(int priority) { return std::clamp(priority, 0, 99); }

bool NavCrowd::init(const NavMesh& mesh, int maxAgents, float maxAgentRadius, std::string* error) {
    const auto fail = [&](const char* why) {
        crowd_.reset();
        query_.reset();
        agents_.clear();
        active_.clear();
        count_ = 0;
        if (error) *error = std::string("navigation crowd: ") + why;
        return false;
    };
    if (!mesh.ready()) return fail("the navigation mesh is not built");
    if (maxAgents < 1 || maxAgents > 0xffff) return fail("max agents must be between 1 and 65535");
    if (!std::isfinite(maxAgentRadius) || maxAgentRadius <= 0.0f) return fail("max agent radius must be positive");

    mesh_ = &mesh;
    maxRadius_ = maxAgentRadius;
    const int capacity = std::min(maxAgents, kFirstCapacity);
    crowd_ = makeCrowd(capacity);
    if (!crowd_) return fail("Detour could not make the crowd");
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh.detourMesh(), kQueryNodes)))
        return fail("Detour could not make a path query");

    // Generations survive a new init, so that ids from before it stay dead.
    std::vector<Agent> fresh(static_cast<size_t>(maxAgents));
    for (size_t i = 0; i < std::min(fresh.size(), agents_.size()); ++i) fresh[i].generation = agents_[i].generation;
    agents_ = std::move(fresh);
    sizeCrowdTables(capacity);
    active_.clear();
    scratch_ = std::make_unique<Scratch>();
    count_ = 0;
    framesSinceSteer_ = steerEvery_;
    return true;
}

std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> NavCrowd::makeCrowd(int capacity) const {
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), freeCrowd);
    if (!crowd || !crowd->init(capacity, maxRadius_, mesh_->detourMesh())) return {nullptr, freeCrowd};
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    // The lightest of Detour's usual adaptive patterns (11 samples a step): smooth enough for walkers,
    // cheap enough for hundreds.
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    return crowd;
}

void NavCrowd::sizeCrowdTables(int capacity) {
    capacity_ = capacity;
    slotOfCrowd_.assign(static_cast<size_t>(capacity), -1);
    active_.reserve(static_cast<size_t>(capacity));
    priorityOfCrowd_.assign(static_cast<size_t>(capacity), -1);
    before_.assign(static_cast<size_t>(capacity), Before{});
}

// Moves everyone into a Detour crowd twice the size, in the order they had, keeping where they stand,
// where they go and how fast they move; false at the most agents asked for at init.
bool NavCrowd::grow() {
    if (capacity_ >= maxAgents()) return false;
    auto bigger = makeCrowd(std::min(capacity_ * 2, maxAgents()));
    if (!bigger) return false;
    struct Kept {
        int slot;
        glm::vec3 vel, nvel, dvel;
    };
    std::vector<Kept> order;
    order.reserve(active_.size());
    for (const int i : active_) {
        const dtCrowdAgent* ag = crowd_->getAgent(i);
        Agent& a = agents_[static_cast<size_t>(slotOfCrowd_[static_cast<size_t>(i)])];
        a.position = vec(ag->npos);
        a.crowdIndex = -1;
        order.push_back({slotOfCrowd_[static_cast<size_t>(i)], vec(ag->vel), vec(ag->nvel), vec(ag->dvel)});
    }
    crowd_ = std::move(bigger);
    active_.clear();
    sizeCrowdTables(std::min(capacity_ * 2, maxAgents()));
    for (const Kept& m : order) {
        Agent& a = agents_[static_cast<size_t>(m.slot)];
        join(a, m.slot);
        if (a.crowdIndex < 0) return false;
        if (a.walking && plan(a, a.requested) && a.walking) {
            dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex);
            dtVcopy(ag->vel, &m.vel.x);
            dtVcopy(ag->nvel, &m.nvel.x);
            dtVcopy(ag->dvel, &m.dvel.x);
        }
    }
    return true;
}

// --- Ids -------------------------------------------------------------------------------------------------

NavCrowd::Agent* NavCrowd::find(int id) {
    return const_cast<Agent*>(static_cast<const NavCrowd*>(this)->find(id));
}

const NavCrowd::Agent* NavCrowd::find(int id) const {
    // An id is the slot in the low 16 bits and the slot's generation (never 0) above.
    if (id <= 0) return nullptr;
    const size_t slot = static_cast<size_t>(id & 0xffff);
    const int generation = id >> 16;
    if (slot >= agents_.size()) return nullptr;
    const Agent& a = agents_[slot];
    return a.used && a.generation == generation ? &a : nullptr;
}

bool NavCrowd::contains(int id) const { return find(id) != nullptr; }

dtCrowdAgent* NavCrowd::detourAgent(const Agent& a) const {
    return a.crowdIndex >= 0 ? crowd_->getEditableAgent(a.crowdIndex) : nullptr;
}

// --- Joining and leaving the Detour crowd ----------------------------------------------------------------

dtCrowdAgentParams NavCrowd::detourParams(const NavAgentParams& p) const {
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = p.height;
    // Detour limits each of its steps' velocity change, and it steps one frame in steerEvery_.
    d.maxAcceleration = p.acceleration * float(steerEvery_);
    d.maxSpeed = p.speed;
    // Neighbours and walls within a dozen radii shape steering; shortcuts are looked for within thirty.
    d.collisionQueryRange = p.radius * 12.0f;
    d.pathOptimizationRange = p.radius * 30.0f;
    // No separation: it pushes a walker back from agents standing beside its path (queues stall).
    d.separationWeight = 0.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS |
                    DT_CROWD_OPTIMIZE_TOPO;
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = 0;
    d.userData = nullptr;
    return d;
}

void NavCrowd::join(Agent& a, int slot) {
    a.settled = false;
    if (const auto snapped = mesh_->nearestPoint(a.position, kSnapExtents)) a.position = *snapped;
    const dtCrowdAgentParams params = detourParams(a.params);
    a.crowdIndex = crowd_->addAgent(&a.position.x, &params);
    if (a.crowdIndex < 0 && grow()) a.crowdIndex = crowd_->addAgent(&a.position.x, &params);
    if (a.crowdIndex < 0) return;
    if (dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex); ag && ag->state == DT_CROWDAGENT_STATE_WALKING)
        park(*ag);
    slotOfCrowd_[static_cast<size_t>(a.crowdIndex)] = slot;
    priorityOfCrowd_[static_cast<size_t>(a.crowdIndex)] = static_cast<std::int8_t>(a.params.avoidancePriority);
    active_.insert(std::lower_bound(active_.begin(), active_.end(), a.crowdIndex), a.crowdIndex);
}

void NavCrowd::leave(Agent& a) {
    a.settled = false;
    if (const dtCrowdAgent* ag = detourAgent(a)) {
        a.position = vec(ag->npos);
        crowd_->removeAgent(a.crowdIndex);
        slotOfCrowd_[static_cast<size_t>(a.crowdIndex)] = -1;
        priorityOfCrowd_[static_cast<size_t>(a.crowdIndex)] = -1;
        const auto it = std::lower_bound(active_.begin(), active_.end(), a.crowdIndex);
        if (it != active_.end() && *it == a.crowdIndex) active_.erase(it);
    }
    a.crowdIndex = -1;
}

void NavCrowd::pushParams(const Agent& a) {
    if (a.crowdIndex < 0) return;
    const dtCrowdAgentParams params = detourParams(a.params);
    crowd_->updateAgentParameters(a.crowdIndex, &params);
}

int NavCrowd::addAgent(glm::vec3 position, const NavAgentParams& params, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = "navigation crowd: " + why;
        return kNoAgent;
    };
    if (!ready()) return fail("not ready: no agent can join before init on a built mesh");
    const auto it = std::find_if(agents_.begin(), agents_.end(), [](const Agent& a) { return !a.used; });
    if (it == agents_.end()) return fail("full: it holds at most " + std::to_string(maxAgents()) + " agents");
    const int slot = static_cast<int>(it - agents_.begin());
    Agent& a = *it;
    const std::uint16_t generation = static_cast<std::uint16_t>(a.generation % 0x7fff + 1);
    a = Agent{};
    a.generation = generation;
    a.used = true;
    a.position = position;
    a.params.radius = std::clamp(finiteOr(params.radius, 0.4f), 0.05f, maxRadius_);
    a.params.height = std::max(finiteOr(params.height, 2.0f), 0.01f);
    a.params.speed = std::max(finiteOr(params.speed, 3.5f), 0.0f);
    a.params.acceleration = std::max(finiteOr(params.acceleration, 8.0f), 0.0f);
    a.params.stoppingDistance = std::max(finiteOr(params.stoppingDistance, 0.0f), 0.0f);
    a.params.avoidancePriority = clampPriority(params.avoidancePriority);
    join(a, slot);
    if (a.crowdIndex < 0) {
        a.used = false;
        return fail("Detour could not take the agent");
    }
    ++count_;
    return (a.generation << 16) | slot;
}

bool NavCrowd::removeAgent(int id) {
    Agent* a = find(id);
    if (!a) return false;
    leave(*a);
    a->used = false;
    --count_;
    return true;
}

// --- Destinations ----------------------------------------------------------------------------------------

// Length of the straight walk from the agent along its corridor to the corridor's end.
float NavCrowd::pathLeft(const dtCrowdAgent& ag) const {
    const int npath = ag.corridor.getPathCount();
    if (npath == 0) return 0.0f;
    Scratch& s = *scratch_;
    int n = 0;
    query_->findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(), npath, s.points.data(),
                             nullptr, nullptr, &n, kMaxStraightPoints);
    float length = 0.0f;
    for (int i = 1; i < n; ++i) length += dtVdist(&s.points[(i - 1) * 3], &s.points[i * 3]);
    // A corridor with more corners than the buffer holds: the rest as the crow flies.
    if (n > 0 && n == kMaxStraightPoints) length += dtVdist(&s.points[(n - 1) * 3], ag.corridor.getTarget());
    return length;
}

// The same length after a crowd step, from the corners Detour looked ahead to in that step: exact up to
// them, and beyond the last one the tail of the shortest path is itself a shortest path, whose length is
// kept until Detour's last corner moves on.
float NavCrowd::pathLeftAfterStep(Agent& a, const dtCrowdAgent& ag) const {
    const int nc = ag.ncorners;
    const glm::vec3 target = vec(ag.corridor.getTarget());
    if (nc == 0) return glm::distance(vec(ag.npos), target);
    float length = glm::distance(vec(ag.npos), vec(&ag.cornerVerts[0]));
    for (int i = 1; i < nc; ++i) length += dtVdist(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
    if (ag.cornerFlags[nc - 1] & DT_STRAIGHTPATH_END) return length;
    const glm::vec3 last = vec(&ag.cornerVerts[(nc - 1) * 3]);
    if (!a.tailKnown || glm::distance(last, a.tailFrom) > 1e-3f) {
        const dtPolyRef* path = ag.corridor.getPath();
        const int npath = ag.corridor.getPathCount();
        int k = 0;
        while (k < npath && path[k] != ag.cornerPolys[nc - 1]) ++k;
        if (k == npath) return pathLeft(ag);
        Scratch& s = *scratch_;
        int n = 0;
        query_->findStraightPath(&last.x, &target.x, path + k, npath - k, s.points.data(), nullptr, nullptr, &n,
                                 kMaxStraightPoints);
        a.tail = 0.0f;
        for (int i = 1; i < n; ++i) a.tail += dtVdist(&s.points[(i - 1) * 3], &s.points[i * 3]);
        a.tailFrom = last;
        a.tailKnown = true;
    }
    return length + a.tail;
}

void NavCrowd::moveAlongSurface(dtCrowdAgent& ag, glm::vec3 to) const {
    ag.corridor.movePosition(&to.x, query_.get(), crowd_->getFilter(ag.params.queryFilterType));
    dtVcopy(ag.npos, ag.corridor.getPos());
}

// Finds the whole path now and hands it to Detour as a finished request, as its own path queue would.
bool NavCrowd::plan(Agent& a, glm::vec3 target) {
    dtCrowdAgent* ag = detourAgent(a);
    a.settled = false;
    if (!ag) return false;
    const glm::vec3 posBefore = vec(ag->npos);
    const dtPolyRef firstBefore = ag->corridor.getFirstPoly();
    const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
    Scratch& s = *scratch_;

    glm::vec3 goal = target;
    dtPolyRef goalRef = 0;
    {
        glm::vec3 e = kSnapExtents;
        const glm::vec3 reach =
            glm::max(glm::abs(target - mesh_->boundsMin()), glm::abs(target - mesh_->boundsMax()));
        float pt[3];
        while (!goalRef) {
            query_->findNearestPoly(&target.x, &e.x, filter, &goalRef, pt);
            if (goalRef) goal = vec(pt);
            else if (e.x > reach.x && e.y > reach.y && e.z > reach.z) return false;
            e *= 4.0f;
        }
    }
    dtPolyRef startRef = ag->corridor.getFirstPoly();
    if (!startRef || !query_->isValidPolyRef(startRef, filter)) {
        float pt[3];
        query_->findNearestPoly(ag->npos, &kSnapExtents.x, filter, &startRef, pt);
        if (!startRef) return false;
        dtVcopy(ag->npos, pt);
    }
    int npath = 0;
    query_->findPath(startRef, goalRef, ag->npos, &goal.x, filter, s.polys.data(), &npath, NavMesh::kMaxPathPolygons);
    if (npath == 0) return false;
    const bool partial = s.polys[static_cast<size_t>(npath - 1)] != goalRef;
    if (partial) {
        // Unreachable: aim at the closest point of the last polygon reached, and say so.
        goalRef = s.polys[static_cast<size_t>(npath - 1)];
        float pt[3];
        if (dtStatusSucceed(query_->closestPointOnPoly(goalRef, &goal.x, pt, nullptr))) goal = vec(pt);
    }
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    ag->corridor.reset(startRef, ag->npos);
    ag->corridor.setCorridor(&goal.x, s.polys.data(), npath);
    ag->boundary.reset();
    ag->partial = partial;
    ag->targetRef = goalRef;
    dtVcopy(ag->targetPos, &goal.x);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;

    a.hasDestination = true;
    a.walking = true;
    a.partial = partial;
    a.requested = target;
    a.destination = goal;
    a.tailKnown = false;
    a.steered = false;
    a.remaining = pathLeft(*ag);
    if (a.remaining <= std::max(a.params.stoppingDistance, kArriveDistance)) {
        arrive(a);
        if (vec(ag->npos) == posBefore && ag->corridor.getFirstPoly() == firstBefore) {
            a.settled = true;
            a.settledAt = posBefore;
            a.settledStop = a.params.stoppingDistance;
        }
    }
    return true;
}

void NavCrowd::arrive(Agent& a) {
    dtCrowdAgent* ag = detourAgent(a);
    if (!ag) return;
    if (a.params.stoppingDistance < kArriveDistance) {
        moveAlongSurface(*ag, a.destination);
        a.remaining = 0.0f;
    }
    crowd_->resetMoveTarget(a.crowdIndex);
    park(*ag);
    a.walking = false;
    a.position = vec(ag->npos);
}

bool NavCrowd::setDestination(int id, glm::vec3 target) {
    Agent* a = find(id);
    if (!a || a->crowdIndex < 0 || !std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z))
        return false;
    if (a->hasDestination && target == a->requested) {
        if (a->walking) return true;
        if (a->settled && a->params.stoppingDistance == a->settledStop && vec(detourAgent(*a)->npos) == a->settledAt)
            return true;
    }
    return plan(*a, target);
}

void NavCrowd::resetPath(int id) {
    Agent* a = find(id);
    if (!a) return;
    if (dtCrowdAgent* ag = detourAgent(*a)) {
        crowd_->resetMoveTarget(a->crowdIndex);
        park(*ag);
    }
    a->hasDestination = a->walking = a->partial = false;
    a->remaining = 0.0f;
}

glm::vec3 NavCrowd::destination(int id) const {
    const Agent* a = find(id);
    return a && a->hasDestination ? mesh_->floorPoint(a->destination) : glm::vec3(0.0f);
}

bool NavCrowd::hasPath(int id) const {
    const Agent* a = find(id);
    return a && a->walking;
}

bool NavCrowd::pathPartial(int id) const {
    const Agent* a = find(id);
    return a && a->hasDestination && a->partial;
}

float NavCrowd::remainingDistance(int id) const {
    const Agent* a = find(id);
    return a && a->hasDestination ? a->remaining : 0.0f;
}

// --- Settings --------------------------------------------------------------------------------------------

void NavCrowd::setSpeed(int id, float unitsPerSecond) {
    if (Agent* a = find(id); a && std::isfinite(unitsPerSecond)) {
        a->params.speed = std::max(unitsPerSecond, 0.0f);
        pushParams(*a);
    }
}

void NavCrowd::setAcceleration(int id, float unitsPerSecondSquared) {
    if (Agent* a = find(id); a && std::isfinite(unitsPerSecondSquared)) {
        a->params.acceleration = std::max(unitsPerSecondSquared, 0.0f);
        pushParams(*a);
    }
}

void NavCrowd::setStoppingDistance(int id, float units) {
    if (Agent* a = find(id); a && std::isfinite(units)) a->params.stoppingDistance = std::max(units, 0.0f);
}

void NavCrowd::setAvoidancePriority(int id, int priority) {
    if (Agent* a = find(id)) {
        a->params.avoidancePriority = clampPriority(priority);
        if (a->crowdIndex >= 0)
            priorityOfCrowd_[static_cast<size_t>(a->crowdIndex)] = static_cast<std::int8_t>(a->params.avoidancePriority);
        pushParams(*a);
    }
}

void NavCrowd::setRadius(int id, float units) {
    if (Agent* a = find(id); a && std::isfinite(units)) {
        a->params.radius = std::clamp(units, 0.05f, maxRadius_);
        pushParams(*a);
    }
}

float NavCrowd::speed(int id) const { const Agent* a = find(id); return a ? a->params.speed : 0.0f; }
float NavCrowd::acceleration(int id) const { const Agent* a = find(id); return a ? a->params.acceleration : 0.0f; }
float NavCrowd::stoppingDistance(int id) const { const Agent* a = find(id); return a ? a->params.stoppingDistance : 0.0f; }
int NavCrowd::avoidancePriority(int id) const { const Agent* a = find(id); return a ? a->params.avoidancePriority : 0; }
float NavCrowd::radius(int id) const { const Agent* a = find(id); return a ? a->params.radius : 0.0f; }

void NavCrowd::setSteerEvery(int frames) {
    frames = std::clamp(frames, 1, kMostSteerEvery);
    if (frames == steerEvery_) return;
    steerEvery_ = frames;
    framesSinceSteer_ = frames;  // steered at the next step, from which the new cadence counts
    for (const Agent& a : agents_)
        if (a.used) pushParams(a);
}

// --- Enabled flag and placement --------------------------------------------------------------------------

void NavCrowd::setEnabled(int id, bool on) {
    Agent* a = find(id);
    if (!a || (a->crowdIndex >= 0) == on) return;
    if (on) {
        join(*a, id & 0xffff);
    } else {
        leave(*a);
        a->hasDestination = a->walking = a->partial = false;
        a->remaining = 0.0f;
    }
}

bool NavCrowd::enabled(int id) const {
    const Agent* a = find(id);
    return a && a->crowdIndex >= 0;
}

bool NavCrowd::warp(int id, glm::vec3 position) {
    Agent* a = find(id);
    if (!a) return false;
    const auto snapped = mesh_->nearestPoint(position, kSnapExtents);
    if (!snapped) return false;
    a->hasDestination = a->walking = a->partial = false;
    a->remaining = 0.0f;
    const bool on = a->crowdIndex >= 0;
    if (on) leave(*a);
    a->position = *snapped;
    if (on) join(*a, id & 0xffff);
    return true;
}

glm::vec3 NavCrowd::position(int id) const {
    const Agent* a = find(id);
    if (!a) return glm::vec3(0.0f);
    const dtCrowdAgent* ag = detourAgent(*a);
    const glm::vec3 p = ag ? vec(ag->npos) : a->position;
    if (!a->floorKnown || p != a->floorFrom) {
        a->floorFrom = p;
        a->floor = mesh_->floorPoint(p);
        a->floorKnown = true;
    }
    return a->floor;
}

glm::vec3 NavCrowd::velocity(int id) const {
    const Agent* a = find(id);
    const dtCrowdAgent* ag = a ? detourAgent(*a) : nullptr;
    return ag ? vec(ag->vel) : glm::vec3(0.0f);
}

// --- Stepping --------------------------------------------------------------------------------------------

void NavCrowd::update(float dt) {
    if (!ready() || !(dt > 0.0f)) return;
    // With every agent parked Detour's step would only rebuild its neighbour grid, which the next
    // walker's step builds again anyway.
    const bool anyWalking = std::any_of(active_.begin(), active_.end(), [&](int i) {
        return crowd_->getAgent(i)->state == DT_CROWDAGENT_STATE_WALKING;
    });
    const bool steer = anyWalking && ++framesSinceSteer_ >= steerEvery_;
    if (steer) {
        framesSinceSteer_ = 0;
        for (const int i : active_) {
            const dtCrowdAgent* ag = crowd_->getAgent(i);
            before_[static_cast<size_t>(i)] = {vec(ag->npos), vec(ag->vel)};
        }
        if (probe_) probe_(probeContext_, false);
        crowd_->update(dt, nullptr);
        if (probe_) probe_(probeContext_, true);
        applyPriorities(dt);
    } else if (anyWalking) {
        // Between Detour's steps: on with the velocity it chose, kept on the mesh by the corridor.
        for (const int i : active_) {
            dtCrowdAgent* ag = crowd_->getEditableAgent(i);
            if (ag->state != DT_CROWDAGENT_STATE_WALKING || dtVlenSqr(ag->vel) == 0.0f) continue;
            moveAlongSurface(*ag, vec(ag->npos) + vec(ag->vel) * dt);
        }
    } else {
        framesSinceSteer_ = steerEvery_;  // the next walker is steered on its first frame
    }

    for (const int i : active_) {
        const int slot = slotOfCrowd_[static_cast<size_t>(i)];
        Agent& a = agents_[static_cast<size_t>(slot)];
        dtCrowdAgent* ag = crowd_->getEditableAgent(i);
        a.position = vec(ag->npos);
        if (a.walking) {
            // Detour drops a request whose target left the mesh; find a way again or give up.
            if (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
                if (!plan(a, a.destination)) {
                    a.hasDestination = a.walking = false;
                    a.remaining = 0.0f;
                }
                continue;
            }
            // Until Detour has stepped a new path, its corners are the old path's: the planned length holds.
            if (steer) a.steered = true;
            if (!a.steered) continue;
            a.remaining = pathLeftAfterStep(a, *ag);
            if (a.remaining <= std::max(a.params.stoppingDistance, kArriveDistance)) arrive(a);
        } else if (a.hasDestination &&
                   glm::distance(a.position, a.destination) > a.params.stoppingDistance + kResumeSlack) {
            plan(a, a.destination);
        }
    }
}

// Detour steers and resolves contacts as if all agents were equal. Afterwards:
// 1. An agent whose neighbours are all less important ignores them: its step is done again from its state
//    before the step, following its path velocity (Detour's desired velocity) instead of the avoiding one,
//    under its acceleration limit, and without the contact pushes they gave it.
// 2. A less important agent still overlapping a more important one steps fully out of its way: sideways out
//    of its lane when it is moving, straight away from it when it stands.
void NavCrowd::applyPriorities(float dt) {
    const auto priorityOf = [&](int crowdIndex) { return int(priorityOfCrowd_[static_cast<size_t>(crowdIndex)]); };
    // All of one priority (the usual crowd): nobody leads and nobody gives way.
    if (active_.empty()) return;
    {
        const int first = priorityOf(active_.front());
        if (std::all_of(active_.begin(), active_.end(), [&](int i) { return priorityOf(i) == first; })) return;
    }
    for (const int i : active_) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(i);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING || ag->nneis == 0) continue;
        const int mine = priorityOf(i);
        bool leads = true;
        for (int k = 0; k < ag->nneis && leads; ++k) leads = priorityOf(ag->neis[k].idx) > mine;
        if (!leads) continue;
        const Before& was = before_[static_cast<size_t>(i)];
        // Standing, wanting to stand and not pushed: the redone step would leave it where it is.
        if (was.vel == glm::vec3(0.0f) && vec(ag->dvel) == glm::vec3(0.0f) && vec(ag->npos) == was.pos) {
            dtVset(ag->vel, 0, 0, 0);
            dtVset(ag->nvel, 0, 0, 0);
            continue;
        }
        glm::vec3 change = vec(ag->dvel) - was.vel;
        const float most = ag->params.maxAcceleration * dt;
        if (glm::length(change) > most) change *= most / glm::length(change);
        glm::vec3 v = was.vel + change;
        if (glm::length(v) < 1e-4f) v = glm::vec3(0.0f);
        dtVcopy(ag->vel, &v.x);
        dtVcopy(ag->nvel, ag->dvel);
        moveAlongSurface(*ag, was.pos + v * dt);
    }
    // `ag` overlapping the more important `other` steps out of its way.
    const auto giveWay = [&](dtCrowdAgent& ag, const dtCrowdAgent& other) {
        const glm::vec3 me = vec(ag.npos), them = vec(other.npos);
        const float reach = ag.params.radius + other.params.radius;
        const glm::vec2 offset(me.x - them.x, me.z - them.z);
        if (glm::length(offset) >= reach) return;
        glm::vec2 out;
        const glm::vec2 heading(other.vel[0], other.vel[2]);
        if (glm::length(heading) > 0.1f) {
            // Out of its lane: keep the distance along its motion, step sideways (to its right when dead
            // ahead) until the bodies just touch.
            const glm::vec2 ahead = glm::normalize(heading), right(-ahead.y, ahead.x);
            const float along = glm::dot(offset, ahead), side = glm::dot(offset, right);
            const float clear = std::sqrt(std::max(reach * reach - along * along, 0.0f));
            out = along * ahead + (side >= 0.0f ? clear : -clear) * right;
        } else {
            const float d = glm::length(offset);
            out = (d > 1e-4f ? offset / d : glm::vec2(1.0f, 0.0f)) * reach;
        }
        moveAlongSurface(ag, {them.x + out.x, me.y, them.z + out.y});
    };
    // Walkers hold the neighbour lists; a standing neighbour has none, so it is moved from the walker's.
    for (const int i : active_) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(i);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        const int mine = priorityOf(i);
        for (int k = 0; k < ag->nneis; ++k) {
            const int j = ag->neis[k].idx;
            const int theirs = priorityOf(j);
            dtCrowdAgent* other = crowd_->getEditableAgent(j);
            if (theirs < 0 || !other->active) continue;
            if (theirs < mine) giveWay(*ag, *other);
            else if (theirs > mine && other->state != DT_CROWDAGENT_STATE_WALKING) giveWay(*other, *ag);
        }
    }
}

}  // namespace eng
