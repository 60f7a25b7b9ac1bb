#pragma once
// Agents walking on a NavMesh: a Detour crowd plus what game code expects of an agent on top of it.
//
// Sections: agent settings (NavAgentParams), the crowd (NavCrowd: agents, destinations, settings,
// enabled flag, stepping, raw access).
//
// What the crowd adds to Detour, each decided here once:
// - Destinations snap to the nearest navigable point and the path is found at once, so remaining distance
//   and hasPath are valid right after setDestination (no pending state). An unreachable destination becomes
//   the closest reachable point (pathPartial tells).
// - Stopping distance: an agent whose remaining path is at most its stopping distance stands still (move
//   request dropped, velocity zeroed). With a stopping distance under kArriveDistance it steps onto the
//   destination and reports 0. After arriving it keeps its destination and the remaining distance it had;
//   pushed more than kResumeSlack beyond its stopping distance, it walks back.
// - Avoidance priority 0..99, lower is more important. Detour has no priority: it steers every agent around
//   all its neighbours and pushes touching agents apart evenly. After each Detour step, an agent whose
//   neighbours (the nearest six within 12 radii) are all less important has its step done again, following
//   its path as if they were not there and without their pushes; and a less important agent overlapping a
//   more important one steps fully out of its way. So others give way to it, while agents of equal priority
//   avoid each other as Detour does.
// - Disabled agents leave the Detour crowd: others no longer see them, they keep their position and forget
//   their destination. Re-enabled, they re-join at their position snapped to the mesh.
// - warp snaps to the mesh and forgets the destination.
// - Steering cadence (setSteerEvery): Detour's step, most of a walker's cost, may run on one frame in
//   a few; between its steps walkers go on with the velocity it chose, along the mesh.
// Turning is the owner's business: face velocity().
//
// Ids are handles that cannot dangle: a removed agent's id never names a later agent; 0 names none.
// Calls with an unknown id do nothing and read as defaults (zero vectors, 0, false).
#include "engine/NavMesh.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dtCrowd;
class dtNavMeshQuery;
struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace eng {

struct NavAgentParams {
    float radius = 0.4f;            // units; body other agents keep out of (0.05 .. the crowd's max radius)
    float height = 2.0f;            // units; agents further apart vertically ignore each other
    float speed = 3.5f;             // units per second, top speed
    float acceleration = 8.0f;      // units per second², how fast the velocity may change
    float stoppingDistance = 0.0f;  // units of remaining path at which the agent stands still
    int avoidancePriority = 50;     // 0..99, lower is more important (clamped)
};

class NavCrowd {
public:
    static constexpr int kNoAgent = 0;
    static constexpr int kDefaultMaxAgents = 512;
    // Detour's step visits every place of its crowd, used or not, so the crowd starts this small and
    // doubles when full, up to the most agents asked for.
    static constexpr int kFirstCapacity = 32;
    // Units: an agent this close to its destination (or closer than its stopping distance) has arrived.
    static constexpr float kArriveDistance = 0.1f;
    // Units beyond its stopping distance an arrived agent may be pushed before it walks back.
    static constexpr float kResumeSlack = 0.25f;
    // Detour steers (corners, avoidance, contacts) on one frame in `steerEvery()`; on the frames
    // between, walkers keep the velocity it chose and move along the mesh with it, at a small part of
    // the cost. Its acceleration limit is scaled by the same factor, so that a velocity changes as fast
    // per second as asked. 1 (every frame) unless set; at most kMostSteerEvery.
    static constexpr int kDefaultSteerEvery = 1;
    static constexpr int kMostSteerEvery = 8;

    NavCrowd();
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Makes the crowd on a built mesh, which must outlive it; after the mesh is built again, call init
    // again before anything else. Drops every agent. maxAgents 1..65535; maxAgentRadius (units) bounds
    // every agent's radius.
    bool init(const NavMesh& mesh, int maxAgents = kDefaultMaxAgents, float maxAgentRadius = 1.0f,
              std::string* error = nullptr);
    bool ready() const;
    int maxAgents() const { return static_cast<int>(agents_.size()); }
    int agentCount() const { return count_; }

    // Adds an enabled agent at the navigable point nearest `position`. kNoAgent, with the reason in
    // `error`, when the crowd is not ready or already holds maxAgents(): asking for more than init
    // asked for is the caller's mistake, never a silent cap. Enabling or adding may grow the Detour
    // crowd (which allocates); stepping never does.
    int addAgent(glm::vec3 position, const NavAgentParams& params = {}, std::string* error = nullptr);
    bool removeAgent(int id);
    bool contains(int id) const;

    // Walks to the navigable point nearest `target`; false for a disabled agent or an empty mesh.
    bool setDestination(int id, glm::vec3 target);
    // Stands still and forgets the destination.
    void resetPath(int id);
    glm::vec3 destination(int id) const;      // the snapped destination (zero without one)
    bool hasPath(int id) const;               // walking toward a destination, not yet arrived
    bool pathPartial(int id) const;           // the destination was unreachable; walking to the closest point
    float remainingDistance(int id) const;    // units along the path from the agent to its destination; 0 without

    void setSpeed(int id, float unitsPerSecond);
    float speed(int id) const;
    void setAcceleration(int id, float unitsPerSecondSquared);
    float acceleration(int id) const;
    void setStoppingDistance(int id, float units);
    float stoppingDistance(int id) const;
    void setAvoidancePriority(int id, int priority);  // clamped to 0..99
    int avoidancePriority(int id) const;
    void setRadius(int id, float units);
    float radius(int id) const;

    // Clamped to 1..kMostSteerEvery; takes effect at the next step.
    void setSteerEvery(int frames);
    int steerEvery() const { return steerEvery_; }

    void setEnabled(int id, bool enabled);
    bool enabled(int id) const;
    // Places the agent at the navigable point nearest `position`; false (and unmoved) on an empty mesh.
    bool warp(int id, glm::vec3 position);
    glm::vec3 position(int id) const;  // world units, on the mesh
    glm::vec3 velocity(int id) const;  // units per second; zero while disabled or standing

    // Advances every enabled agent by `dt` seconds of game time (nothing when dt <= 0). Allocates nothing.
    void update(float dt);
    // For benchmarks: called just before (`after` false) and just after (true) the Detour crowd step
    // that update() takes, so that the step can be timed inside the very frame that takes it.
    using StepProbe = void (*)(void* context, bool after);
    void setDetourStepProbe(StepProbe probe, void* context) {
        probe_ = probe;
        probeContext_ = context;
    }

    static int clampPriority(int priority);  // to 0..99

private:
    struct Agent {
        std::uint16_t generation = 0;
        bool used = false;
        int crowdIndex = -1;  // -1 while disabled
        NavAgentParams params;
        glm::vec3 position{0.0f};  // current while disabled; refreshed from Detour otherwise
        bool hasDestination = false;
        bool walking = false;  // has a destination and has not arrived
        bool partial = false;
        glm::vec3 destination{0.0f};
        float remaining = 0.0f;
        bool steered = false;  // Detour has stepped it since its path was planned (its corners are this path's)
        // Length of the path beyond the last of Detour's look-ahead corners, kept while that corner stays.
        bool tailKnown = false;
        glm::vec3 tailFrom{0.0f};
        float tail = 0.0f;
        // Game code sends a queue spot again every frame. While walking to it, the path found for it
        // is kept. Standing, `settled` says planning `requested` arrived at once and left the agent as it
        // was: planning again from there would find the same and arrive the same.
        glm::vec3 requested{0.0f};  // the target of the last plan, as asked
        bool settled = false;
        glm::vec3 settledAt{0.0f};
        float settledStop = 0.0f;
        // The mesh point last levelled to the floor, and the result: most agents stand still, and the
        // floor height is a mesh query.
        mutable bool floorKnown = false;
        mutable glm::vec3 floorFrom{0.0f};
        mutable glm::vec3 floor{0.0f};
    };

    Agent* find(int id);
    const Agent* find(int id) const;
    dtCrowdAgent* detourAgent(const Agent& a) const;
    void join(Agent& a, int slot);
    void leave(Agent& a);
    void pushParams(const Agent& a);
    dtCrowdAgentParams detourParams(const NavAgentParams& p) const;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> makeCrowd(int capacity) const;
    void sizeCrowdTables(int capacity);
    bool grow();
    bool plan(Agent& a, glm::vec3 target);
    void arrive(Agent& a);
    float pathLeft(const dtCrowdAgent& ag) const;
    float pathLeftAfterStep(Agent& a, const dtCrowdAgent& ag) const;
    void moveAlongSurface(dtCrowdAgent& ag, glm::vec3 to) const;
    void applyPriorities(float dt);

    struct Scratch;
    const NavMesh* mesh_ = nullptr;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
    float maxRadius_ = 1.0f;
    int capacity_ = 0;  // places in the Detour crowd
    std::vector<Agent> agents_;
    std::vector<int> slotOfCrowd_;           // Detour agent index -> our slot, -1 when unused
    // Detour indices of the agents in the crowd, ascending (the order Detour's own slots have), so that
    // a step visits only them; capacity reserved at init, so that joining and leaving allocate nothing.
    std::vector<int> active_;
    // Detour agent index -> its avoidance priority, -1 when unused: read for every neighbour in each step.
    std::vector<std::int8_t> priorityOfCrowd_;
    struct Before {
        glm::vec3 pos{0.0f}, vel{0.0f};
    };
    std::vector<Before> before_;             // Detour agent index -> state before this step
    std::unique_ptr<Scratch> scratch_;       // path buffers sized once, so that steps allocate nothing
    int count_ = 0;
    StepProbe probe_ = nullptr;
    void* probeContext_ = nullptr;
    int steerEvery_ = kDefaultSteerEvery;
    int framesSinceSteer_ = kDefaultSteerEvery;  // frames moved since Detour last steered
};

}  // namespace eng
