/*
 * Moves tagged boxes in and out of a gate's trigger and checks the yaw of its two leaves and its
 * enter and exit counts. GateRig builds an engine, the gate and its leaves for one test; a test
 * places walkers with setPosition and then calls run, which gives the gate frames in which to
 * react before anything is checked.
 */
#include <gtest/gtest.h>

#include "customers/GateController.h"
#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Rigidbody.h"
#include "engine/World.h"

namespace {

eng::EngineConfig memoryConfig() {
    eng::EngineConfig c;
    c.memoryPrefs = true;
    return c;
}

// A gate trigger at the origin with two leaves; walkers are kinematic boxes moved by the game.
struct GateRig {
    eng::Engine engine{memoryConfig()};
    fp::GateController* gate = nullptr;
    eng::Object* left = nullptr;
    eng::Object* right = nullptr;
    GateRig() {
        eng::Object& g = engine.world().create("Gate");
        auto& box = g.add<eng::BoxCollider>();
        box.isTrigger = true;
        box.size = eng::Vec3(4, 2, 1);
        gate = &g.add<fp::GateController>();
        left = &engine.world().create("Left", &g);
        right = &engine.world().create("Right", &g);
        gate->leftGate = left;
        gate->rightGate = right;
    }
    eng::Object& walker(const char* tag) {
        eng::Object& w = engine.world().create(tag);
        w.tag = tag;
        // Starts outside the trigger, which reaches only from -0.5 to 0.5 in z, so a walker enters
        // only when a test moves it.
        w.setPosition(eng::Vec3(0, 0, -5));
        w.add<eng::BoxCollider>().size = eng::Vec3(0.5f);
        w.add<eng::Rigidbody>().isKinematic = true;
        return w;
    }
    void run(float seconds) {
        // Frames are 0.02 s; the added half rounds to the nearest count, so 0.3 s gives 15 frames.
        for (int i = 0; i < int(seconds * 50 + 0.5f); ++i) engine.runFrame(0.02f);
    }
    float leftYaw() const { return eng::toEuler(left->localRotation()).y; }
    float rightYaw() const { return eng::toEuler(right->localRotation()).y; }
};

TEST(GateController, OpensForTheFirstCustomerAndShutsWhenTheLastHasLeft) {
    GateRig rig;
    eng::Object& a = rig.walker("Consumer");
    eng::Object& b = rig.walker("Consumer");
    a.setPosition(eng::Vec3(0));
    rig.run(0.3f);
    EXPECT_NEAR(rig.leftYaw(), 90.0f, 0.01f);
    EXPECT_NEAR(rig.rightYaw(), 270.0f, 0.01f);
    b.setPosition(eng::Vec3(1, 0, 0));
    rig.run(0.1f);
    a.setPosition(eng::Vec3(0, 0, 5));
    rig.run(0.5f);
    EXPECT_EQ(rig.gate->enterCount, 2);
    EXPECT_EQ(rig.gate->exitCount, 1);
    EXPECT_NEAR(rig.leftYaw(), 90.0f, 0.01f) << "one is still passing";
    b.setPosition(eng::Vec3(1, 0, 5));
    rig.run(0.5f);
    // With both walkers out, the two counts match and start again from zero.
    EXPECT_EQ(rig.gate->enterCount, 0);
    EXPECT_EQ(rig.gate->exitCount, 0);
    // Wraps the yaw to around zero, so a leaf resting at 359.995 reads as -0.005 and still counts
    // as shut.
    EXPECT_NEAR(std::fmod(rig.leftYaw() + 180.0f, 360.0f) - 180.0f, 0.0f, 0.01f);
    EXPECT_NEAR(std::fmod(rig.rightYaw() + 180.0f, 360.0f) - 180.0f, 0.0f, 0.01f);
}

TEST(GateController, IgnoresEverythingButCustomers) {
    GateRig rig;
    eng::Object& p = rig.walker("Player");
    p.setPosition(eng::Vec3(0));
    rig.run(0.3f);
    EXPECT_EQ(rig.gate->enterCount, 0);
    EXPECT_NEAR(rig.leftYaw(), 0.0f, 0.01f);
}

}  // namespace
