/*
 * Runs navigation agents through the whole engine: surfaces and obstacles are ordinary scene
 * objects, and agents move their objects as frames are stepped. Each test builds a Park, adds
 * agents, sets destinations and steps time with run(), then checks where the objects ended up. The
 * crowd tests check how the limit on agents is chosen, what a refused agent reports, and how a
 * freed place is taken again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        // The frame count is cut to a whole number, so a part of a frame at the end is not run.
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
    // Even two straight legs by way of the wall's end at z = 10 come to about 22.4 units, so the
    // bound is a loose one.
    EXPECT_GT(agent.remainingDistance(), 10.5f);  // the wall is in the way: longer than the straight line
    p.run(20);
    EXPECT_LT(glm::length(walker.position() - Vec3(5, 0, 0)), 0.6f);
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
}

TEST(NavAgent, AnObstacleScaledToNothingCoversNoGroundAndTheMeshStillBuilds) {
    // A bought pump's model pops in from scale 0 while the scene loads; its obstacle must not
    // take the whole level's navigation down with it.
    Park p;
    Object& popping = p.world.create("Popping");
    popping.setPosition(Vec3(8, 1, 8));
    popping.setLocalScale(Vec3(0));
    // It stands right on the straight line from the walker at z = 5 to its destination at z = 11.
    popping.add<NavObstacle>();
    Object& walker = p.world.create("Walker");
    walker.setPosition(Vec3(8, 0, 5));
    auto& agent = walker.add<NavAgent>();
    ASSERT_TRUE(agent.onMesh()) << p.engine.nav().lastError();
    ASSERT_TRUE(agent.setDestination(Vec3(8, 0, 11)));
    p.run(5);
    EXPECT_LT(glm::length(walker.position() - Vec3(8, 0, 11)), 0.3f);
}

TEST(NavAgent, ADisabledAgentLetsTweensCarryItThenGoesOnToItsDestination) {
    Park p;
    Object& walker = p.world.create("Walker");
    walker.setPosition(Vec3(-10, 0, 12));
    auto& agent = walker.add<NavAgent>();
    agent.setDestination(Vec3(-10, 0, -12));
    agent.setEnabled(false);
    // The agent is disabled first, so that it does not steer the object while the tween moves it 5
    // units aside.
    p.engine.tweens().move(&walker, Vec3(-15, 0, 12), 0.5f);
    p.run(1);
    EXPECT_NEAR(walker.position().x, -15, 0.01f);
    // No destination is set again: the agent must remember the one given before it was disabled,
    // and walk to it from where the tween left it.
    agent.setEnabled(true);
    p.run(15);
    EXPECT_LT(glm::length(walker.position() - Vec3(-10, 0, -12)), 0.3f);
}

TEST(NavAgent, TheCrowdHoldsAsManyAgentsAsItsLargestSurfaceAsksAndAFreedPlaceIsTakenAgain) {
    Park p;
    Object& deck = p.world.create("Deck");
    deck.setLocalScale(Vec3(4, 1, 4));
    deck.setPosition(Vec3(15, -0.5f, 15));
    // Set before any agent joins. The ground names no number of its own, so the deck's 3 is the
    // limit for the whole crowd, although the walkers stand far from the deck.
    deck.add<NavSurface>().maxAgents = 3;
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 4; ++i) {
        Object& o = p.world.create("Walker" + std::to_string(i));
        o.setPosition(Vec3(-15.0f + 2.0f * float(i), 0, 15));
        agents.push_back(&o.add<NavAgent>());
    }
    EXPECT_EQ(p.engine.nav().crowd().maxAgents(), 3);
    EXPECT_TRUE(agents[0]->onMesh() && agents[1]->onMesh() && agents[2]->onMesh());
    EXPECT_FALSE(agents[3]->onMesh());
    // The middle one leaves; the last takes its place and walks alongside the others.
    agents[1]->setEnabled(false);
    // Refused when it was added, this agent is turned off and on to make it ask for a place again,
    // now that one is free.
    agents[3]->setEnabled(false);
    agents[3]->setEnabled(true);
    ASSERT_TRUE(agents[3]->onMesh());
    for (NavAgent* a : {agents[0], agents[2], agents[3]}) ASSERT_TRUE(a->setDestination(a->object().position() - Vec3(0, 0, 10)));
    p.run(6);
    for (NavAgent* a : {agents[0], agents[2], agents[3]}) EXPECT_LT(a->remainingDistance(), 0.2f) << a->object().name;
    EXPECT_NEAR(agents[1]->object().position().z, 15, 0.01f);
}

TEST(NavAgent, AnAgentBeyondTheDefaultCrowdIsRefusedWithAnErrorNamingItAndTheLimitPrintedOnce) {
    Park p;
    std::vector<NavAgent*> agents;
    const auto add = [&](const std::string& name, int k) {
        Object& o = p.world.create(name);
        // Rows of 18, two units apart. Some spots fall inside the wall, such as k = 99 at x = 0, z
        // = -8, and those agents are still expected on the mesh.
        o.setPosition(Vec3(-18.0f + 2.0f * float(k % 18), 0, -18.0f + 2.0f * float(k / 18)));
        agents.push_back(&o.add<NavAgent>());
    };
    for (int k = 0; k < NavSystem::kDefaultMaxAgents; ++k) add("Walker" + std::to_string(k), k);
    for (const NavAgent* a : agents) ASSERT_TRUE(a->onMesh()) << a->object().name;
    // Capturing starts only once the crowd is full, so the text holds just what the two refusals
    // print.
    testing::internal::CaptureStderr();
    add("OneTooMany", NavSystem::kDefaultMaxAgents);
    add("TwoTooMany", NavSystem::kDefaultMaxAgents + 1);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(agents[agents.size() - 2]->onMesh());
    EXPECT_FALSE(agents.back()->onMesh());
    // The last error is replaced by each refusal, so it names the second agent, while the printed
    // text names only the first.
    const std::string& error = p.engine.nav().lastError();
    EXPECT_NE(error.find("at most 256 agents"), std::string::npos) << error;
    EXPECT_NE(error.find("\"TwoTooMany\""), std::string::npos) << error;
    EXPECT_NE(error.find("maxAgents"), std::string::npos) << error;
    // The first refusal of the scene is printed, not every one after it.
    EXPECT_NE(printed.find("\"OneTooMany\""), std::string::npos) << printed;
    EXPECT_EQ(printed.find("\"TwoTooMany\""), std::string::npos) << printed;
    EXPECT_EQ(p.engine.nav().crowd().agentCount(), NavSystem::kDefaultMaxAgents);
}

TEST(NavAgent, TheCrowdHoldsTheDefaultNumberOfAgentsWhenNoSurfaceAsks) {
    Park p;
    Object& o = p.world.create("Walker");
    ASSERT_TRUE(o.add<NavAgent>().onMesh());
    // Park's ground leaves maxAgents alone, so the limit falls back to the default, the same 256
    // that the refusal message quotes.
    EXPECT_EQ(p.engine.nav().crowd().maxAgents(), NavSystem::kDefaultMaxAgents);
}

}  // namespace
