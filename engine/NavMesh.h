#pragma once
// Walkable-area mesh of a scene, built once at load from boxes (Recast), and the path queries on it (Detour).
//
// Sections: input (NavBox, NavBuildInput), the mesh (NavMesh: build, queries, access for NavCrowd).
//
// All distances are world units, angles degrees. The ground is the top faces of the ground boxes;
// obstacle boxes cut holes through it, widened by the agent radius so that an agent's centre on the mesh
// keeps its whole body clear of the obstacle. Queries are not thread-safe (they share one search buffer).
#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace eng {

// A box in world space: centre, half extents along its own axes, turned about +Y by `yawDegrees`
// (positive turns +Z toward +X).
struct NavBox {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    float yawDegrees = 0.0f;
};

struct NavBuildInput {
    std::vector<NavBox> ground;     // walkable surfaces: the top face of each box (at least one)
    std::vector<NavBox> obstacles;  // solids that block walking wherever an agent would overlap them
    float agentRadius = 0.4f;       // units; holes and outer edges keep this clearance
    float agentHeight = 2.0f;       // units; an obstacle lower than this above the floor still blocks
    float maxClimb = 0.4f;          // units; highest step between neighbouring ground faces
    float cellSize = 0.2f;          // units; horizontal voxel size (0.05..2): smaller is finer and slower
    float cellHeight = 0.1f;        // units; vertical voxel size (0.01..1)
};

// One straight walk from start to goal: the corner points including both ends.
struct NavPath {
    std::vector<glm::vec3> corners;
    float length = 0.0f;    // units along the corners
    bool complete = false;  // false: the goal is unreachable and the path ends at the closest reachable point
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the mesh, replacing any previous one (crowds made on the old mesh must be made again).
    // On bad input returns false, leaves the mesh empty and writes a message naming the box or setting.
    bool build(const NavBuildInput& input, std::string* error);
    // The checks of build() that need no voxels (boxes, settings, the grid's size): a scene can be
    // refused at load with this message before anything walks. True when build() would get past them.
    static bool check(const NavBuildInput& input, std::string* error);
    void clear();
    bool ready() const;

    // Input of the last successful build (boxes and settings).
    const NavBuildInput& input() const { return input_; }
    int polygonCount() const;
    glm::vec3 boundsMin() const { return boundsMin_; }
    glm::vec3 boundsMax() const { return boundsMax_; }

    // The closest navigable point to `p`, searched in a box of `extents` half size and then in boxes
    // four times larger until the whole mesh is covered; none only when the mesh is empty.
    std::optional<glm::vec3> nearestPoint(glm::vec3 p, glm::vec3 extents = {2.0f, 4.0f, 2.0f}) const;
    // True when `p` lies on the mesh: over a polygon and within `tolerance` units of it vertically.
    bool onMesh(glm::vec3 p, float tolerance = 0.25f) const;
    // Length in units of the walk from `from` to `to`, both snapped to the mesh; to the closest reachable
    // point when `to` is unreachable; -1 when the mesh is empty. Allocates nothing.
    float pathLength(glm::vec3 from, glm::vec3 to) const;
    // The same walk with its corners; false (and an empty path) when the mesh is empty.
    bool findPath(glm::vec3 from, glm::vec3 to, NavPath* path) const;
    // Walks a straight line along the surface from `from` (snapped) toward `to`, as seen from above.
    // True when an edge of the mesh stops it, with the stop point in `*hit`; false when it gets through
    // (then `*hit` is `to` at the height of the mesh there). True also when the mesh is empty.
    bool raycast(glm::vec3 from, glm::vec3 to, glm::vec3* hit = nullptr) const;

    // A point from Detour with its height set to the top of the ground box it stands on. Recast's voxels
    // lift level floors by up to one cell height; every query above already returns levelled points.
    glm::vec3 floorPoint(glm::vec3 meshPoint) const;

    // Detour access for NavCrowd and debugging views (their points are not levelled).
    dtNavMesh* detourMesh() const;
    const dtNavMeshQuery* detourQuery() const;
    const dtQueryFilter& filter() const;

    // Largest polygon corridor a walk may use; longer walks end early and are reported incomplete.
    static constexpr int kMaxPathPolygons = 255;

private:
    struct Detour;
    std::unique_ptr<Detour> dt_;
    NavBuildInput input_;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
};

}  // namespace eng
