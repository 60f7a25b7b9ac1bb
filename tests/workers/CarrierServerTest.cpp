/*
 * Drives one hired carrier through a simulated shop and checks which slide it picks, what it
 * collects and when it delivers or waits. Pump stock and each slide's wish list are set on the rig
 * before the hire, then frames are run until an expected state or a time limit in seconds. The
 * carrier's state, inventory, slide and producer are read beside the pump and slide contents, so a
 * float is followed from output stack to slide.
 */
#include <gtest/gtest.h>

#include "tests/workers/WorkerRig.h"

namespace {

using fp::BotTask;
using fp::CarrierServer;
using fp::Types;
using workertest::flatDistance;
using workertest::Options;
using workertest::PumpDef;
using workertest::Rig;

// The capacity picks the record directly, so it must lie between 0 and 3; 3 gives "3_24_3", which
// also raises the speed from 20 to 24. In each pump entry the numbers after the kind are the
// starting input and output stock.
Options withPumps(std::vector<PumpDef> pumps, int carrierCapacity = 1) {
    Options o;
    o.pumps = std::move(pumps);
    // The worker upgrade record as buying the first level with that capacity leaves it: level,
    // speed, capacity (the upgrade zone applies its level to every carrier when it shows).
    const char* records[] = {"0_20_1", "0_20_1", "1_20_2", "3_24_3"};
    o.strings["ServerCarrier"] = records[carrierCapacity];
    return o;
}

TEST(CarrierServer, ANewCarrierWithNoGroupStandsAtTheIdlePointBesideTheBoxArea) {
    Rig rig(withPumps({{Types::SINGLERING, 0, 2}}));
    CarrierServer& c = rig.hireCarrier();
    EXPECT_EQ(c.state, CarrierServer::State::WAIT);
    rig.seconds(12);
    EXPECT_EQ(c.state, CarrierServer::State::WAIT);
    EXPECT_LT(flatDistance(c.object().position(), workertest::kBoxAreaAt + eng::Vec3(-10, 0, 0)), 1.0f);
    EXPECT_FALSE(c.anim->getBool("isRunning"));
    EXPECT_TRUE(c.inventory->items.empty());
}

TEST(CarrierServer, ServesTheSlideThatWantsFewerFloats) {
    Rig rig(withPumps({{Types::SINGLERING, 0, 3}, {Types::MULTIPLERING, 0, 3}}, 3));
    // Slide 0 wants 5 floats and slide 1 wants 1 + 2 = 3, so the smaller total wins although slide
    // 0 comes first.
    rig.wish(0, {BotTask{Types::SINGLERING, 5, 0}});
    rig.wish(1, {BotTask{Types::SINGLERING, 1, 0}, BotTask{Types::MULTIPLERING, 2, 0}});
    CarrierServer& c = rig.hireCarrier();
    rig.frames(2);
    EXPECT_EQ(c.slide.get(), rig.slides[1]);
    EXPECT_EQ(c.state, CarrierServer::State::COLLECT);
    // Its last wish a pump can serve: two multiple rings from the second pump.
    EXPECT_EQ(c.producer.get(), rig.pumps[1]);
    EXPECT_EQ(c.requiredObjCount, 2);
    ASSERT_TRUE(rig.runUntil([&] { return Rig::count(rig.slides[1]->inputObjects, Types::MULTIPLERING) == 2; }, 60));
    EXPECT_TRUE(rig.slides[0]->inputObjects.empty());
}

TEST(CarrierServer, WithCapacityOneItDeliversEachFloatAtOnce) {
    Rig rig(withPumps({{Types::SINGLERING, 0, 3}}, 1));
    rig.wish(0, {BotTask{Types::SINGLERING, 3, 0}});
    rig.wish(1, {});
    CarrierServer& c = rig.hireCarrier();
    ASSERT_TRUE(rig.runUntil([&] { return !c.inventory->items.empty(); }, 30));
    // Holding one of the three wanted, it is full and heads for the slide.
    rig.frames(2);
    EXPECT_EQ(c.state, CarrierServer::State::SLIDE);
    EXPECT_EQ(c.inventory->items.size(), 1u);
    // One of the three floats has left the pump; the same count after the delivery below proves no
    // second pickup came first.
    EXPECT_EQ(rig.pumps[0]->outputObjects.size(), 2u);
    ASSERT_TRUE(rig.runUntil([&] { return rig.slides[0]->inputObjects.size() == 1; }, 30));
    EXPECT_EQ(rig.pumps[0]->outputObjects.size(), 2u);  // delivered before taking the next
    ASSERT_TRUE(rig.runUntil([&] { return rig.slides[0]->inputObjects.size() == 3; }, 90));
}

TEST(CarrierServer, AFullCarrierWhoseKindNobodyWantsWaitsAtItsLastPumpUntilAGroupAsks) {
    Rig rig(withPumps({{Types::SINGLERING, 0, 0}, {Types::MULTIPLERING, 0, 2}}, 2));
    rig.wish(0, {BotTask{Types::MULTIPLERING, 2, 0}});
    rig.wish(1, {});
    CarrierServer& c = rig.hireCarrier();
    ASSERT_TRUE(rig.runUntil([&] { return c.inventory->items.size() == 2; }, 40));
    // The group changes its mind before the floats arrive.
    rig.wish(0, {BotTask{Types::SINGLERING, 1, 0}});
    const eng::Vec3 lastPump = rig.pumps[1]->outputArea->position();
    rig.seconds(20);
    EXPECT_EQ(c.state, CarrierServer::State::WAIT);
    EXPECT_EQ(Rig::count(c.inventory->items, Types::MULTIPLERING), 2);
    EXPECT_LT(flatDistance(c.object().position(), lastPump), 1.5f);
    EXPECT_TRUE(rig.slides[0]->inputObjects.empty());

    // One of the two carried floats is enough for this wish, so holding more than a slide wants
    // does not block delivery.
    rig.wish(1, {BotTask{Types::MULTIPLERING, 1, 0}});
    ASSERT_TRUE(rig.runUntil([&] { return Rig::count(rig.slides[1]->inputObjects, Types::MULTIPLERING) == 1; }, 40));
}

TEST(CarrierServer, APumpRunningDryMidCollectSendsWhatWasCollected) {
    Rig rig(withPumps({{Types::SINGLERING, 0, 2}}, 3));
    rig.wish(0, {BotTask{Types::SINGLERING, 3, 0}});
    rig.wish(1, {});
    CarrierServer& c = rig.hireCarrier();
    // Stock is 2 against a wish and a capacity of 3, so the empty pump, not a full load, ends the
    // collecting.
    ASSERT_TRUE(rig.runUntil([&] { return rig.pumps[0]->outputObjects.empty(); }, 40));
    rig.frames(2);
    EXPECT_EQ(c.state, CarrierServer::State::SLIDE);
    ASSERT_TRUE(rig.runUntil([&] { return rig.slides[0]->inputObjects.size() == 2; }, 40));
    rig.seconds(2);
    EXPECT_TRUE(c.inventory->items.empty());
    // One float is still wanted, but with no stock left the carrier waits instead of collecting
    // again.
    EXPECT_EQ(c.state, CarrierServer::State::WAIT);
}

}  // namespace
