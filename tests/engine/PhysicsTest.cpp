/*
 * Exercises the physics through a real engine: trigger and collision callbacks, bodies, the
 * character mover, queries, shape geometry and component copies. Most tests build a PhysicsWorld,
 * place boxes and balls, run a number of 0.02 second frames and then read what a ContactLog
 * recorded or where an object ended up. Field changes and moves made between frames show up in
 * callbacks only when the next step runs, so the order of edits and steps is part of each
 * scenario. The shape tests call the geometry functions directly and need no engine.
 */
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/CapsuleCollider.h"
#include "engine/CharacterMover.h"
#include "engine/Collision.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/PhysicsShapes.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/World.h"
#include "tests/CaseName.h"

namespace {

using namespace eng;

// Counts every contact callback it receives, with the physics step it came in.
class ContactLog : public ComponentOf<ContactLog> {
public:
    int enters = 0, stays = 0, exits = 0, collisions = 0;
    std::vector<std::uint64_t> enterSteps, staySteps, exitSteps;
    std::vector<float> deltaTimes;
    Collider* lastOther = nullptr;
    Collision lastCollision;
    // Runs inside onTriggerEnter after the counters are updated, so a test can change the world
    // while physics is still handing out callbacks.
    std::function<void(Collider&)> whenEntered;

    void onTriggerEnter(Collider& other) override {
        ++enters;
        note(other, enterSteps);
        if (whenEntered) whenEntered(other);
    }
    void onTriggerStay(Collider& other) override {
        ++stays;
        note(other, staySteps);
    }
    void onTriggerExit(Collider& other) override {
        ++exits;
        note(other, exitSteps);
    }
    void onCollisionEnter(const Collision& c) override {
        ++collisions;
        lastCollision = c;
        lastOther = c.collider;
        deltaTimes.push_back(time().deltaTime);
    }

private:
    // Shared by the three trigger callbacks so that the step number, the other collider and the
    // delta time are recorded the same way; fixedStepCount is 18 for a callback in the eighteenth
    // step.
    void note(Collider& other, std::vector<std::uint64_t>& steps) {
        lastOther = &other;
        steps.push_back(time().fixedStepCount);
        deltaTimes.push_back(time().deltaTime);
    }
};

// Stands in for a navigation agent: its object's colliders must not block character movers.
class FakeAgent : public ComponentOf<FakeAgent>, public AgentMarker {};

// Each test owns a fresh engine, so contacts, layer settings and step counts start anew. The
// engine must be declared first because the two references are initialised from it.
struct PhysicsWorld {
    Engine engine{EngineConfig{}};
    World& world = engine.world();
    Physics& physics = engine.physics();

    // Frames of exactly one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(0.02f);
    }
    // The size is the full edge length: Vec3(2) at the origin spans -1 to 1 on each axis. Without
    // a body added afterwards, the box counts as moving only when something changes it.
    Object& box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
        Object& o = world.create(name);
        o.setPosition(pos);
        auto& c = o.add<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }
    // A box on a kinematic body that stands still: still, yet one that can set a trigger off (two
    // colliders that never move never meet).
    Object& crate(const std::string& name, Vec3 pos, Vec3 size) {
        Object& o = box(name, pos, size);
        o.add<Rigidbody>().isKinematic = true;
        return o;
    }
    // A gravity-free sphere body moving at `velocity`.
    Object& ball(const std::string& name, Vec3 pos, Vec3 velocity, float radius = 0.25f) {
        Object& o = world.create(name);
        o.setPosition(pos);
        o.add<SphereCollider>().radius = radius;
        auto& rb = o.add<Rigidbody>();
        rb.useGravity = false;
        rb.setVelocity(velocity);
        return o;
    }
};

// ---- triggers ----------------------------------------------------------------------------------

TEST(PhysicsTrigger, ABodyPassingThroughGivesOneEnterThenAStayEveryStepThenOneLeave) {
    PhysicsWorld w;
    Object& zone = w.box("zone", Vec3(0), Vec3(2), true);
    auto& zoneLog = zone.add<ContactLog>();
    // 0.1 units per step: the sphere (radius 0.25) overlaps the box while |x| < 1.25,
    // that is after steps 18..42 (x = -1.2 .. 1.2).
    Object& ball = w.ball("ball", Vec3(-3, 0, 0), Vec3(5, 0, 0));
    auto& ballLog = ball.add<ContactLog>();
    w.steps(60);

    for (ContactLog* log : {&zoneLog, &ballLog}) {
        EXPECT_EQ(log->enters, 1);
        EXPECT_EQ(log->exits, 1);
        ASSERT_EQ(log->enterSteps.size(), 1u);
        EXPECT_EQ(log->enterSteps[0], 18u);
        // After 43 steps the ball is at x = -3 + 4.3 = 1.3, beyond 1.25, so the leave comes in the
        // first step without overlap. The stays fill steps 19 to 42, which makes 24.
        EXPECT_EQ(log->exitSteps[0], 43u);
        // Stay comes on every step after the enter step while they overlap.
        ASSERT_EQ(log->stays, 24);
        for (int i = 0; i < log->stays; ++i) EXPECT_EQ(log->staySteps[std::size_t(i)], 19u + std::uint64_t(i));
        for (float dt : log->deltaTimes) EXPECT_FLOAT_EQ(dt, 0.02f);
    }
    // Both sides hear about the same pair, and each is handed the collider of the opposite side,
    // not its own.
    EXPECT_EQ(zoneLog.lastOther, ball.get<SphereCollider>());
    EXPECT_EQ(ballLog.lastOther, zone.get<BoxCollider>());
    EXPECT_EQ(w.physics.triggerContactCount(), 0u);
}

TEST(PhysicsTrigger, StillOverlappingPairKeepsStayingAtSixtyFramesASecond) {
    PhysicsWorld w;
    Object& zone = w.box("zone", Vec3(0), Vec3(4), true);
    auto& log = zone.add<ContactLog>();
    w.crate("crate", Vec3(0.5f, 0, 0), Vec3(1));  // a body at rest
    for (int i = 0; i < 60; ++i) w.engine.runFrame(1 / 60.f);
    // One second at 60 frames is 50 physics steps: one enter, 49 stays.
    EXPECT_EQ(log.enters, 1);
    // The step count follows accumulated time, not frames: at 1/60 second a frame, some frames run
    // no physics step, and a stay is sent per step.
    EXPECT_EQ(log.stays, 49);
    EXPECT_EQ(log.exits, 0);
}

// One way to take the zone out of physics and the matching way to bring it back. The two functions
// must be inverses that leave the zone where it was, since the test expects a new overlap with a
// crate that did not move.
struct SilentEnd {
    const char* name;
    std::function<void(Object& zone)> off;
    std::function<void(Object& zone)> on;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in failures;
// the std::function members have no readable form.
void PrintTo(const SilentEnd& k, std::ostream* os) { *os << k.name; }

class PhysicsTriggerSilentEnd : public ::testing::TestWithParam<SilentEnd> {};

TEST_P(PhysicsTriggerSilentEnd, EndsTheContactWithoutALeaveAndComingBackGivesAFreshEnter) {
    PhysicsWorld w;
    Object& zone = w.box("zone", Vec3(0), Vec3(2), true);
    Object& crate = w.crate("crate", Vec3(0), Vec3(0.5f));
    // The log sits on the crate, which stays active throughout, so a leave would be recorded if
    // one were sent when the zone drops out.
    auto& log = crate.add<ContactLog>();
    w.steps(3);
    EXPECT_EQ(log.enters, 1);
    EXPECT_EQ(log.stays, 2);

    GetParam().off(zone);
    w.steps(3);
    EXPECT_EQ(log.exits, 0);
    // Three steps gave one enter and two stays; the count still being 2 shows that the stays
    // stopped together with the contact.
    EXPECT_EQ(log.stays, 2);
    EXPECT_EQ(w.physics.triggerContactCount(), 0u);

    GetParam().on(zone);
    w.steps(1);
    EXPECT_EQ(log.enters, 2);
    EXPECT_EQ(log.exits, 0);
    EXPECT_EQ(log.stays, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsTriggerSilentEnd,
    ::testing::Values(SilentEnd{"DeactivateObject", [](Object& z) { z.setActive(false); },
                                [](Object& z) { z.setActive(true); }},
                      SilentEnd{"DisableCollider", [](Object& z) { z.get<BoxCollider>()->setEnabled(false); },
                                [](Object& z) { z.get<BoxCollider>()->setEnabled(true); }},
                      SilentEnd{"DeactivateParent",
                                [](Object& z) {
                                    // The holder is created at the origin, so reparenting does not
                                    // move the zone. The matching function reaches the holder
                                    // through parent(), which is why the zone is left under it.
                                    Object& holder = z.world().create("holder");
                                    z.setParent(&holder);
                                    holder.setActive(false);
                                },
                                [](Object& z) { z.parent()->setActive(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsTrigger, CallbacksReachDisabledComponents) {
    PhysicsWorld w;
    w.box("zone", Vec3(0), Vec3(2), true);
    Object& crate = w.crate("crate", Vec3(0), Vec3(0.5f));
    auto& log = crate.add<ContactLog>();
    // Only the log component is disabled. Its object and collider stay in physics, and the
    // callbacks must arrive all the same: one enter, then one stay.
    log.setEnabled(false);
    w.steps(2);
    EXPECT_EQ(log.enters, 1);
    EXPECT_EQ(log.stays, 1);
}

TEST(PhysicsTrigger, ChildColliderReportsToItsOwnObjectAndToItsBodyObject) {
    PhysicsWorld w;
    Object& zone = w.box("zone", Vec3(0), Vec3(2), true);
    auto& zoneLog = zone.add<ContactLog>();
    Object& player = w.world.create("player");
    // Starting 5 units up keeps the hand's collider above the zone, whose top is at y = 1, so the
    // first step reports nothing and the enter can be tied to the later move.
    player.setPosition(Vec3(0, 5, 0));
    auto& rb = player.add<Rigidbody>();
    rb.isKinematic = true;
    auto& bodyLog = player.add<ContactLog>();
    Object& hand = w.world.create("hand", &player);
    auto& handCollider = hand.add<SphereCollider>();
    auto& handLog = hand.add<ContactLog>();
    w.steps(1);
    EXPECT_EQ(handLog.enters, 0);

    // Only the player is moved. The hand's collider follows through its parent, and the contact is
    // reported to the hand and also to the player, because the player carries the body.
    player.setPosition(Vec3(0));
    w.steps(1);
    EXPECT_EQ(handLog.enters, 1);
    EXPECT_EQ(bodyLog.enters, 1);
    EXPECT_EQ(bodyLog.lastOther, zone.get<BoxCollider>());
    EXPECT_EQ(zoneLog.enters, 1);
    // The zone is given the hand's own collider, not something of the body object; code that wants
    // the body has to look for it from there.
    EXPECT_EQ(zoneLog.lastOther, &handCollider);
}

TEST(PhysicsTrigger, ChildColliderWithoutABodyReportsOnlyToItsOwnObject) {
    PhysicsWorld w;
    w.box("zone", Vec3(0), Vec3(2), true);
    Object& parent = w.world.create("parent");
    parent.setPosition(Vec3(0, 5, 0));
    auto& parentLog = parent.add<ContactLog>();
    Object& child = w.world.create("child", &parent);
    child.add<SphereCollider>();
    auto& childLog = child.add<ContactLog>();
    w.steps(1);
    // The same arrangement as the test before, but the parent has no Rigidbody. Being an ancestor
    // is not enough to receive the child's contacts; the move still makes the child count as
    // moved.
    parent.setPosition(Vec3(0));
    w.steps(1);
    EXPECT_EQ(childLog.enters, 1);
    EXPECT_EQ(parentLog.enters, 0);
}

TEST(PhysicsTrigger, LayerMatrixFiltersPairsAndAChangeAppliesToStillColliders) {
    PhysicsWorld w;
    Object& zone = w.box("zone", Vec3(0), Vec3(2), true);
    zone.layer = 3;
    Object& crate = w.crate("crate", Vec3(0), Vec3(0.5f));
    crate.layer = 5;
    auto& log = crate.add<ContactLog>();
    // Set as (5, 3) and read back as (3, 5): the matrix is symmetric, so either order names the
    // same pair.
    w.physics.setLayerCollision(5, 3, false);
    EXPECT_FALSE(w.physics.layersCollide(3, 5));
    EXPECT_TRUE(w.physics.layersCollide(3, 3));
    w.steps(3);
    EXPECT_EQ(log.enters, 0);

    // Neither object has moved since the last step, so a step that looked only at changed
    // colliders would miss this pair; a matrix change has to bring still ones back into the test.
    w.physics.setLayerCollision(3, 5, true);
    w.steps(1);
    EXPECT_EQ(log.enters, 1);

    // Moving an object to a filtered layer ends the pair with a leave at the next step.
    w.physics.setLayerCollision(3, 7, false);
    crate.layer = 7;
    w.steps(1);
    EXPECT_EQ(log.exits, 1);
}

TEST(PhysicsTrigger, ATriggerAgainstATriggerFiresWhenOneMoves) {
    PhysicsWorld w;
    Object& a = w.box("a", Vec3(0), Vec3(1), true);
    Object& b = w.box("b", Vec3(5, 0, 0), Vec3(1), true);
    auto& log = a.add<ContactLog>();
    w.steps(2);
    EXPECT_EQ(log.enters, 0);
    // The centres end 0.5 apart and both boxes reach 0.5 from their centres, so they overlap by
    // 0.5. The first step gives the enter and the second the stay.
    b.setPosition(Vec3(0.5f, 0, 0));  // moved by the game, no body
    w.steps(2);
    EXPECT_EQ(log.enters, 1);
    EXPECT_EQ(log.stays, 1);
}

TEST(PhysicsTrigger, ResizingATriggerTakesEffectAtTheNextStep) {
    PhysicsWorld w;
    Object& zone = w.box("zone", Vec3(0), Vec3(1), true);
    Object& crate = w.box("crate", Vec3(2, 0, 0), Vec3(1));
    auto& log = crate.add<ContactLog>();
    w.steps(2);
    EXPECT_EQ(log.enters, 0);
    // The size is a plain field with no setter to send a notice, so the step itself has to detect
    // the difference. The zone grows from 0.5 to 2 units each way and covers the crate's near face
    // at x = 1.5.
    zone.get<BoxCollider>()->size = Vec3(4);
    EXPECT_EQ(log.enters, 0);
    w.steps(1);
    EXPECT_EQ(log.enters, 1);
    // Turning the trigger solid ends the trigger pair.
    zone.get<BoxCollider>()->isTrigger = false;
    w.steps(1);
    // The boxes still overlap at this point, yet the pair is no longer a trigger pair, so the
    // crate gets a normal leave and not a silent end.
    EXPECT_EQ(log.exits, 1);
}

TEST(PhysicsTrigger, ACallbackMayDeactivateTheOtherSideWhoseCallbackIsThenSkipped) {
    PhysicsWorld w;
    Object& zone = w.box("zone", Vec3(0), Vec3(2), true);  // registered first: its side is called first
    auto& zoneLog = zone.add<ContactLog>();
    Object& crate = w.crate("crate", Vec3(0), Vec3(0.5f));
    auto& crateLog = crate.add<ContactLog>();
    Collider* spawned = nullptr;
    zoneLog.whenEntered = [&](Collider& other) {
        // The spawned sphere later enters the zone itself and calls this function again; without
        // the guard it would be deactivated too and another one would be created.
        if (spawned) return;
        other.object().setActive(false);
        Object& thing = other.world().create("spawned");
        // The zone stands still, so the new trigger needs a body to be able to set it off.
        thing.add<Rigidbody>().isKinematic = true;
        spawned = &thing.add<SphereCollider>();
        spawned->isTrigger = true;
    };
    w.steps(3);
    EXPECT_EQ(crateLog.enters, 0);
    EXPECT_EQ(crateLog.exits, 0);
    EXPECT_EQ(zoneLog.exits, 0);
    // The object created in the callback takes part from the next step.
    EXPECT_EQ(zoneLog.enters, 2);
    EXPECT_EQ(zoneLog.stays, 1);
    EXPECT_EQ(zoneLog.lastOther, spawned);
}

TEST(PhysicsTrigger, APairOfStillSolidsNeverReports) {
    PhysicsWorld w;
    Object& a = w.box("a", Vec3(0), Vec3(1));
    w.box("b", Vec3(0.2f, 0, 0), Vec3(1));
    auto& log = a.add<ContactLog>();
    w.steps(3);
    // Neither box has a body or moves after it is placed, so no contact of either kind may arise,
    // although they overlap by 0.8 along x.
    EXPECT_EQ(log.enters + log.collisions, 0);
}

// ---- bodies ------------------------------------------------------------------------------------

TEST(PhysicsBody, FallsUnderGravityLandsOnTheGroundAndReportsOneCollisionWithItsTag) {
    PhysicsWorld w;
    Object& ground = w.box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    ground.tag = "Ground";
    auto& groundLog = ground.add<ContactLog>();
    Object& crate = w.world.create("crate");
    crate.tag = "Crate";
    crate.setPosition(Vec3(0, 3, 0));
    crate.add<BoxCollider>();
    auto& rb = crate.add<Rigidbody>();
    auto& log = crate.add<ContactLog>();

    w.steps(1);
    // Velocity is updated before position: one step gives -9.81 * 0.02 = -0.1962, and the crate
    // then moves by that new velocity times 0.02, about 0.0039 down. Moving first would leave it
    // at exactly 3 after this step.
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.02f, 1e-5f);
    EXPECT_NEAR(crate.position().y, 3 - 9.81f * 0.02f * 0.02f, 1e-5f);
    EXPECT_FALSE(rb.grounded());

    // A free fall of 2.5 units takes about 0.71 seconds, or 36 steps, so most of these 150 steps
    // are spent resting. A single collision in the log shows that resting contact is not reported
    // again and again.
    w.steps(150);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.01f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 0.25f);
    EXPECT_TRUE(rb.grounded());
    EXPECT_EQ(log.collisions, 1);
    EXPECT_EQ(log.lastCollision.other->tag, "Ground");
    EXPECT_EQ(log.lastCollision.collider, ground.get<BoxCollider>());
    // The normal points from the other object toward the receiver: up for the crate and down for
    // the ground, which is checked below.
    EXPECT_GT(log.lastCollision.normal.y, 0.9f);
    EXPECT_LT(log.lastCollision.relativeVelocity.y, -5.0f);  // it hit at speed
    EXPECT_FLOAT_EQ(log.deltaTimes.at(0), 0.02f);
    EXPECT_EQ(groundLog.collisions, 1);
    EXPECT_EQ(groundLog.lastCollision.other->tag, "Crate");
    EXPECT_LT(groundLog.lastCollision.normal.y, -0.9f);
}

TEST(PhysicsBody, GroundOnALayerThatDoesNotCollideLetsTheBodyFallThrough) {
    PhysicsWorld w;
    Object& ground = w.box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    ground.layer = 2;
    w.physics.setLayerCollision(0, 2, false);
    Object& crate = w.ball("crate", Vec3(0, 1, 0), Vec3(0));
    // ball() switches gravity off, so it has to be turned on again here, or the body would hover
    // and never test the ground.
    crate.get<Rigidbody>()->useGravity = true;
    w.steps(100);
    EXPECT_LT(crate.position().y, -5.0f);
}

// Expected velocity is impulse / mass + force / mass * 0.02. In the third row mass 4 turns impulse
// 2 into 0.5 and force -8 into -8 / 4 * 0.02 = -0.04.
struct ForceCase {
    float mass;
    Vec3 force;
    Vec3 impulse;
    Vec3 velocityAfterOneStep;
};

// This text also becomes the test name further down. It leaves the impulse out, so rows that
// differ only in impulse would produce the same text, while names within a suite must be unique.
void PrintTo(const ForceCase& k, std::ostream* os) {
    *os << "mass " << k.mass << " force " << k.force.x << "," << k.force.y << "," << k.force.z;
}

class PhysicsBodyForces : public ::testing::TestWithParam<ForceCase> {};

TEST_P(PhysicsBodyForces, ForceActsOverOneStepAndImpulseAtOnce) {
    const ForceCase& k = GetParam();
    PhysicsWorld w;
    Object& o = w.world.create("o");
    auto& rb = o.add<Rigidbody>();
    rb.useGravity = false;
    rb.mass = k.mass;
    rb.addImpulse(k.impulse);
    // A mass of zero is treated as 1. In the last row impulse 1 gives velocity 1 at once, and
    // force 10 adds 0.2 during the step, for 1.2.
    const float m = k.mass > 0 ? k.mass : 1.0f;
    // Checked before a step has run: an impulse changes the velocity immediately, while the force
    // below has to wait for the step.
    EXPECT_NEAR(glm::length(rb.velocity() - k.impulse / m), 0.0f, 1e-6f);
    rb.addForce(k.force);
    w.steps(1);
    EXPECT_NEAR(glm::length(rb.velocity() - k.velocityAfterOneStep), 0.0f, 1e-5f) << rb.velocity().x;
    // A force lasts one step only.
    w.steps(1);
    EXPECT_NEAR(glm::length(rb.velocity() - k.velocityAfterOneStep), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsBodyForces,
                         ::testing::Values(ForceCase{1, {10, 0, 0}, {0, 0, 0}, {0.2f, 0, 0}},
                                           ForceCase{2, {10, 0, 0}, {0, 0, 0}, {0.1f, 0, 0}},
                                           ForceCase{4, {0, 0, -8}, {2, 0, 0}, {0.5f, 0, -0.04f}},
                                           ForceCase{2, {0, 0, 0}, {3, 0, 0}, {1.5f, 0, 0}},
                                           ForceCase{0, {10, 0, 0}, {1, 0, 0}, {1.2f, 0, 0}}),
                         [](const auto& info) {
                             std::ostringstream s;
                             PrintTo(info.param, &s);
                             return fptest::caseName(s.str());
                         });

TEST(PhysicsBody, SettingKinematicStopsItAndIgnoresForces) {
    PhysicsWorld w;
    Object& o = w.world.create("o");
    auto& rb = o.add<Rigidbody>();
    rb.setVelocity(Vec3(1, 2, 3));
    rb.setAngularVelocity(Vec3(0, 1, 0));
    // The setter clears both velocities straight away. Forces, impulses and gravity must then have
    // no effect, so the position is compared exactly instead of within a tolerance.
    rb.setKinematic(true);
    EXPECT_EQ(rb.velocity(), Vec3(0));
    EXPECT_EQ(rb.angularVelocity(), Vec3(0));
    rb.addForce(Vec3(100, 0, 0));
    rb.addImpulse(Vec3(100, 0, 0));
    w.steps(5);
    EXPECT_EQ(o.position(), Vec3(0));
    EXPECT_EQ(rb.velocity(), Vec3(0));
}

TEST(PhysicsBody, AngularVelocityTurnsTheObject) {
    PhysicsWorld w;
    Object& o = w.world.create("o");
    auto& rb = o.add<Rigidbody>();
    rb.useGravity = false;
    // Damping would slow the turn and leave it short of the quarter that 50 steps of 0.02 seconds
    // should complete. The forward direction then points along +x.
    rb.angularDrag = 0;
    rb.setAngularVelocity(Vec3(0, glm::half_pi<float>(), 0));  // a quarter turn per second
    w.steps(50);
    Vec3 f = o.forward();
    EXPECT_NEAR(f.x, 1.0f, 0.01f);
    EXPECT_NEAR(f.z, 0.0f, 0.01f);
}

TEST(PhysicsBody, TwoEqualBodiesMeetingHeadOnStopAndDoNotOverlap) {
    PhysicsWorld w;
    Object& a = w.ball("a", Vec3(-2, 0, 0), Vec3(3, 0, 0), 0.5f);
    Object& b = w.ball("b", Vec3(2, 0, 0), Vec3(-3, 0, 0), 0.5f);
    auto& logA = a.add<ContactLog>();
    // The centres start 4 apart and touch at 1, so each ball travels 1.5 units at 0.06 a step and
    // they meet after about 25 steps. The remaining steps check that they stay apart and at rest.
    w.steps(60);
    EXPECT_GE(b.position().x - a.position().x, 0.99f);
    EXPECT_NEAR(a.get<Rigidbody>()->velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.get<Rigidbody>()->velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(a.position().x, -b.position().x, 1e-4f);
    EXPECT_EQ(logA.collisions, 1);
    EXPECT_EQ(logA.lastCollision.other, &b);
    // Relative velocity is the receiver's minus the other's, taken before the hit was resolved: 3
    // - (-3) = 6. By the time of the check both bodies have stopped.
    EXPECT_NEAR(logA.lastCollision.relativeVelocity.x, 6.0f, 1e-4f);
}

TEST(PhysicsBody, KinematicBodyIsNotPushedButDynamicOnesArePushedOutOfIt) {
    PhysicsWorld w;
    Object& wall = w.box("wall", Vec3(0), Vec3(1, 4, 4));
    wall.add<Rigidbody>().isKinematic = true;
    Object& ball = w.ball("ball", Vec3(-3, 0, 0), Vec3(5, 0, 0));
    w.steps(40);
    EXPECT_EQ(wall.position(), Vec3(0));
    // The wall's face is at x = -0.5 and the ball's radius is 0.25, so the ball's centre comes to
    // rest at -0.75. The kinematic wall takes no share of the push.
    EXPECT_NEAR(ball.position().x, -0.75f, 0.01f);
}

// ---- character mover ---------------------------------------------------------------------------

// Walks its object's mover every frame, as the game's movement component does.
class Walker : public ComponentOf<Walker> {
public:
    Vec3 direction{0};
    void update() override {
        // Needs a CharacterMover on the same object. A zero direction skips the call altogether,
        // so a standing player is not walked in that frame.
        if (direction != Vec3(0)) get<CharacterMover>()->walk(direction);
    }
};

// The base is built first, so world is ready when these members create the player and its
// components. The ground's top is at y = 0, where the player stands.
struct MoverWorld : PhysicsWorld {
    Object& player = world.create("player");
    CharacterMover& mover = player.add<CharacterMover>();
    Walker& walker = player.add<Walker>();
    MoverWorld() {
        player.tag = "Player";
        box("ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    }
    // Frames of 0.02 s: 0.1 units each at the default speed.
    void walk(Vec3 dir, int frames) {
        walker.direction = dir;
        steps(frames);
        // Clearing the direction makes the player stand still in any later steps, so a test can
        // combine several walks without one leaking into the next.
        walker.direction = Vec3(0);
    }
};

TEST(PhysicsMover, IsBlockedByASolidWallAndSlidesAlongIt) {
    MoverWorld w;
    w.box("wall", Vec3(2, 1, 0), Vec3(1, 2, 20));  // face at x = 1.5
    w.walk(Vec3(1, 0, 0), 60);
    // Unblocked, 60 frames would carry the player 6 units. It stops at 1.0 because the wall's face
    // is at 1.5 and the mover's body reaches 0.5 from its centre.
    EXPECT_NEAR(w.player.position().x, 1.0f, 0.01f);
    EXPECT_NEAR(w.player.position().y, 0.0f, 1e-6f);
    EXPECT_NEAR(w.mover.velocity().x, 0.0f, 0.5f);
    // The direction is the one that was asked for, kept even though the wall brought the actual
    // velocity to about zero.
    EXPECT_EQ(w.mover.moveDirection(), Vec3(1, 0, 0));

    // Pushing diagonally into the wall slides along it at the along-wall part of the speed.
    const float z0 = w.player.position().z;
    w.walk(glm::normalize(Vec3(1, 0, 1)), 50);  // one second
    EXPECT_NEAR(w.player.position().x, 1.0f, 0.01f);
    EXPECT_NEAR(w.player.position().z - z0, 5.0f * std::sqrt(0.5f), 0.05f);
}

TEST(PhysicsMover, CannotPassThroughAThinWallInOneLongMove) {
    MoverWorld w;
    w.box("sheet", Vec3(2, 1, 0), Vec3(0.05f, 2, 20));
    // move returns true when something stops it. The sheet is only 0.05 thick, so checking just
    // the end position, 8 units beyond it, would find nothing; the path in between has to be
    // tested.
    EXPECT_TRUE(w.mover.move(Vec3(10, 0, 0)));
    EXPECT_LT(w.player.position().x, 2.0f);
}

TEST(PhysicsMover, WalksThroughTriggersAndAgentsWithEnterStayAndLeave) {
    MoverWorld w;
    Object& zone = w.box("zone", Vec3(3, 0.06f, 0), Vec3(2, 0.1f, 2), true);  // clear of the ground
    auto& zoneLog = zone.add<ContactLog>();
    Object& customer = w.world.create("customer");
    customer.setPosition(Vec3(6, 0, 0));
    // The capsule is solid and stands right in the player's path at x = 6. The FakeAgent beside it
    // is what lets the mover pass during the second walk, from x = 5 to 10.
    customer.add<CapsuleCollider>().center = Vec3(0, 1, 0);
    customer.add<FakeAgent>();
    w.walk(Vec3(1, 0, 0), 50);  // 5 units/s for one second
    EXPECT_NEAR(w.player.position().x, 5.0f, 1e-3f);
    EXPECT_EQ(zoneLog.enters, 1);
    EXPECT_EQ(zoneLog.exits, 1);
    EXPECT_GT(zoneLog.stays, 5);
    // The mover is itself a collider, so it is what the zone receives as the other side; no
    // separate collider was added to the player.
    EXPECT_EQ(zoneLog.lastOther, &w.mover);
    EXPECT_EQ(zoneLog.lastOther->object().tag, "Player");
    w.walk(Vec3(1, 0, 0), 50);
    EXPECT_NEAR(w.player.position().x, 10.0f, 1e-3f);
}

TEST(PhysicsMover, DisabledDoesNothingAndLeavesItsTriggersSilently) {
    MoverWorld w;
    Object& zone = w.box("zone", Vec3(0, 0.06f, 0), Vec3(2, 0.1f, 2), true);
    auto& zoneLog = zone.add<ContactLog>();
    w.steps(2);
    EXPECT_EQ(zoneLog.enters, 1);
    w.mover.setEnabled(false);
    // A disabled mover ignores the request: the result is false, as for a free move, so the
    // position check is what shows that nothing happened.
    EXPECT_FALSE(w.mover.move(Vec3(3, 0, 0)));
    EXPECT_EQ(w.player.position(), Vec3(0));
    w.steps(2);
    EXPECT_EQ(zoneLog.exits, 0);
    // The two steps before disabling gave one enter and one stay. The contact ends without a
    // leave, just as it does for a collider that is switched off.
    EXPECT_EQ(zoneLog.stays, 1);
}

TEST(PhysicsMover, WarpPlacesWithoutCollisionAndIgnoresItsOwnChildren) {
    MoverWorld w;
    Object& carried = w.world.create("carried", &w.player);
    carried.setLocalPosition(Vec3(0.6f, 1, 0));
    carried.add<BoxCollider>();  // a solid crate held in front: must not stop its carrier
    // The crate spans 0.1 to 1.1 ahead of the player and so overlaps the mover's own body. If
    // children were not left out, the move below would be blocked at once.
    w.mover.warp(Vec3(-3, 0, 0));
    EXPECT_EQ(w.player.position(), Vec3(-3, 0, 0));
    EXPECT_EQ(w.mover.velocity(), Vec3(0));
    EXPECT_FALSE(w.mover.move(Vec3(1, 0, 0)));
    EXPECT_NEAR(w.player.position().x, -2.0f, 1e-5f);
}

// ---- queries and shapes ------------------------------------------------------------------------

TEST(PhysicsQuery, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
    PhysicsWorld w;
    Object& near = w.box("near", Vec3(3, 0, 0), Vec3(1));
    near.layer = 4;
    Object& far = w.world.create("far");
    far.setPosition(Vec3(6, 0, 0));
    far.add<SphereCollider>().radius = 1;
    auto hit = w.physics.raycast(Vec3(0), Vec3(2, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near.get<BoxCollider>());
    // The direction passed in has length 2, yet the distance comes back as 2.5 world units, to the
    // near face of a box centred at 3. The ray's direction is therefore normalised first.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-5f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-5f);

    // The mask has a bit for each layer. Clearing bit 4 hides the near box, so the ray goes on to
    // the sphere, whose surface starts at 6 - 1 = 5.
    hit = w.physics.raycast(Vec3(0), Vec3(1, 0, 0), 100, ~(1u << 4));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far.get<SphereCollider>());
    EXPECT_NEAR(hit->point.x, 5.0f, 1e-4f);
    // The third argument is the maximum distance: 2.4 ends just short of the box's face at 2.5.
    EXPECT_FALSE(w.physics.raycast(Vec3(0), Vec3(1, 0, 0), 2.4f));
    // Starting inside a collider does not hit it.
    hit = w.physics.raycast(Vec3(3, 0, 0), Vec3(1, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far.get<SphereCollider>());
}

TEST(PhysicsQuery, OverlapSphereAndClosestPoint) {
    PhysicsWorld w;
    Object& a = w.box("a", Vec3(0), Vec3(2));
    a.setEuler(Vec3(0, 45, 0));
    Object& t = w.box("t", Vec3(3, 0, 0), Vec3(1), true);
    // The query sphere spans x 1.4 to 2.6. It reaches 0.014 into the turned box's corner and 0.1
    // past the trigger's face at 2.5, so both are found; the next query leaves triggers out.
    std::vector<Collider*> out = w.physics.overlapSphere(Vec3(2, 0, 0), 0.6f);
    ASSERT_EQ(out.size(), 2u);  // the turned box's corner reaches x = 1.414
    out = w.physics.overlapSphere(Vec3(2, 0, 0), 0.6f, kAllLayers, false);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], a.get<BoxCollider>());
    EXPECT_TRUE(w.physics.overlapSphere(Vec3(10, 0, 0), 1).empty());

    Vec3 p = w.physics.closestPoint(*a.get<BoxCollider>(), Vec3(5, 0, 0));
    EXPECT_NEAR(p.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    // A point inside the collider comes back unchanged instead of being moved to the surface.
    EXPECT_EQ(w.physics.closestPoint(*a.get<BoxCollider>(), Vec3(0.1f, 0.2f, 0)), Vec3(0.1f, 0.2f, 0));
    EXPECT_NEAR(t.get<BoxCollider>()->closestPoint(Vec3(3, 9, 0)).y, 0.5f, 1e-5f);
}

TEST(PhysicsShape, WorldShapeFollowsParentScaleRotationAndCenter) {
    PhysicsWorld w;
    Object& parent = w.world.create("parent");
    parent.setLocalScale(Vec3(2, 3, 4));
    parent.setPosition(Vec3(10, 0, 0));
    Object& child = w.world.create("child", &parent);
    auto& box = child.add<BoxCollider>();
    box.size = Vec3(1, 1, 1);
    box.center = Vec3(0, 1, 0);
    WorldShape s = box.worldShape();
    // Each half extent is scaled on its own axis, 0.5 * (2, 3, 4) = (1, 1.5, 2). The centre offset
    // is scaled as well, 1 * 3 = 3 in y, before the parent's x of 10 is added.
    EXPECT_NEAR(glm::length(s.halfExtents - Vec3(1, 1.5f, 2)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(s.center - Vec3(10, 3, 0)), 0.0f, 1e-5f);

    auto& cap = child.add<CapsuleCollider>();
    cap.direction = 0;  // along x: height scales by 2, radius by max(3, 4)
    cap.radius = 0.25f;
    cap.height = 4;
    s = cap.worldShape();
    EXPECT_NEAR(s.radius, 1.0f, 1e-5f);
    // Points a and b are the ends of the inner segment, not of the whole capsule. The scaled
    // height is 4 * 2 = 8, less a radius of 1 at both ends, which leaves 6.
    EXPECT_NEAR(glm::length(s.b - s.a), 8.0f - 2.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(s.b.x - s.a.x), 6.0f, 1e-4f);

    auto& ball = child.add<SphereCollider>();
    // A sphere cannot stretch unevenly, so the largest of the three scales counts: 0.5 * 4 = 2.
    EXPECT_NEAR(ball.worldShape().radius, 2.0f, 1e-5f);
}

// Separation is negative by the depth of overlap and positive by the gap. The normal points from b
// toward a, the direction that pushes a out.
struct ContactCase {
    const char* name;
    WorldShape a, b;
    float separation;
    Vec3 normal;
};

// Builds an unscaled pose, so the sizes given in the table are world sizes.
Pose at(Vec3 p, Vec3 euler = Vec3(0)) { return Pose{p, fromEuler(euler), Vec3(1)}; }

void PrintTo(const ContactCase& k, std::ostream* os) { *os << k.name; }

class PhysicsShapeContact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(PhysicsShapeContact, SeparationAndNormalPushTheFirstShapeOut) {
    const ContactCase& k = GetParam();
    ShapeContact c = geom::contact(k.a, k.b);
    EXPECT_NEAR(c.separation, k.separation, 1e-3f);
    EXPECT_NEAR(glm::length(c.normal - k.normal), 0.0f, 1e-3f) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
    // Swapping the shapes must keep the separation and flip the normal, hence the plus sign in the
    // comparison below. This runs each pairing through the function in both orders.
    ShapeContact r = geom::contact(k.b, k.a);  // the same pair seen from the other side
    EXPECT_NEAR(r.separation, k.separation, 1e-3f);
    EXPECT_NEAR(glm::length(r.normal + k.normal), 0.0f, 1e-3f);
}

// The expected values follow from the sizes. Two unit spheres 1.5 apart give 1.5 - 2 = -0.5. A
// sphere of radius 0.5 centred at 0.8 inside a box with its face at 1 must move 0.2 to the face
// and 0.5 more, giving -0.7. The capsule above and beside the box has its core's foot at y 1.5, so
// it is 0.3 sideways and 0.5 up from the edge, a distance of sqrt(0.34) less the radius.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsShapeContact,
    ::testing::Values(
        ContactCase{"SphereSphere", geom::sphere(at({1.5f, 0, 0}), {}, 1), geom::sphere(at({}), {}, 1), -0.5f, {1, 0, 0}},
        ContactCase{"SphereBoxFace", geom::sphere(at({0, 1.2f, 0}), {}, 0.5f), geom::box(at({}), {}, {2, 2, 2}), -0.3f,
                    {0, 1, 0}},
        ContactCase{"SphereCentreInsideBox", geom::sphere(at({0.8f, 0, 0}), {}, 0.5f), geom::box(at({}), {}, {2, 2, 2}),
                    -0.7f, {1, 0, 0}},
        ContactCase{"SphereBoxApart", geom::sphere(at({3, 0, 0}), {}, 1), geom::box(at({}), {}, {2, 2, 2}), 1.0f, {1, 0, 0}},
        ContactCase{"CapsuleLyingOnBox", geom::capsule(at({0, 1.4f, 0}), {}, 0.5f, 3, 0), geom::box(at({}), {}, {4, 2, 4}),
                    -0.1f, {0, 1, 0}},
        ContactCase{"UprightCapsuleThroughBoxSide", geom::capsule(at({1.3f, 0, 0}), {}, 0.5f, 2, 1),
                    geom::box(at({}), {}, {2, 4, 4}), -0.2f, {1, 0, 0}},
        // Upright cores beside the box (a customer next to a zone): only the height decides where along
        // the core the nearest point lies.
        ContactCase{"UprightCapsuleBesideBoxEdge", geom::capsule(at({1.3f, 0, 1.3f}), {}, 0.5f, 2, 1),
                    geom::box(at({}), {}, {2, 2, 2}), std::sqrt(0.18f) - 0.5f, {std::sqrt(0.5f), 0, std::sqrt(0.5f)}},
        ContactCase{"UprightCapsuleAboveBesideBox", geom::capsule(at({1.3f, 2.0f, 0}), {}, 0.5f, 2, 1),
                    geom::box(at({}), {}, {2, 2, 2}), std::sqrt(0.34f) - 0.5f,
                    {0.3f / std::sqrt(0.34f), 0.5f / std::sqrt(0.34f), 0}},
        ContactCase{"CapsuleCapsuleCrossed", geom::capsule(at({0, 0, 0.5f}), {}, 0.5f, 4, 0),
                    geom::capsule(at({}), {}, 0.5f, 4, 1), -0.5f, {0, 0, 1}},
        ContactCase{"BoxBoxStacked", geom::box(at({0.3f, 0.9f, 0}), {}, {1, 1, 1}), geom::box(at({}), {}, {4, 1, 4}),
                    -0.1f, {0, 1, 0}},
        ContactCase{"TurnedBoxCornerIntoBox", geom::box(at({0, 1.6f, 0}, {0, 0, 45}), {}, {1, 1, 1}),
                    geom::box(at({}), {}, {4, 2, 4}), 0.6f - std::sqrt(0.5f), {0, 1, 0}},
        ContactCase{"BoxBoxApart", geom::box(at({3, 0, 0}), {}, {1, 1, 1}), geom::box(at({}), {}, {1, 1, 1}), 2.0f,
                    {1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- templates and registry --------------------------------------------------------------------

TEST(PhysicsComponents, CopiesKeepFieldsAndJoinPhysicsAndTheRegistryKnowsTheNames) {
    PhysicsWorld w;
    Object& templ = w.world.create("templ", nullptr, false);
    auto& box = templ.add<BoxCollider>();
    box.size = Vec3(3, 2, 1);
    box.isTrigger = true;
    auto& rb = templ.add<Rigidbody>();
    rb.mass = 7;
    rb.setVelocity(Vec3(1, 0, 0));
    // The template was created inactive, so its collider has not joined physics even though it
    // already exists. After activation the copy is the only collider listed.
    EXPECT_EQ(w.physics.colliders().size(), 0u);
    Object& copy = w.world.instantiate(templ);
    copy.setActive(true);
    ASSERT_EQ(w.physics.colliders().size(), 1u);
    EXPECT_EQ(w.physics.colliders()[0], copy.get<BoxCollider>());
    EXPECT_EQ(copy.get<BoxCollider>()->size, Vec3(3, 2, 1));
    EXPECT_TRUE(copy.get<BoxCollider>()->isTrigger);
    EXPECT_EQ(copy.get<Rigidbody>()->mass, 7.0f);
    // The template's velocity was set to 1 in x, but a copy starts at rest: settings such as mass
    // carry over and motion does not.
    EXPECT_EQ(copy.get<Rigidbody>()->velocity(), Vec3(0));
    EXPECT_EQ(w.physics.bodyCount(), 1u);

    ComponentRegistry reg;
    registerPhysicsComponents(reg);
    for (const char* n : {"BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody", "CharacterMover"})
        EXPECT_TRUE(reg.has(n)) << n;
    EXPECT_EQ(reg.nameOf(*copy.get<BoxCollider>()), "BoxCollider");
}

TEST(PhysicsTrigger, ClearForgetsContactsSoOverlapsEnterAgain) {
    PhysicsWorld w;
    w.box("zone", Vec3(0), Vec3(2), true);
    Object& crate = w.crate("crate", Vec3(0), Vec3(0.5f));
    auto& log = crate.add<ContactLog>();
    w.steps(2);
    // Clearing drops the contacts but keeps the colliders registered, so the next step finds the
    // old overlap and reports it as new, without a leave in between.
    w.physics.clear();
    EXPECT_EQ(w.physics.triggerContactCount(), 0u);
    w.steps(1);
    EXPECT_EQ(log.enters, 2);
    EXPECT_EQ(log.exits, 0);
}

TEST(PhysicsComponents, EngineShutdownWithPersistentCollidersInContact) {
    // Held by pointer so that the test can destroy the engine at a chosen moment, while a trigger
    // contact is still open.
    auto engine = std::make_unique<Engine>(EngineConfig{});
    Object& keep = engine->world().create("keep");
    keep.add<BoxCollider>().isTrigger = true;
    keep.add<Rigidbody>().isKinematic = true;
    Object& child = engine->world().create("child", &keep);
    // All three colliders sit at the origin. This one shares keep's body, so it forms no pair with
    // keep, and against "other" it is solid on solid, which is no trigger contact.
    child.add<SphereCollider>();
    engine->world().dontDestroyOnLoad(&keep);
    engine->world().create("other").add<SphereCollider>();
    engine->runFrame(0.02f);
    EXPECT_EQ(engine->physics().triggerContactCount(), 1u);  // keep's trigger with "other", not with its own child
    engine.reset();  // persistent objects die without a disable; they must still leave physics cleanly
}

TEST(PhysicsComponents, DestroyingAnObjectEndsItsContactsSilently) {
    PhysicsWorld w;
    w.box("zone", Vec3(0), Vec3(2), true);
    Object& crate = w.crate("crate", Vec3(0), Vec3(0.5f));
    Object& zone2 = w.box("zone2", Vec3(0), Vec3(3), true);
    auto& zoneLog = zone2.add<ContactLog>();
    w.steps(2);
    EXPECT_EQ(zoneLog.enters, 1);  // the crate: two zones that never move never meet
    w.world.destroy(&crate);
    w.steps(2);
    EXPECT_EQ(zoneLog.exits, 0);
    // The destroyed crate's collider is gone from the list, which leaves the two zones, and no
    // leave was sent for it.
    EXPECT_EQ(w.physics.colliders().size(), 2u);
}

// ---- colliders that did not change --------------------------------------------------------------
// The step tests again only what changed; these pin the ways a change can reach a collider.

struct AncestorMove {
    const char* name;
    Vec3 crateAt;  // where the trigger lands after the move (it starts at (2, 0, 0), size 1)
    std::function<void(Object& grandparent, Object& parent, Object& child, Object& elsewhere)> move;
};

void PrintTo(const AncestorMove& k, std::ostream* os) { *os << k.name; }

class PhysicsTriggerUnderAMovedAncestor : public ::testing::TestWithParam<AncestorMove> {};

TEST_P(PhysicsTriggerUnderAMovedAncestor, EntersAStillColliderThoughItsOwnTransformNeverChanged) {
    const AncestorMove& k = GetParam();
    PhysicsWorld w;
    Object& grandparent = w.world.create("grandparent");
    Object& parent = w.world.create("parent", &grandparent);
    Object& child = w.world.create("child", &parent);
    child.setLocalPosition(Vec3(2, 0, 0));
    child.add<BoxCollider>().isTrigger = true;
    auto& log = child.add<ContactLog>();
    Object& elsewhere = w.world.create("elsewhere");
    elsewhere.setPosition(Vec3(2, 0, 0));
    // Nothing in this scene has a body, so the enter can come only from physics noticing that the
    // child's world position changed. The crate lies clear of the trigger's starting span of x 1.5
    // to 2.5.
    w.box("crate", k.crateAt, Vec3(1));
    w.steps(3);
    ASSERT_EQ(log.enters, 0);

    k.move(grandparent, parent, child, elsewhere);
    w.steps(2);
    EXPECT_EQ(log.enters, 1);
    EXPECT_EQ(log.stays, 1);
}

// The child's local position stays at (2, 0, 0) in these rows. Moving an ancestor by 2 gives 4,
// doubling the grandparent's scale gives 2 * 2 = 4, and half a turn about y gives -2. The last row
// keeps the local values under a parent that is itself at x = 2, which again gives 4.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsTriggerUnderAMovedAncestor,
    ::testing::Values(
        AncestorMove{"ParentSetPosition", {4, 0, 0}, [](Object&, Object& p, Object&, Object&) { p.setPosition({2, 0, 0}); }},
        AncestorMove{"ParentSetLocalPosition", {4, 0, 0},
                     [](Object&, Object& p, Object&, Object&) { p.setLocalPosition({2, 0, 0}); }},
        AncestorMove{"ParentTranslate", {4, 0, 0}, [](Object&, Object& p, Object&, Object&) { p.translate({2, 0, 0}); }},
        AncestorMove{"GrandparentSetLocalPosition", {4, 0, 0},
                     [](Object& g, Object&, Object&, Object&) { g.setLocalPosition({2, 0, 0}); }},
        AncestorMove{"GrandparentSetLocalScale", {4, 0, 0},
                     [](Object& g, Object&, Object&, Object&) { g.setLocalScale({2, 2, 2}); }},
        AncestorMove{"ParentSetLocalEuler", {-2, 0, 0},
                     [](Object&, Object& p, Object&, Object&) { p.setLocalEuler({0, 180, 0}); }},
        AncestorMove{"ParentSetEuler", {-2, 0, 0}, [](Object&, Object& p, Object&, Object&) { p.setEuler({0, 180, 0}); }},
        AncestorMove{"ParentSetLocalRotation", {-2, 0, 0},
                     [](Object&, Object& p, Object&, Object&) { p.setLocalRotation(fromEuler({0, 180, 0})); }},
        AncestorMove{"ParentRotateLocally", {-2, 0, 0},
                     [](Object&, Object& p, Object&, Object&) { p.rotate({0, 180, 0}); }},
        AncestorMove{"ParentRotateInWorldSpace", {-2, 0, 0},
                     [](Object&, Object& p, Object&, Object&) { p.rotate({0, 180, 0}, true); }},
        AncestorMove{"ChildMovedUnderAnotherParentKeepingLocalValues", {4, 0, 0},
                     [](Object&, Object&, Object& c, Object& e) { c.setParent(&e, false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsTrigger, AColliderMovedAndMovedBackBetweenStepsKeepsItsContact) {
    PhysicsWorld w;
    w.box("zone", Vec3(0), Vec3(2), true);
    Object& crate = w.crate("crate", Vec3(0.5f, 0, 0), Vec3(0.5f));
    auto& log = crate.add<ContactLog>();
    w.steps(2);
    ASSERT_EQ(log.enters, 1);
    // By the time the step runs, the crate is back exactly where the last step saw it. The passing
    // moves must not end the contact; these 3 steps add 3 stays to the one from before.
    for (int i = 0; i < 3; ++i) {
        crate.setPosition(Vec3(10, 0, 0));
        crate.setEuler(Vec3(0, 45, 0));
        crate.setEuler(Vec3(0));
        crate.setPosition(Vec3(0.5f, 0, 0));
        w.steps(1);
    }
    EXPECT_EQ(log.enters, 1);
    EXPECT_EQ(log.exits, 0);
    EXPECT_EQ(log.stays, 4);
    // Moved away and left there, it leaves at the next step.
    crate.setPosition(Vec3(10, 0, 0));
    w.steps(1);
    EXPECT_EQ(log.exits, 1);
}

TEST(PhysicsTrigger, StillPairsKeepStayingWhileOthersMoveAndEndWhenTheyBecomeOneBody) {
    PhysicsWorld w;
    Object& holder = w.world.create("holder");
    Object& zone = w.world.create("zone", &holder);
    auto& zoneBox = zone.add<BoxCollider>();
    zoneBox.size = Vec3(2);
    zoneBox.isTrigger = true;
    auto& log = zone.add<ContactLog>();
    Object& crate = w.world.create("crate", &holder);
    crate.setLocalPosition(Vec3(0.5f, 5, 0));
    crate.add<BoxCollider>().size = Vec3(0.5f);
    w.steps(1);
    crate.setLocalPosition(Vec3(0.5f, 0, 0));  // moved into the zone: it counts as one that moves
    // A ball crossing the zone on the far side keeps the search busy around the still pair.
    w.ball("ball", Vec3(-3, 0, 0.5f), Vec3(5, 0, 0));
    w.steps(50);
    EXPECT_EQ(log.enters, 2);  // the crate at step 1, the ball at step 18
    EXPECT_EQ(log.exits, 1);   // the ball, at step 43
    EXPECT_TRUE(w.physics.triggerContact(zoneBox, *crate.get<BoxCollider>()));
    // The crate enters in the first step and stays for 49 of the 50 that follow up to here plus
    // none for its enter step; the ball overlaps for the same 24 stays as in the first trigger
    // test.
    EXPECT_EQ(log.stays, 49 + 24);

    // A body on the common parent makes both colliders one body: their pair ends with a leave.
    holder.add<Rigidbody>().isKinematic = true;
    w.steps(1);
    EXPECT_EQ(log.exits, 2);
    EXPECT_EQ(w.physics.triggerContactCount(), 0u);
}

TEST(PhysicsTrigger, ABodyPushedIntoAZoneByAKinematicOneEntersItAtThatStep) {
    PhysicsWorld w;
    Object& zone = w.box("zone", Vec3(1, 0, 0), Vec3(1), true);  // x 0.5 .. 1.5
    auto& log = zone.add<ContactLog>();
    Object& ball = w.ball("ball", Vec3(0), Vec3(0));  // at rest, x -0.25 .. 0.25
    Object& paddle = w.box("paddle", Vec3(-2, 0, 0), Vec3(1));
    paddle.add<Rigidbody>().isKinematic = true;
    w.steps(2);
    ASSERT_EQ(log.enters, 0);
    // The paddle overlaps the ball by 0.3: the push alone (the ball has no speed) carries it into the zone.
    paddle.setPosition(Vec3(-0.45f, 0, 0));
    w.steps(1);
    EXPECT_NEAR(ball.position().x, 0.3f, 1e-3f);
    EXPECT_EQ(log.enters, 1);
    w.steps(1);
    EXPECT_EQ(log.stays, 1);
}

// Trigger pairs skip the full rounded-against-box test when the shapes are clearly apart; the answer
// must stay the full test's, above all near touching (customers standing on a floor).
TEST(PhysicsShape, OverlapsGivesTheContactTestsAnswerNearTouching) {
    // A wide level floor, a box turned about y, and one tilted on three axes with its centre moved
    // off the pose, so that both rotation and centre offset matter.
    const WorldShape floorBoxes[] = {geom::box(at({0, -0.5f, 0}), {}, {200, 1, 200}),
                                     geom::box(at({3, 1, -2}, {0, 30, 0}), {}, {2, 1, 3}),
                                     geom::box(at({-4, 2, 5}, {20, 10, 35}), {0.5f, 0, 0}, {1, 2, 1})};
    // Signed distances from touching: for the sphere, -0.01 sinks in by that much and 1.5 stands
    // well clear. The tiny values sit where a quick rejection could disagree with the full test.
    const float offsets[] = {-0.01f, -1e-5f, 0, 1e-6f, 1e-5f, 1e-3f, 0.05f, 0.3f, 1.5f};
    int tested = 0, overlapping = 0;
    for (const WorldShape& box : floorBoxes) {
        for (int dir = 0; dir < 26; ++dir) {
            // Directions toward the faces, edges and corners, turned with the box.
            const Vec3 d(float(dir % 3) - 1, float(dir / 3 % 3) - 1, float(dir / 9 % 3) - 1);
            if (d == Vec3(0)) continue;
            const Vec3 e = box.halfExtents * d;
            for (float off : offsets)
                for (int kind = 0; kind < 3; ++kind) {
                    const float r = 0.3f;
                    // Starts from the face centre, edge or corner that d points at and goes
                    // outward by the radius plus the offset, in the box's own axes, then turns the
                    // result into world space.
                    const Vec3 c = box.center + box.rotation * (e + glm::normalize(d) * (r + off));
                    // A sphere, an upright capsule standing with its foot there, a lying capsule.
                    const WorldShape s = kind == 0   ? geom::sphere(at(c), {}, r)
                                         : kind == 1 ? geom::capsule(at(c), {0, 0.9f, 0}, r, 1.8f, 1)
                                                     : geom::capsule(at(c, {0, 45, 0}), {}, r, 1.5f, 0);
                    for (int twice = 0; twice < 2; ++twice) {  // asked again, the answer is the same
                        const bool want = geom::contact(s, box).separation < 0;
                        EXPECT_EQ(geom::overlaps(s, box), want) << "dir " << dir << " off " << off << " kind " << kind;
                        // The box comes first here, and the answer is compared with the contact
                        // test in that same order.
                        EXPECT_EQ(geom::overlaps(box, s), geom::contact(box, s).separation < 0);
                        ++tested;
                        overlapping += want;
                    }
                }
        }
    }
    // Both answers must have occurred; if the shapes had all overlapped, or none had, the
    // comparisons above would show little.
    EXPECT_GT(overlapping, 0);
    EXPECT_LT(overlapping, tested);
}

}  // namespace
