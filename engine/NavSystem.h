#pragma once
// NavSystem: the scene's navigation mesh and its crowd of agents.
//
// The mesh is built from the active NavSurface (walkable ground) and NavObstacle components the
// first time an agent joins after a scene load (every object of a scene exists before the scene
// wakes, so the whole park is seen). A scene load clears it. Each frame, after the per-frame calls,
// the crowd advances and every agent's object is placed where its agent stands.
#include <memory>
#include <string>
#include <vector>

#include "engine/NavCrowd.h"
#include "engine/NavMesh.h"

namespace eng {

class World;
class NavAgent;
class ComponentRegistry;

class NavSystem {
public:
    // Agents a scene's crowd holds unless a NavSurface asks for more (or fewer): the busiest park walks
    // a little over 200 customers.
    static constexpr int kDefaultMaxAgents = 256;

    explicit NavSystem(World& world);
    ~NavSystem();

    // Builds the mesh from the world's active surfaces and obstacles; false (and lastError) when it cannot.
    bool build();
    // What build() would refuse without building (NavMesh::check), for a scene's load; true when the
    // world holds no surfaces at all, since then nothing walks.
    bool check(std::string* error) const;
    bool ready() const { return mesh_.ready(); }
    // Drops the mesh and every agent (scene unload).
    void clear();
    // Advances the agents by `dt` seconds of game time and moves their objects.
    void update(float dt);

    NavMesh& mesh() { return mesh_; }
    NavCrowd& crowd() { return crowd_; }
    const std::string& lastError() const { return error_; }

    // Agents join while enabled on an active object; returns the crowd id (0 when there is no mesh, or
    // when the crowd already holds its most agents: then lastError says so, naming the agent, and the
    // first such refusal of a scene is printed on standard error).
    int join(NavAgent& agent);
    void leave(NavAgent& agent);

private:
    NavBuildInput gather(int* maxAgents) const;

    World* world_;
    NavMesh mesh_;
    NavCrowd crowd_;
    bool triedBuild_ = false;
    bool fullReported_ = false;  // a refused agent was printed since the scene loaded
    std::string error_;
    std::vector<NavAgent*> agents_;
};

// Registers "NavAgent", "NavSurface" and "NavObstacle".
void registerNavComponents(ComponentRegistry& registry);

}  // namespace eng
