#include "engine/NavCrowd.h"
#include "engine/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using eng::NavAgentParams;
using eng::NavBox;
using eng::NavBuildInput;
using eng::NavCrowd;
using eng::NavMesh;
using eng::NavPath;

constexpr float kStep = 1.0f / 60.0f;

// A 40 x 40 ground with its top at y = 0 and a wall across the middle: x in -0.5..0.5, z in -10..10.
NavBuildInput groundWithWall() {
    NavBuildInput in;
    in.ground.push_back({{0, -0.5f, 0}, {20, 0.5f, 20}, 0});
    in.obstacles.push_back({{0, 1, 0}, {0.5f, 1, 10}, 0});
    return in;
}

bool insideWall(glm::vec3 p) { return std::abs(p.x) < 0.5f && std::abs(p.z) < 10.0f; }

// Built once for the whole suite; meshes are not copyable, hence the pointer.
const NavMesh& wallMesh() {
    static const NavMesh* mesh = [] {
        auto* m = new NavMesh;
        std::string error;
        EXPECT_TRUE(m->build(groundWithWall(), &error)) << error;
        return m;
    }();
    return *mesh;
}

// --- NavMesh ---------------------------------------------------------------------------------------------

TEST(NavMesh, RefusesBadInputWithAMessageNamingThePlace) {
    struct Case {
        const char* what;
        NavBuildInput input;
        const char* message;
    };
    NavBuildInput flat;
    flat.ground.push_back({{0, -0.5f, 0}, {10, 0.5f, 10}, 0});
    NavBuildInput noGround = flat;
    noGround.ground.clear();
    NavBuildInput flatSecond = flat;
    flatSecond.ground.push_back({{30, 0, 0}, {0, 0.5f, 4}, 0});
    NavBuildInput notANumber = flat;
    notANumber.obstacles.push_back({{NAN, 0, 0}, {1, 1, 1}, 0});
    NavBuildInput badCell = flat;
    badCell.cellSize = 0.0f;
    NavBuildInput covered = flat;
    covered.obstacles.push_back({{0, 1, 0}, {11, 1, 11}, 0});
    NavBuildInput huge;
    huge.ground.push_back({{0, 0, 0}, {5000, 0.5f, 5000}, 0});
    const Case cases[] = {
        {"no ground", noGround, "no ground boxes"},
        {"flat box", flatSecond, "ground box 1"},
        {"nan", notANumber, "obstacle box 0"},
        {"cell size", badCell, "cell size"},
        {"all covered", covered, "no walkable area"},
        {"too large", huge, "raise the cell size"},
    };
    for (const Case& c : cases) {
        NavMesh mesh;
        std::string error;
        EXPECT_FALSE(mesh.build(c.input, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(mesh.ready()) << c.what;
        // An unbuilt mesh answers every query safely.
        EXPECT_FALSE(mesh.nearestPoint({0, 0, 0}).has_value());
        EXPECT_LT(mesh.pathLength({0, 0, 0}, {1, 0, 1}), 0.0f);
        EXPECT_TRUE(mesh.raycast({0, 0, 0}, {1, 0, 0}));
    }
}

TEST(NavMesh, PathAroundTheWallIsLongerThanTheStraightLineAndNeverCrossesIt) {
    const NavMesh& mesh = wallMesh();
    const glm::vec3 from(-10, 0, 0), to(10, 0, 0);
    // Round the wall's end (z = 10 plus the agent radius): at least two legs of about 14.4 units.
    const float length = mesh.pathLength(from, to);
    EXPECT_GT(length, 2.0f * std::sqrt(10.0f * 10.0f + 10.0f * 10.0f));
    EXPECT_LT(length, 32.0f);

    NavPath path;
    ASSERT_TRUE(mesh.findPath(from, to, &path));
    EXPECT_TRUE(path.complete);
    EXPECT_NEAR(path.length, length, 1e-3f);
    ASSERT_GE(path.corners.size(), 3u);
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const glm::vec3 a = path.corners[i - 1], b = path.corners[i];
        if ((a.x < 0) != (b.x < 0)) {
            const float z = a.z + (b.z - a.z) * (0 - a.x) / (b.x - a.x);
            EXPECT_GT(std::abs(z), 10.0f + 0.3f) << "segment " << i << " crosses the wall";
        }
    }
}

TEST(NavMesh, NearestPointSnapsOntoTheWalkableGround) {
    const NavMesh& mesh = wallMesh();
    struct Case {
        glm::vec3 p;
        const char* what;
    };
    const Case cases[] = {
        {{5, 3, 5}, "above the ground"},
        {{0.1f, 0, 4}, "inside the wall"},
        {{60, 0, -3}, "far beyond the edge"},
        {{-8, -6, 8}, "below the ground"},
    };
    for (const Case& c : cases) {
        const auto snapped = mesh.nearestPoint(c.p);
        ASSERT_TRUE(snapped.has_value()) << c.what;
        EXPECT_TRUE(mesh.onMesh(*snapped)) << c.what;
        EXPECT_NEAR(snapped->y, 0.0f, 0.15f) << c.what;
        // The wall's hole is widened by the agent radius; the ground's edge is pulled in by it.
        EXPECT_FALSE(std::abs(snapped->x) < 0.5f + 0.3f && std::abs(snapped->z) < 10.0f) << c.what;
        EXPECT_LT(std::abs(snapped->x), 20.0f - 0.3f) << c.what;
    }
    const auto above = mesh.nearestPoint({5, 3, 5});
    EXPECT_NEAR(above->x, 5.0f, 0.01f);
    EXPECT_NEAR(above->z, 5.0f, 0.01f);
    EXPECT_NEAR(mesh.nearestPoint({60, 0, -3})->x, 19.6f, 0.25f);
    EXPECT_FALSE(mesh.onMesh({0, 0, 0}));
    EXPECT_FALSE(mesh.onMesh({5, 3, 5}));
}

TEST(NavMesh, RaycastStopsAtTheWallAndPassesBesideIt) {
    const NavMesh& mesh = wallMesh();
    glm::vec3 hit;
    EXPECT_TRUE(mesh.raycast({-5, 0, 0}, {5, 0, 0}, &hit));
    EXPECT_NEAR(hit.x, -0.9f, 0.25f);
    EXPECT_FALSE(mesh.raycast({-5, 0, 15}, {5, 0, 15}, &hit));
    EXPECT_NEAR(hit.x, 5.0f, 1e-4f);
}

TEST(NavMesh, TurnedBoxesCoverTheirTurnedFootprint) {
    NavBuildInput in;
    // A 10 x 10 square turned 45 degrees: a diamond reaching 7.07 along the axes.
    in.ground.push_back({{0, -0.5f, 0}, {5, 0.5f, 5}, 45});
    // A 1 x 6 bar turned 90 degrees lies along x.
    in.obstacles.push_back({{0, 1, 0}, {0.5f, 1, 3}, 90});
    NavMesh mesh;
    std::string error;
    ASSERT_TRUE(mesh.build(in, &error)) << error;
    EXPECT_TRUE(mesh.onMesh({6, 0, 0}));
    EXPECT_TRUE(mesh.onMesh({0, 0, -6}));
    EXPECT_FALSE(mesh.onMesh({4.5f, 0, 4.5f}));  // outside the diamond, inside the unturned square
    EXPECT_FALSE(mesh.onMesh({2, 0, 0}));        // under the bar
    EXPECT_TRUE(mesh.onMesh({0, 0, 2}));         // where the unturned bar would be
}

TEST(NavMesh, PointsStandOnTheTopsOfTheGroundBoxes) {
    NavBuildInput in;
    in.ground.push_back({{0, -0.5f, 0}, {5, 0.5f, 5}, 0});       // top at 0
    in.ground.push_back({{10, -0.25f, 0}, {5, 0.5f, 5}, 0});     // top at 0.25: a step the agent can climb
    in.ground.push_back({{-20, 2.37f, 0}, {5, 0.5f, 5}, 0});     // top at 2.87, apart
    NavMesh mesh;
    std::string error;
    ASSERT_TRUE(mesh.build(in, &error)) << error;
    const std::pair<glm::vec3, float> cases[] = {
        {{1, 1, 1}, 0.0f}, {{11, 1, 1}, 0.25f}, {{-20, 4, 1}, 2.87f}, {{-20, 2, 1}, 2.87f}};
    for (const auto& [p, top] : cases) {
        const auto snapped = mesh.nearestPoint(p);
        ASSERT_TRUE(snapped.has_value());
        EXPECT_NEAR(snapped->y, top, 1e-4f) << p.x;
        EXPECT_TRUE(mesh.onMesh({p.x, top, p.z})) << p.x;
    }
    NavPath path;
    ASSERT_TRUE(mesh.findPath({1, 0, 1}, {11, 0.25f, 1}, &path));
    EXPECT_TRUE(path.complete);
    EXPECT_NEAR(path.corners.back().y, 0.25f, 1e-4f);
    ASSERT_TRUE(mesh.findPath({1, 0, 1}, {-20, 2.87f, 1}, &path));
    EXPECT_FALSE(path.complete);  // the high box cannot be reached
}

TEST(NavMesh, BuildsAParkSizedGround) {
    NavBuildInput in;
    in.ground.push_back({{0, -0.5f, 0}, {30, 0.5f, 30}, 0});
    for (int i = 0; i < 6; ++i) in.obstacles.push_back({{-20.0f + 8.0f * i, 1, 5}, {1.5f, 1, 3}, 15.0f * i});
    NavMesh mesh;
    std::string error;
    ASSERT_TRUE(mesh.build(in, &error)) << error;
    EXPECT_GT(mesh.polygonCount(), 0);
    EXPECT_GT(mesh.pathLength({-29, 0, -29}, {29, 0, 29}), 58.0f * std::sqrt(2.0f) - 0.5f);
}

// --- NavCrowd --------------------------------------------------------------------------------------------

class NavCrowdTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(crowd.init(wallMesh(), 16)); }

    // Steps until the agent stops walking or `seconds` pass; returns the seconds taken.
    float walk(int id, float seconds, bool* crossedWall = nullptr) {
        float t = 0;
        glm::vec3 last = crowd.position(id);
        while (crowd.hasPath(id) && t < seconds) {
            crowd.update(kStep);
            t += kStep;
            const glm::vec3 p = crowd.position(id);
            if (crossedWall && (insideWall(p) || ((last.x < 0) != (p.x < 0) && std::abs(p.z) < 10.0f)))
                *crossedWall = true;
            last = p;
        }
        return t;
    }

    NavCrowd crowd;
};

TEST_F(NavCrowdTest, WalksAroundTheWallAndStopsWithinItsStoppingDistance) {
    NavAgentParams params;
    params.stoppingDistance = 1.0f;
    const int id = crowd.addAgent({-10, 0, 0}, params);
    ASSERT_NE(id, NavCrowd::kNoAgent);
    ASSERT_TRUE(crowd.setDestination(id, {10, 0, 0}));
    bool crossed = false;
    const float t = walk(id, 30.0f, &crossed);
    EXPECT_FALSE(crossed);
    EXPECT_LT(t, 30.0f) << "never arrived";
    // About 29 units at 3.5 units per second.
    EXPECT_GT(t, 7.0f);
    EXPECT_LE(crowd.remainingDistance(id), 1.0f);
    EXPECT_GT(crowd.remainingDistance(id), 0.5f);
    EXPECT_LE(glm::distance(crowd.position(id), glm::vec3(10, 0, 0)), 1.0f + 0.05f);
    EXPECT_EQ(crowd.velocity(id), glm::vec3(0.0f));
    // It stands still afterwards.
    const glm::vec3 stopped = crowd.position(id);
    for (int i = 0; i < 60; ++i) crowd.update(kStep);
    EXPECT_LT(glm::distance(crowd.position(id), stopped), 1e-4f);
}

// Game code sends a queue spot again every frame; that must walk and stand exactly as sending it once,
// on the way round the wall, on arrival and afterwards, with and without a stopping distance.
TEST(NavCrowdResend, TheSameDestinationEveryFrameWalksAsSendingItOnce) {
    for (const float stop : {0.0f, 1.0f}) {
        NavCrowd once, every;
        ASSERT_TRUE(once.init(wallMesh(), 4));
        ASSERT_TRUE(every.init(wallMesh(), 4));
        NavAgentParams params;
        params.stoppingDistance = stop;
        const int a = once.addAgent({-10, 0, 0}, params), b = every.addAgent({-10, 0, 0}, params);
        ASSERT_TRUE(once.setDestination(a, {10, 0, 0}));
        for (int i = 0; i < 60 * 15; ++i) {
            ASSERT_TRUE(every.setDestination(b, {10, 0, 0}));
            once.update(kStep);
            every.update(kStep);
            ASSERT_EQ(once.position(a), every.position(b)) << "stop " << stop << ", frame " << i;
            ASSERT_EQ(once.hasPath(a), every.hasPath(b)) << "stop " << stop << ", frame " << i;
        }
        EXPECT_FALSE(every.hasPath(b));
        EXPECT_LE(glm::distance(every.position(b), glm::vec3(10, 0, 0)), stop + 0.05f);
        // Standing there, a new destination still starts a walk.
        ASSERT_TRUE(every.setDestination(b, {-10, 0, 0}));
        EXPECT_TRUE(every.hasPath(b));
    }
}

TEST_F(NavCrowdTest, WithoutStoppingDistanceItEndsOnTheDestination) {
    const int id = crowd.addAgent({-5, 0, 12});
    ASSERT_TRUE(crowd.setDestination(id, {5, 0, 14}));
    walk(id, 10.0f);
    EXPECT_FALSE(crowd.hasPath(id));
    EXPECT_EQ(crowd.remainingDistance(id), 0.0f);
    EXPECT_LT(glm::distance(crowd.position(id), glm::vec3(5, 0, 14)), 0.01f);
}

TEST_F(NavCrowdTest, RemainingDistanceIsThePathLengthRightAfterSettingTheDestination) {
    const int id = crowd.addAgent({-10, 0, 0});
    ASSERT_TRUE(crowd.setDestination(id, {10, 0, 0}));
    EXPECT_TRUE(crowd.hasPath(id));
    const float expected = wallMesh().pathLength({-10, 0, 0}, {10, 0, 0});
    EXPECT_NEAR(crowd.remainingDistance(id), expected, 1e-3f);
    EXPECT_GT(crowd.remainingDistance(id), 20.0f + 5.0f);
    // It shrinks as the agent walks: two seconds at up to 3.5 units per second.
    for (int i = 0; i < 120; ++i) crowd.update(kStep);
    const float walked = expected - crowd.remainingDistance(id);
    EXPECT_GT(walked, 4.0f);
    EXPECT_LT(walked, 7.0f + 0.01f);
    // And stays the length of the walk from where the agent is, all the way.
    int worstFrame = -1;
    float worst = 0;
    for (int i = 0; i < 60 * 20 && crowd.hasPath(id); ++i) {
        crowd.update(kStep);
        if (!crowd.hasPath(id)) break;
        const float off = std::abs(crowd.remainingDistance(id) -
                                   wallMesh().pathLength(crowd.position(id), crowd.destination(id)));
        if (off > worst) worst = off, worstFrame = i;
    }
    EXPECT_LT(worst, 0.05f) << "frame " << worstFrame;
}

TEST_F(NavCrowdTest, DestinationOffTheMeshSnapsToTheNearestNavigablePoint) {
    const int id = crowd.addAgent({-10, 0, 0});
    ASSERT_TRUE(crowd.setDestination(id, {35, 2, 3}));
    const glm::vec3 past = crowd.destination(id);
    EXPECT_TRUE(wallMesh().onMesh(past));
    EXPECT_NEAR(past.x, 19.6f, 0.25f);
    EXPECT_NEAR(past.z, 3.0f, 0.01f);

    ASSERT_TRUE(crowd.setDestination(id, {0.2f, 0, 4}));
    const glm::vec3 inWall = crowd.destination(id);
    EXPECT_TRUE(wallMesh().onMesh(inWall));
    EXPECT_FALSE(insideWall(inWall));
    EXPECT_GT(std::abs(inWall.x), 0.5f + 0.3f);
    EXPECT_NEAR(crowd.remainingDistance(id), wallMesh().pathLength({-10, 0, 0}, inWall), 1e-3f);
}

TEST_F(NavCrowdTest, DisabledAgentKeepsItsPlaceAndRejoinsWhereItWasPut) {
    const int id = crowd.addAgent({-10, 0, 12});
    ASSERT_TRUE(crowd.setDestination(id, {10, 0, 12}));
    for (int i = 0; i < 30; ++i) crowd.update(kStep);
    crowd.setEnabled(id, false);
    EXPECT_FALSE(crowd.enabled(id));
    const glm::vec3 held = crowd.position(id);
    EXPECT_GT(held.x, -10.0f + 0.5f);
    for (int i = 0; i < 120; ++i) crowd.update(kStep);
    EXPECT_EQ(crowd.position(id), held);
    EXPECT_EQ(crowd.velocity(id), glm::vec3(0.0f));
    EXPECT_FALSE(crowd.hasPath(id));
    EXPECT_FALSE(crowd.setDestination(id, {0, 0, 15}));

    // The owner carries it off the ground (a tween), then puts it back and enables it.
    ASSERT_TRUE(crowd.warp(id, {6, 3, -12}));
    EXPECT_LT(glm::distance(crowd.position(id), glm::vec3(6, 0, -12)), 0.15f);
    crowd.setEnabled(id, true);
    EXPECT_TRUE(crowd.enabled(id));
    EXPECT_LT(glm::distance(crowd.position(id), glm::vec3(6, 0, -12)), 0.15f);
    ASSERT_TRUE(crowd.setDestination(id, {6, 0, -15}));
    walk(id, 5.0f);
    EXPECT_LT(glm::distance(crowd.position(id), glm::vec3(6, 0, -15)), 0.01f);
}

TEST_F(NavCrowdTest, WarpSnapsToTheNearestNavigablePointAndDropsTheDestination) {
    const int id = crowd.addAgent({-10, 0, 0});
    ASSERT_TRUE(crowd.setDestination(id, {10, 0, 0}));
    ASSERT_TRUE(crowd.warp(id, {0.1f, 1.5f, 3}));
    const glm::vec3 p = crowd.position(id);
    EXPECT_TRUE(wallMesh().onMesh(p));
    EXPECT_FALSE(insideWall(p));
    EXPECT_NEAR(p.z, 3.0f, 0.01f);
    EXPECT_FALSE(crowd.hasPath(id));
    for (int i = 0; i < 30; ++i) crowd.update(kStep);
    EXPECT_LT(glm::distance(crowd.position(id), p), 1e-4f);
}

TEST_F(NavCrowdTest, AvoidancePriorityIsClampedTo0To99) {
    const int id = crowd.addAgent({-10, 0, 0});
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {42, 42}, {99, 99}, {100, 99}, {1000, 99}};
    for (const auto& [given, kept] : cases) {
        crowd.setAvoidancePriority(id, given);
        EXPECT_EQ(crowd.avoidancePriority(id), kept) << given;
    }
    NavAgentParams params;
    params.avoidancePriority = -1;
    EXPECT_EQ(crowd.avoidancePriority(crowd.addAgent({-10, 0, 5}, params)), 0);
    params.avoidancePriority = 250;
    EXPECT_EQ(crowd.avoidancePriority(crowd.addAgent({-10, 0, 8}, params)), 99);
}

TEST_F(NavCrowdTest, StaleIdsAndAFullCrowdAreHarmless) {
    NavCrowd small;
    ASSERT_TRUE(small.init(wallMesh(), 2));
    const int a = small.addAgent({-10, 0, 0});
    const int b = small.addAgent({-10, 0, 3});
    std::string full;
    EXPECT_EQ(small.addAgent({-10, 0, 6}, {}, &full), NavCrowd::kNoAgent);
    EXPECT_NE(full.find("full: it holds at most 2 agents"), std::string::npos) << full;
    EXPECT_TRUE(small.removeAgent(a));
    EXPECT_FALSE(small.removeAgent(a));
    const int c = small.addAgent({-10, 0, 6});
    ASSERT_NE(c, NavCrowd::kNoAgent);
    EXPECT_NE(c, a);  // the slot is reused, the id is not
    EXPECT_FALSE(small.contains(a));
    EXPECT_FALSE(small.setDestination(a, {5, 0, 5}));
    EXPECT_EQ(small.position(a), glm::vec3(0.0f));
    EXPECT_EQ(small.remainingDistance(NavCrowd::kNoAgent), 0.0f);
    small.setEnabled(a, true);
    small.update(kStep);
    EXPECT_EQ(small.agentCount(), 2);
    EXPECT_TRUE(small.contains(b));

    NavCrowd unready;
    NavMesh empty;
    std::string error;
    EXPECT_FALSE(unready.init(empty, 4, 1.0f, &error));
    EXPECT_NE(error.find("not built"), std::string::npos) << error;
    EXPECT_EQ(unready.addAgent({0, 0, 0}, {}, &error), NavCrowd::kNoAgent);
    EXPECT_NE(error.find("not ready"), std::string::npos) << error;
    unready.update(kStep);
}

// A 20 x 3 corridor: room for two agents side by side, no more.
const NavMesh& corridorMesh() {
    static const NavMesh* mesh = [] {
        NavBuildInput in;
        in.ground.push_back({{0, -0.5f, 0}, {10, 0.5f, 1.5f}, 0});
        auto* m = new NavMesh;
        std::string error;
        EXPECT_TRUE(m->build(in, &error)) << error;
        return m;
    }();
    return *mesh;
}

// Largest sideways drift (units) of an agent walking the corridor's middle alone: Detour picks velocities
// from a sample pattern, so even a lone walker wavers a little.
float soloDrift() {
    float drift = 0;
    for (const float from : {-8.0f, 8.0f}) {
        NavCrowd crowd;
        EXPECT_TRUE(crowd.init(corridorMesh(), 4));
        const int id = crowd.addAgent({from, 0, 0});
        EXPECT_TRUE(crowd.setDestination(id, {-from, 0, 0}));
        for (int i = 0; i < 60 * 15 && crowd.hasPath(id); ++i) {
            crowd.update(kStep);
            drift = std::max(drift, std::abs(crowd.position(id).z));
        }
    }
    return drift;
}

TEST(NavCrowdPriority, TheLessImportantAgentGivesWayInACorridor) {
    const float drift = soloDrift();
    EXPECT_LT(drift, 0.2f);
    struct Case {
        int east, west;  // priorities of the agents walking east and west
    };
    for (const Case c : {Case{0, 99}, Case{99, 0}, Case{49, 50}}) {
        NavCrowd crowd;
        ASSERT_TRUE(crowd.init(corridorMesh(), 4));
        NavAgentParams pe, pw;
        pe.avoidancePriority = c.east;
        pw.avoidancePriority = c.west;
        const int east = crowd.addAgent({-8, 0, 0}, pe);
        const int west = crowd.addAgent({8, 0, 0}, pw);
        ASSERT_TRUE(crowd.setDestination(east, {8, 0, 0}));
        ASSERT_TRUE(crowd.setDestination(west, {-8, 0, 0}));
        float swerveEast = 0, swerveWest = 0;
        for (int i = 0; i < 60 * 15 && (crowd.hasPath(east) || crowd.hasPath(west)); ++i) {
            crowd.update(kStep);
            swerveEast = std::max(swerveEast, std::abs(crowd.position(east).z));
            swerveWest = std::max(swerveWest, std::abs(crowd.position(west).z));
        }
        EXPECT_FALSE(crowd.hasPath(east)) << c.east << " vs " << c.west;
        EXPECT_FALSE(crowd.hasPath(west)) << c.east << " vs " << c.west;
        const float important = c.east < c.west ? swerveEast : swerveWest;
        const float yielding = c.east < c.west ? swerveWest : swerveEast;
        // The important agent keeps to the middle; the other passes it at a body's width (two radii).
        EXPECT_LT(important, drift + 0.05f) << c.east << " vs " << c.west << ": " << swerveEast << " / " << swerveWest;
        EXPECT_GT(yielding, 0.75f) << c.east << " vs " << c.west;
    }
}

TEST(NavCrowdPriority, EqualAgentsShareTheWay) {
    NavCrowd crowd;
    ASSERT_TRUE(crowd.init(corridorMesh(), 4));
    const int east = crowd.addAgent({-8, 0, 0});
    const int west = crowd.addAgent({8, 0, 0});
    ASSERT_TRUE(crowd.setDestination(east, {8, 0, 0}));
    ASSERT_TRUE(crowd.setDestination(west, {-8, 0, 0}));
    float swerveEast = 0, swerveWest = 0;
    for (int i = 0; i < 60 * 15 && (crowd.hasPath(east) || crowd.hasPath(west)); ++i) {
        crowd.update(kStep);
        swerveEast = std::max(swerveEast, std::abs(crowd.position(east).z));
        swerveWest = std::max(swerveWest, std::abs(crowd.position(west).z));
    }
    EXPECT_FALSE(crowd.hasPath(east));
    EXPECT_FALSE(crowd.hasPath(west));
    EXPECT_NEAR(swerveEast, swerveWest, 0.05f);
    EXPECT_GT(swerveEast, 0.3f);
}

TEST(NavCrowdPriority, AnImportantAgentWalksThroughAStandingOneWhichThenReturns) {
    NavCrowd crowd;
    ASSERT_TRUE(crowd.init(corridorMesh(), 4));
    NavAgentParams boss, idler;
    boss.avoidancePriority = 0;
    idler.avoidancePriority = 99;
    const int stand = crowd.addAgent({0, 0, 0}, idler);
    ASSERT_TRUE(crowd.setDestination(stand, {0, 0, 0}));
    EXPECT_FALSE(crowd.hasPath(stand));  // already there
    const int walker = crowd.addAgent({-8, 0, 0}, boss);
    ASSERT_TRUE(crowd.setDestination(walker, {8, 0, 0}));
    float swerve = 0, pushed = 0;
    for (int i = 0; i < 60 * 10; ++i) {
        crowd.update(kStep);
        swerve = std::max(swerve, std::abs(crowd.position(walker).z));
        pushed = std::max(pushed, glm::distance(crowd.position(stand), glm::vec3(0, 0, 0)));
    }
    EXPECT_FALSE(crowd.hasPath(walker));
    EXPECT_LT(swerve, soloDrift() + 0.05f);
    EXPECT_GT(pushed, 0.4f);
    // Pushed beyond its slack, the standing agent walked back to its spot.
    EXPECT_LT(glm::distance(crowd.position(stand), glm::vec3(0, 0, 0)), NavCrowd::kArriveDistance + 0.01f);
    EXPECT_FALSE(crowd.hasPath(stand));
}

TEST(NavCrowdPriority, AWalkerSteersRoundAnEqualStandingAgentWhichKeepsItsSpot) {
    NavCrowd crowd;
    ASSERT_TRUE(crowd.init(corridorMesh(), 4));
    const int stand = crowd.addAgent({0, 0, 0});
    ASSERT_TRUE(crowd.setDestination(stand, {0, 0, 0}));
    const int walker = crowd.addAgent({-8, 0, 0});
    ASSERT_TRUE(crowd.setDestination(walker, {8, 0, 0}));
    float closest = 100, moved = 0;
    for (int i = 0; i < 60 * 10; ++i) {
        crowd.update(kStep);
        closest = std::min(closest, glm::distance(crowd.position(walker), crowd.position(stand)));
        moved = std::max(moved, glm::distance(crowd.position(stand), glm::vec3(0, 0, 0)));
    }
    EXPECT_FALSE(crowd.hasPath(walker));
    EXPECT_LT(glm::distance(crowd.position(walker), glm::vec3(8, 0, 0)), NavCrowd::kArriveDistance + 0.01f);
    EXPECT_GT(closest, 0.7f);  // two radii of 0.4, less a little overlap while passing
    EXPECT_LT(moved, 0.01f);
    EXPECT_FALSE(crowd.hasPath(stand));
}

// The crowd starts small and grows as agents join. Growing while a block of agents walks round the
// wall leaves them walking on exactly as a crowd that never grows walks them, and the most
// agents asked for still holds.
TEST(NavCrowdGrowth, WalkersGoOnUnbrokenWhenTheCrowdGrowsAndTheMostAskedForHolds) {
    const int first = NavCrowd::kFirstCapacity, most = 2 * NavCrowd::kFirstCapacity + 3;
    NavCrowd growing, fixed;
    ASSERT_TRUE(growing.init(wallMesh(), most));
    ASSERT_TRUE(fixed.init(wallMesh(), first));
    NavAgentParams params;
    params.radius = 0.3f;
    std::vector<int> a, b;
    for (int i = 0; i < first; ++i) {
        const float z = -12.0f + 0.75f * float(i);
        a.push_back(growing.addAgent({-15, 0, z}, params));
        b.push_back(fixed.addAgent({-15, 0, z}, params));
        ASSERT_TRUE(growing.setDestination(a.back(), {15, 0, z}));
        ASSERT_TRUE(fixed.setDestination(b.back(), {15, 0, z}));
    }
    EXPECT_EQ(fixed.addAgent({-19, 0, 19}), NavCrowd::kNoAgent);
    float apart = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        if (frame == 60) {
            // Far from every walker, so it changes nobody's way.
            const int far = growing.addAgent({-19, 0, 19});
            ASSERT_NE(far, NavCrowd::kNoAgent);
            EXPECT_EQ(growing.position(far), glm::vec3(-19, 0, 19));
        }
        growing.update(kStep);
        fixed.update(kStep);
        for (int i = 0; i < first; ++i)
            apart = std::max(apart, glm::distance(growing.position(a[size_t(i)]), fixed.position(b[size_t(i)])));
    }
    EXPECT_EQ(apart, 0.0f);
    for (int i = 0; i < first; ++i) {
        EXPECT_FALSE(growing.hasPath(a[size_t(i)])) << i;
        EXPECT_FALSE(fixed.hasPath(b[size_t(i)])) << i;
    }
    int added = first + 1;
    while (growing.addAgent({10, 0, -15}) != NavCrowd::kNoAgent) ++added;
    EXPECT_EQ(added, most);
    EXPECT_EQ(growing.agentCount(), most);
}

// Walkers never pass through one another: in a crossing, into a queue and through a standing queue,
// no two bodies come closer than most of their two radii (Detour lets them press a little while
// passing), and everyone still arrives; steered every frame or every third. North of the wall, where
// the ground is open.
TEST(NavCrowdSeparation, AgentsKeepApartWhileCrossingQueueingAndPassingAQueue) {
    struct Walk {
        glm::vec3 from, to;
    };
    struct Case {
        const char* name;
        std::vector<Walk> walks;
        std::vector<glm::vec3> standing;  // agents already at their spot
    };
    std::vector<Case> cases;
    {
        Case c{"two groups crossing head on", {}, {}};
        for (int i = 0; i < 6; ++i) {
            c.walks.push_back({{-8, 0, 12.0f + float(i)}, {8, 0, 12.0f + float(i)}});
            c.walks.push_back({{8, 0, 12.3f + float(i)}, {-8, 0, 12.3f + float(i)}});
        }
        cases.push_back(c);
    }
    {
        Case c{"a queue forming from a crowd", {}, {}};
        for (int i = 0; i < 8; ++i)
            c.walks.push_back({{-10.0f + 0.9f * float(i % 4), 0, 12.0f + 1.1f * float(i / 4)}, {2.0f + float(i), 0, 15}});
        cases.push_back(c);
    }
    {
        Case c{"walkers through a standing queue", {}, {}};
        // Spots two units apart; each walker heads nearly straight at one of them.
        for (int i = 0; i < 6; ++i) c.standing.push_back({-4.0f + 2.0f * float(i), 0, 15});
        for (int i = 0; i < 4; ++i) c.walks.push_back({{-1.8f + 2.0f * float(i), 0, 11.5f}, {-1.8f + 2.0f * float(i), 0, 18}});
        cases.push_back(c);
    }
    for (const int every : {1, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", steered every " + std::to_string(every) + " frames");
            NavCrowd crowd;
            ASSERT_TRUE(crowd.init(wallMesh(), 32));
            crowd.setSteerEvery(every);
            std::vector<int> ids, walkers;
            for (const glm::vec3 spot : c.standing) {
                ids.push_back(crowd.addAgent(spot));
                ASSERT_TRUE(crowd.setDestination(ids.back(), spot));
            }
            for (const Walk& w : c.walks) {
                ids.push_back(crowd.addAgent(w.from));
                walkers.push_back(ids.back());
                ASSERT_TRUE(crowd.setDestination(ids.back(), w.to));
            }
            float closest = 100;
            for (int frame = 0; frame < 60 * 25; ++frame) {
                crowd.update(kStep);
                for (size_t i = 0; i < ids.size(); ++i)
                    for (size_t j = i + 1; j < ids.size(); ++j)
                        closest = std::min(closest, glm::distance(crowd.position(ids[i]), crowd.position(ids[j])));
            }
            // Two radii of 0.4 make 0.8.
            EXPECT_GT(closest, 0.7f) << c.name;
            for (const int id : walkers)
                EXPECT_FALSE(crowd.hasPath(id)) << c.name << ": a walker never arrived, at " << crowd.position(id).x << ", "
                                                << crowd.position(id).z << " left " << crowd.remainingDistance(id);
        }
    }
}

// Steered on one frame in three, a walker goes round the wall the same way, speeds up as fast per
// second, and arrives within a few frames of one steered every frame, where it stops.
TEST(NavCrowdCadence, SteeringEveryThirdFrameWalksAsSteeringEveryFrame) {
    NavCrowd every, third;
    ASSERT_TRUE(every.init(wallMesh(), 4));
    ASSERT_TRUE(third.init(wallMesh(), 4));
    third.setSteerEvery(3);
    EXPECT_EQ(third.steerEvery(), 3);
    NavAgentParams params;
    params.acceleration = 4.0f;  // under a second to full speed, so that the ramp is seen
    const int a = every.addAgent({-10, 0, 0}, params), b = third.addAgent({-10, 0, 0}, params);
    ASSERT_TRUE(every.setDestination(a, {10, 0, 0}));
    ASSERT_TRUE(third.setDestination(b, {10, 0, 0}));
    float apart = 0;
    int arrivedA = -1, arrivedB = -1;
    for (int frame = 0; frame < 60 * 15; ++frame) {
        every.update(kStep);
        third.update(kStep);
        if (frame == 30) {  // half a second in: both about half way up to full speed
            EXPECT_NEAR(glm::length(third.velocity(b)), glm::length(every.velocity(a)), 0.2f);
        }
        apart = std::max(apart, glm::distance(every.position(a), third.position(b)));
        EXPECT_FALSE(insideWall(third.position(b))) << "frame " << frame;
        if (arrivedA < 0 && !every.hasPath(a)) arrivedA = frame;
        if (arrivedB < 0 && !third.hasPath(b)) arrivedB = frame;
    }
    ASSERT_GE(arrivedA, 0);
    ASSERT_GE(arrivedB, 0);
    EXPECT_LE(std::abs(arrivedA - arrivedB), 6);
    EXPECT_LT(apart, 0.3f);
    EXPECT_LT(glm::distance(third.position(b), glm::vec3(10, 0, 0)), NavCrowd::kArriveDistance + 0.01f);
    // Out of range asks are clamped.
    third.setSteerEvery(0);
    EXPECT_EQ(third.steerEvery(), 1);
    third.setSteerEvery(100);
    EXPECT_EQ(third.steerEvery(), NavCrowd::kMostSteerEvery);
}

}  // namespace
