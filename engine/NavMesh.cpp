#include "engine/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {

// Polygon flag every walkable polygon carries; the default query filter accepts any non-zero flag.
constexpr unsigned short kWalkableFlag = 1;
// Search nodes of the path query: a 60 x 60 park has a few hundred polygons.
constexpr int kQueryNodes = 2048;
// Grid cells per axis beyond which a build is refused (memory grows with the square).
constexpr int kMaxGridCells = 2048;
constexpr int kMaxStraightPoints = NavMesh::kMaxPathPolygons + 1;
// Half size of the first search box when path ends are snapped to the mesh.
constexpr glm::vec3 kSnapExtents{2.0f, 4.0f, 2.0f};

struct HeightfieldDeleter { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDeleter { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourDeleter { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshDeleter { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailDeleter { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };
struct NavMeshDeleter { void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); } };
struct QueryDeleter { void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); } };

// Keeps Recast's first error so that a failed build can say why.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<size_t>(len));
    }
};

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string describe(glm::vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

// Corners of the box's top face (y = top), turned by its yaw, in order around the face.
std::array<glm::vec3, 4> topCorners(const NavBox& box) {
    const float yaw = glm::radians(box.yawDegrees);
    const float c = std::cos(yaw), s = std::sin(yaw);
    const glm::vec3 h = box.halfExtents;
    const float top = box.center.y + h.y;
    const glm::vec2 local[4] = {{-h.x, -h.z}, {h.x, -h.z}, {h.x, h.z}, {-h.x, h.z}};
    std::array<glm::vec3, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 l = local[i];
        out[i] = {box.center.x + l.x * c + l.y * s, top, box.center.z - l.x * s + l.y * c};
    }
    return out;
}

bool checkBox(const NavBox& box, const char* kind, size_t index, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = "navigation: " + std::string(kind) + " box " + std::to_string(index) + ": " + why;
        return false;
    };
    if (!finite(box.center) || !finite(box.halfExtents) || !std::isfinite(box.yawDegrees))
        return fail("centre, half extents and yaw must be finite numbers");
    if (box.halfExtents.x <= 0 || box.halfExtents.z <= 0 || box.halfExtents.y < 0)
        return fail("half extents must be positive across and not negative in height, got " +
                    describe(box.halfExtents));
    return true;
}

bool checkSettings(const NavBuildInput& in, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = "navigation: " + why;
        return false;
    };
    const auto bad = [](float v, float lo, float hi) { return !std::isfinite(v) || v < lo || v > hi; };
    if (bad(in.cellSize, 0.05f, 2.0f)) return fail("cell size must be between 0.05 and 2 units");
    if (bad(in.cellHeight, 0.01f, 1.0f)) return fail("cell height must be between 0.01 and 1 units");
    if (bad(in.agentRadius, 0.0f, 10.0f)) return fail("agent radius must be between 0 and 10 units");
    if (bad(in.agentHeight, 0.01f, 50.0f)) return fail("agent height must be between 0.01 and 50 units");
    if (bad(in.maxClimb, 0.0f, 50.0f)) return fail("max climb must be between 0 and 50 units");
    return true;
}

}  // namespace

struct NavMesh::Detour {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    int polygons = 0;
    // Scratch for queries, sized once so that path lengths allocate nothing.
    mutable std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolygons);
    mutable std::vector<float> points = std::vector<float>(kMaxStraightPoints * 3);

    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    // Footprints of the ground boxes, to tell which top face a point stands on.
    struct Floor {
        glm::vec2 center;
        float cos, sin, halfX, halfZ, top;
    };
    std::vector<Floor> floors;
    float cellHeight = 0.1f;
    float cellSize = 0.2f;

    // Recast lifts a level floor by up to one cell height and ramps it over a climbable step; the true
    // height is the top of the box under the point nearest to where the lifted floor would be.
    glm::vec3 level(glm::vec3 p) const {
        const float margin = cellSize;
        const float expected = p.y - 0.5f * cellHeight;
        float best = p.y, bestGap = INFINITY;
        for (const Floor& f : floors) {
            const glm::vec2 d(p.x - f.center.x, p.z - f.center.y);
            const float lx = d.x * f.cos - d.y * f.sin, lz = d.x * f.sin + d.y * f.cos;
            if (std::abs(lx) > f.halfX + margin || std::abs(lz) > f.halfZ + margin) continue;
            // Boxes reached only through the margin (the point is beside them) come last.
            const bool inside = std::abs(lx) <= f.halfX && std::abs(lz) <= f.halfZ;
            const float gap = std::abs(f.top - expected) + (inside ? 0.0f : 1000.0f);
            if (gap < bestGap) {
                bestGap = gap;
                best = f.top;
            }
        }
        p.y = best;
        return p;
    }

    // Snaps `p`, searching boxes of `extents` half size and then four times larger each try; 0 only when
    // no polygon exists (the last box reaches across the whole mesh from `p`).
    dtPolyRef nearest(glm::vec3 p, glm::vec3 extents, glm::vec3* out) const {
        if (!finite(p) || !finite(extents)) return 0;
        const glm::vec3 reach = glm::max(glm::abs(p - boundsMin), glm::abs(p - boundsMax));
        glm::vec3 e = glm::max(extents, glm::vec3(0.01f));
        for (;;) {
            dtPolyRef ref = 0;
            float pt[3];
            query->findNearestPoly(&p.x, &e.x, &filter, &ref, pt);
            if (ref) {
                *out = {pt[0], pt[1], pt[2]};
                return ref;
            }
            if (e.x > reach.x && e.y > reach.y && e.z > reach.z) return 0;
            e *= 4.0f;
        }
    }

    // Straight walk between two snapped points through a polygon corridor; returns the point count.
    int straight(glm::vec3 a, glm::vec3 b, int npolys) const {
        int n = 0;
        query->findStraightPath(&a.x, &b.x, polys.data(), npolys, points.data(), nullptr, nullptr, &n,
                                kMaxStraightPoints);
        return n;
    }
};

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

void NavMesh::clear() {
    dt_.reset();
    input_ = {};
    boundsMin_ = boundsMax_ = glm::vec3(0.0f);
}

bool NavMesh::ready() const { return dt_ != nullptr; }
int NavMesh::polygonCount() const { return dt_ ? dt_->polygons : 0; }
dtNavMesh* NavMesh::detourMesh() const { return dt_ ? dt_->mesh.get() : nullptr; }
const dtNavMeshQuery* NavMesh::detourQuery() const { return dt_ ? dt_->query.get() : nullptr; }

const dtQueryFilter& NavMesh::filter() const {
    static const dtQueryFilter kDefault;
    return dt_ ? dt_->filter : kDefault;
}

bool NavMesh::check(const NavBuildInput& in, std::string* error) {
    if (in.ground.empty()) {
        if (error) *error = "navigation: no ground boxes to walk on";
        return false;
    }
    if (!checkSettings(in, error)) return false;
    for (size_t i = 0; i < in.ground.size(); ++i)
        if (!checkBox(in.ground[i], "ground", i, error)) return false;
    for (size_t i = 0; i < in.obstacles.size(); ++i)
        if (!checkBox(in.obstacles[i], "obstacle", i, error)) return false;
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const NavBox& box : in.ground)
        for (const glm::vec3& c : topCorners(box)) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
    // Cells per side, in doubles: a ground far out or huge must not overflow the count itself.
    const double across = (double(hi.x) - lo.x) / in.cellSize + 3, along = (double(hi.z) - lo.z) / in.cellSize + 3;
    if (!(across <= kMaxGridCells && along <= kMaxGridCells)) {
        if (error)
            *error = "navigation: the ground spans " + describe(hi - lo) + " units, more than " +
                     std::to_string(kMaxGridCells) + " cells of " + number(in.cellSize) + " per side; the ground boxes reach from " + describe(lo) + " to " + describe(hi);
        return false;
    }
    // Recast keeps span heights in 13 bits: walkable tops further apart in height than that cannot be told apart.
    if (!((double(hi.y) - lo.y + in.agentHeight + 2.0) / in.cellHeight < 8000.0)) {
        if (error)
            *error = "navigation: the ground's top faces lie " + number(double(hi.y) - lo.y) +
                     " units apart in height, too far for the navigation grid";
        return false;
    }
    return true;
}

bool NavMesh::build(const NavBuildInput& in, std::string* error) {
    clear();
    if (in.ground.empty()) {
        if (error) *error = "navigation: no ground boxes to walk on";
        return false;
    }
    if (!checkSettings(in, error)) return false;
    for (size_t i = 0; i < in.ground.size(); ++i)
        if (!checkBox(in.ground[i], "ground", i, error)) return false;
    for (size_t i = 0; i < in.obstacles.size(); ++i)
        if (!checkBox(in.obstacles[i], "obstacle", i, error)) return false;
    const auto fail = [&](const std::string& why) {
        if (error) *error = "navigation: " + why;
        return false;
    };

    // 1. Ground top faces as walkable triangles; their bounds, padded by one cell, frame the voxel grid.
    std::vector<float> verts;
    std::vector<int> tris;
    verts.reserve(in.ground.size() * 12);
    tris.reserve(in.ground.size() * 6);
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const NavBox& box : in.ground) {
        const int base = static_cast<int>(verts.size() / 3);
        for (const glm::vec3& c : topCorners(box)) {
            verts.insert(verts.end(), {c.x, c.y, c.z});
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    const float cs = in.cellSize, ch = in.cellHeight;
    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.bmin[0] = lo.x - cs;
    cfg.bmin[1] = lo.y - 1.0f;
    cfg.bmin[2] = lo.z - cs;
    cfg.bmax[0] = hi.x + cs;
    cfg.bmax[1] = hi.y + in.agentHeight + 1.0f;
    cfg.bmax[2] = hi.z + cs;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cs, &cfg.width, &cfg.height);
    if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells)
        return fail("ground spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                    " cells, more than " + std::to_string(kMaxGridCells) + " per side: raise the cell size");
    cfg.walkableSlopeAngle = 45.0f;
    // Units to cells; the slack keeps 0.4 / 0.1 at 4 cells although the float quotient may fall just short.
    const auto cellsUp = [](float v) { return static_cast<int>(std::ceil(v - 1e-3f)); };
    const auto cellsDown = [](float v) { return static_cast<int>(std::floor(v + 1e-3f)); };
    cfg.walkableHeight = std::max(3, cellsUp(in.agentHeight / ch));
    cfg.walkableClimb = cellsDown(in.maxClimb / ch);
    cfg.walkableRadius = cellsUp(in.agentRadius / cs);
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 4 * 4;     // cells: drops slivers smaller than about 0.8 x 0.8 units at 0.2
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    // Ground faces are level, so little height detail is needed; 0 would turn it off but hangs Recast's
    // hull triangulation (recastnavigation issue 650).
    cfg.detailSampleDist = 6.0f * cs;
    cfg.detailSampleMaxError = ch;

    BuildContext ctx;
    const auto recastFail = [&](const char* step) {
        return fail(std::string(step) + " failed" + (ctx.firstError.empty() ? "" : ": " + ctx.firstError));
    };

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cs, ch))
        return recastFail("creating the voxel grid");
    const std::vector<unsigned char> areas(tris.size() / 3, RC_WALKABLE_AREA);
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
        return recastFail("rasterizing the ground");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return recastFail("compacting the voxel grid");
    solid.reset();

    // 2. Obstacles: every floor on which a standing agent would overlap the box becomes unwalkable,
    // i.e. floors from one agent height below its bottom up to its top.
    // The footprint grows by half a cell so that every cell the box touches is marked, not only those whose
    // centre it covers.
    for (NavBox box : in.obstacles) {
        box.halfExtents.x += 0.5f * cs;
        box.halfExtents.z += 0.5f * cs;
        const std::array<glm::vec3, 4> top = topCorners(box);
        const float bottom = box.center.y - box.halfExtents.y;
        rcMarkConvexPolyArea(&ctx, &top[0].x, 4, bottom - in.agentHeight, top[0].y, RC_NULL_AREA, *chf);
    }
    // 3. Erosion after marking, so that holes and outer edges both grow by the agent radius.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return recastFail("keeping the agent radius clear");
    if (!rcBuildDistanceField(&ctx, *chf)) return recastFail("building the distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return recastFail("building regions");

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return recastFail("tracing contours");
    if (cset->nconts == 0) return fail("no walkable area is left once obstacles and the agent radius are cut away");
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return recastFail("building polygons");
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return recastFail("building the height detail");
    if (pmesh->npolys == 0)
        return fail("no walkable area is left once obstacles and the agent radius are cut away");
    if (pmesh->nverts >= 0xffff) return fail("the walkable area has too many vertices for one tile");
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // 4. One Detour tile.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = in.agentHeight;
    params.walkableRadius = in.agentRadius;
    params.walkableClimb = in.maxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("packing the mesh for Detour failed");

    auto dt = std::make_unique<Detour>();
    dt->mesh.reset(dtAllocNavMesh());
    // The mesh owns the data only once init succeeds.
    if (!dt->mesh || dtStatusFailed(dt->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("Detour could not load the mesh");
    }
    dt->query.reset(dtAllocNavMeshQuery());
    if (!dt->query || dtStatusFailed(dt->query->init(dt->mesh.get(), kQueryNodes)))
        return fail("Detour could not make a path query");
    dt->polygons = pmesh->npolys;
    for (const NavBox& box : in.ground) {
        const float yaw = glm::radians(box.yawDegrees);
        dt->floors.push_back({{box.center.x, box.center.z}, std::cos(yaw), std::sin(yaw), box.halfExtents.x,
                              box.halfExtents.z, box.center.y + box.halfExtents.y});
    }
    dt->cellHeight = ch;
    dt->cellSize = cs;
    dt->boundsMin = {pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]};
    dt->boundsMax = {pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]};
    boundsMin_ = dt->boundsMin;
    boundsMax_ = dt->boundsMax;
    dt_ = std::move(dt);
    input_ = in;
    return true;
}

std::optional<glm::vec3> NavMesh::nearestPoint(glm::vec3 p, glm::vec3 extents) const {
    if (!dt_ || !finite(p)) return std::nullopt;
    glm::vec3 out;
    if (!dt_->nearest(p, extents, &out)) return std::nullopt;
    return dt_->level(out);
}

glm::vec3 NavMesh::floorPoint(glm::vec3 meshPoint) const { return dt_ ? dt_->level(meshPoint) : meshPoint; }

bool NavMesh::onMesh(glm::vec3 p, float tolerance) const {
    if (!dt_ || !finite(p)) return false;
    // Boxes a little wider than a point, so that points on the mesh's very edge count as on it.
    const float e[3] = {0.05f, std::max(tolerance, 0.0f) + dt_->cellHeight, 0.05f};
    dtPolyRef ref = 0;
    float pt[3];
    dt_->query->findNearestPoly(&p.x, e, &dt_->filter, &ref, pt);
    if (!ref) return false;
    const glm::vec3 q = dt_->level(glm::vec3(pt[0], pt[1], pt[2]));
    return glm::length(glm::vec2(q.x - p.x, q.z - p.z)) <= 1e-3f && std::abs(q.y - p.y) <= tolerance;
}

float NavMesh::pathLength(glm::vec3 from, glm::vec3 to) const {
    if (!dt_) return -1.0f;
    glm::vec3 a, b;
    const dtPolyRef ra = dt_->nearest(from, kSnapExtents, &a);
    const dtPolyRef rb = dt_->nearest(to, kSnapExtents, &b);
    if (!ra || !rb) return -1.0f;
    int npolys = 0;
    dt_->query->findPath(ra, rb, &a.x, &b.x, &dt_->filter, dt_->polys.data(), &npolys, kMaxPathPolygons);
    if (npolys == 0) return -1.0f;
    const int n = dt_->straight(a, b, npolys);
    float length = 0.0f;
    for (int i = 1; i < n; ++i) length += rcVdist(&dt_->points[(i - 1) * 3], &dt_->points[i * 3]);
    return length;
}

bool NavMesh::findPath(glm::vec3 from, glm::vec3 to, NavPath* path) const {
    if (!path) return false;
    *path = {};
    if (!dt_) return false;
    glm::vec3 a, b;
    const dtPolyRef ra = dt_->nearest(from, kSnapExtents, &a);
    const dtPolyRef rb = dt_->nearest(to, kSnapExtents, &b);
    if (!ra || !rb) return false;
    int npolys = 0;
    const dtStatus status = dt_->query->findPath(ra, rb, &a.x, &b.x, &dt_->filter, dt_->polys.data(), &npolys,
                                                 kMaxPathPolygons);
    if (npolys == 0) return false;
    path->complete = dt_->polys[npolys - 1] == rb && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    const int n = dt_->straight(a, b, npolys);
    for (int i = 0; i < n; ++i) {
        const float* q = &dt_->points[i * 3];
        path->corners.push_back(dt_->level({q[0], q[1], q[2]}));
        if (i > 0) path->length += glm::distance(path->corners[i - 1], path->corners[i]);
    }
    return true;
}

bool NavMesh::raycast(glm::vec3 from, glm::vec3 to, glm::vec3* hit) const {
    if (hit) *hit = to;
    if (!dt_) return true;
    glm::vec3 a;
    const dtPolyRef ra = dt_->nearest(from, kSnapExtents, &a);
    if (!ra) return true;
    float t = 0.0f, normal[3];
    int visited = 0;
    dt_->query->raycast(ra, &a.x, &to.x, &dt_->filter, &t, normal, dt_->polys.data(), &visited, kMaxPathPolygons);
    // t is FLT_MAX when the ray reaches its end.
    const bool blocked = t <= 1.0f;
    if (hit) {
        *hit = blocked ? a + (to - a) * t : to;
        float h = hit->y;
        if (visited > 0 && dtStatusSucceed(dt_->query->getPolyHeight(dt_->polys[visited - 1], &hit->x, &h)))
            hit->y = h;
        *hit = dt_->level(*hit);
    }
    return blocked;
}

}  // namespace eng
