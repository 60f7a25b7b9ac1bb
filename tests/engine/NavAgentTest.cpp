#include <gtest/gtest.h>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/NavAgent.h"
#include "engine/NavSurface.h"
#include "engine/NavSystem.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace {

using namespace eng;

struct Park {
    Engine engine{EngineConfig{}};
    World& world = engine.world();
    Park() {
        Object& ground = world.create("Ground");
        ground.setLocalScale(Vec3(40, 1, 40));
        ground.setPosition(Vec3(0, -0.5f, 0));
        ground.add<NavSurface>();
        Object& wall = world.create("Wall");
        wall.setPosition(Vec3(0, 1, 0));
        wall.setLocalScale(Vec3(1, 2, 20));
        wall.add<NavObstacle>();
    }
    void run(float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) engine.runFrame(1.0f / 60);
    }
};

TEST(NavAgent, WalksAroundAnObstacleToItsDestinationAndStops) {
    Park p;
    Object& walker = p.world.create("Walker");
    walker.setPosition(Vec3(-5, 0, 0));
    auto& agent = walker.add<NavAgent>();
    agent.stoppingDistance = 0.5f;
    ASSERT_TRUE(agent.onMesh()) << p.engine.nav().lastError();
    ASSERT_TRUE(agent.setDestination(Vec3(5, 0, 0)));
    EXPECT_GT(agent.remainingDistance(), 10.5f);  // the wall is in the way: longer than the straight line
    p.run(20);
    EXPECT_LT(glm::length(walker.position() - Vec3(5, 0, 0)), 0.6f);
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
}

TEST(NavAgent, ADisabledAgentLetsTweensCarryItThenGoesOnToItsDestination) {
    Park p;
    Object& walker = p.world.create("Walker");
    walker.setPosition(Vec3(-10, 0, 12));
    auto& agent = walker.add<NavAgent>();
    agent.setDestination(Vec3(-10, 0, -12));
    agent.setEnabled(false);
    p.engine.tweens().move(&walker, Vec3(-15, 0, 12), 0.5f);
    p.run(1);
    EXPECT_NEAR(walker.position().x, -15, 0.01f);
    agent.setEnabled(true);
    p.run(15);
    EXPECT_LT(glm::length(walker.position() - Vec3(-10, 0, -12)), 0.3f);
}

}  // namespace
