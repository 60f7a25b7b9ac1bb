/*
 * Tests how layer settings reach the physics and how changes reach the collider data that physics
 * keeps between steps. Stage builds an engine, runs it in frames of 0.02 seconds and makes trigger
 * zones, while EnterCount counts the enter callbacks it receives. The cache tests run a step
 * between changes, so a change has to be noticed against what an earlier step left behind.
 */
#include <gtest/gtest.h>

#include "engine/BoxCollider.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/PhysicsSettings.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/World.h"

namespace {

using namespace eng;

class EnterCount : public ComponentOf<EnterCount> {
public:
    int enters = 0;
    void onTriggerEnter(Collider&) override { ++enters; }
};

struct Stage {
    // The engine must stay the first member: the two references below are initialised from it, in
    // declaration order.
    Engine engine{EngineConfig{}};
    World& world = engine.world();
    Physics& physics = engine.physics();
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(0.02f);
    }
    Object& zone(Vec3 pos) {
        Object& o = world.create("zone");
        o.setPosition(pos);
        auto& c = o.add<BoxCollider>();
        c.size = Vec3(2);
        c.isTrigger = true;
        return o;
    }
};

TEST(PhysicsSettings, IgnoredLayerPairsStopCollidingAndAClearRestoresAllCollide) {
    Stage s;
    Object& o = s.world.create("settings", nullptr, false);
    auto& settings = o.add<PhysicsSettings>();
    settings.ignoreLayers = {{6, 6}, {10, 6}, {40, 1}};  // the last is out of range: reported, skipped
    // The object was created inactive, so the list is complete by the time activation applies it.
    o.setActive(true);
    EXPECT_FALSE(s.physics.layersCollide(6, 6));
    EXPECT_FALSE(s.physics.layersCollide(6, 10));
    EXPECT_TRUE(s.physics.layersCollide(6, 0));
    // Layer 1 appears only in the out-of-range pair, so it must still collide.
    EXPECT_TRUE(s.physics.layersCollide(1, 1));
    s.physics.clear();
    EXPECT_TRUE(s.physics.layersCollide(6, 6));
    EXPECT_TRUE(s.physics.layersCollide(10, 6));
}

TEST(PhysicsSettings, TheRegistryKnowsItsName) {
    ComponentRegistry reg;
    registerPhysicsComponents(reg);
    EXPECT_TRUE(reg.has("PhysicsSettings"));
}

// The body a collider reports to is kept between steps; it must follow reparenting and bodies that
// come and go.
TEST(PhysicsBodyCache, AColliderMovedUnderABodyReportsToItAndStopsWhenTheBodyLeaves) {
    Stage s;
    s.zone(Vec3(0));
    Object& holder = s.world.create("holder");
    holder.setPosition(Vec3(0, 20, 0));
    auto& rb = holder.add<Rigidbody>();
    rb.isKinematic = true;
    auto& holderLog = holder.add<EnterCount>();
    Object& item = s.world.create("item");
    item.setPosition(Vec3(10, 0, 0));
    item.add<SphereCollider>().radius = 0.25f;
    s.steps(1);

    item.setParent(&holder);
    item.setLocalPosition(Vec3(0));  // at the holder, far above the zone
    s.steps(1);
    holder.setPosition(Vec3(0));
    s.steps(1);
    EXPECT_EQ(holderLog.enters, 1);

    // Stepping once away from the zone ends the overlap, so the next arrival is a new pair and
    // would be counted if the holder were told.
    holder.setPosition(Vec3(0, 20, 0));
    s.steps(1);
    rb.setEnabled(false);
    holder.setPosition(Vec3(0));
    s.steps(1);
    EXPECT_EQ(holderLog.enters, 1);  // no body: only the item's own object hears it

    holder.setPosition(Vec3(0, 20, 0));
    s.steps(1);
    rb.setEnabled(true);
    holder.setPosition(Vec3(0));
    s.steps(1);
    EXPECT_EQ(holderLog.enters, 2);
}

TEST(PhysicsShapeCache, AStillColliderWhoseCenterOrRadiusChangesIsTestedAgain) {
    Stage s;
    Object& zone = s.zone(Vec3(0));
    auto& log = zone.add<EnterCount>();
    Object& ball = s.world.create("ball");
    ball.setPosition(Vec3(4, 0, 0));
    auto& sphere = ball.add<SphereCollider>();
    sphere.radius = 0.5f;
    s.steps(2);
    EXPECT_EQ(log.enters, 0);
    sphere.center = Vec3(-3, 0, 0);  // reaches x 0.5..1.5: inside the zone's half size 1
    s.steps(1);
    EXPECT_EQ(log.enters, 1);
    sphere.center = Vec3(0);
    s.steps(1);
    // From x 4 a radius of 3.5 reaches x 0.5, inside the zone's face at 1; the step before ended
    // the first contact, so this is a second enter.
    sphere.radius = 3.5f;
    s.steps(1);
    EXPECT_EQ(log.enters, 2);
}

}  // namespace
