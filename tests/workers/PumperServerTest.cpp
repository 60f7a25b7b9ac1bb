#include <gtest/gtest.h>

#include "tests/workers/WorkerRig.h"

namespace {

using fp::PumperServer;
using fp::Types;
using workertest::flatDistance;
using workertest::Options;
using workertest::PumpDef;
using workertest::Rig;

Options twoPumps(PumpDef a, PumpDef b) {
    Options o;
    o.pumps = {a, b};
    return o;
}

TEST(PumperServer, WithCapacityOneItTakesABoxAfterASecondAndFeedsAPumpWithRoom) {
    Rig rig(twoPumps({Types::SINGLERING, 0, 0}, {Types::MULTIPLERING, 3, 3}));  // the second pump is full
    PumperServer& p = rig.hirePumper();
    rig.frames(1);
    EXPECT_EQ(p.state, PumperServer::State::COLLECTDEFRING);  // a new pumper carries nothing
    ASSERT_TRUE(rig.runUntil([&] { return flatDistance(p.object().position(), workertest::kBoxAreaAt) < 0.7f; }, 30));
    const double arrived = rig.engine->time().time;
    ASSERT_TRUE(rig.runUntil([&] { return !p.inventory->items.empty(); }, 10));
    EXPECT_GE(rig.engine->time().time - arrived, 1.0 - 1e-6);
    EXPECT_EQ(p.inventory->items.front()->type, Types::BOX);
    ASSERT_TRUE(rig.runUntil([&] { return p.state == PumperServer::State::PRODUCER; }, 5));
    EXPECT_EQ(p.producer.get(), rig.pumps[0]);
    EXPECT_EQ(p.target.get(), rig.pumps[0]->inputPos.get());
    ASSERT_TRUE(rig.runUntil([&] { return rig.pumps[0]->inputObjects.size() + rig.pumps[0]->outputObjects.size() +
                                              (rig.pumps[0]->isProducing ? 1 : 0) >= 1; }, 30));
    EXPECT_EQ(rig.pumps[1]->inputObjects.size(), 3u);
}

TEST(PumperServer, WithEveryPumpFullItKeepsLookingAndLeavesAsSoonAsOneHasRoom) {
    Rig rig(twoPumps({Types::SINGLERING, 3, 3}, {Types::MULTIPLERING, 3, 3}));
    PumperServer& p = rig.hirePumper();
    ASSERT_TRUE(rig.runUntil([&] { return p.inventory->items.size() == 1; }, 30));
    // Nowhere to go: it goes back and forth between looking for a pump and the box area, holding its box.
    bool looked = false, atBoxArea = false;
    for (int i = 0; i < 20 * 60; ++i) {
        rig.frames(1);
        looked = looked || (p.state == PumperServer::State::PRODUCER && !p.target);
        atBoxArea = atBoxArea || p.state == PumperServer::State::COLLECTDEFRING;
        ASSERT_EQ(p.inventory->items.size(), 1u);
    }
    EXPECT_TRUE(looked);
    EXPECT_TRUE(atBoxArea);
    EXPECT_EQ(rig.pumps[0]->inputObjects.size(), 3u);
    EXPECT_EQ(rig.pumps[1]->inputObjects.size(), 3u);

    // The second pump is upgraded: its input has room for one more.
    rig.pumps[1]->inputCapacity = 4;
    ASSERT_TRUE(rig.runUntil([&] { return p.target.get() == rig.pumps[1]->inputPos.get(); }, 10));
    ASSERT_TRUE(rig.runUntil([&] { return rig.pumps[1]->inputObjects.size() == 4u; }, 30));
    EXPECT_EQ(rig.pumps[0]->inputObjects.size(), 3u);
}

// Choosing a pump for leftovers is one pass over the pumps: choosing takes nothing off the
// stack, so walking them again while something is carried would never return.
TEST(PumperServer, ChoosingAPumpForLeftoversReturnsWithThePreferredPump) {
    Rig rig(twoPumps({Types::SINGLERING, 3, 3}, {Types::MULTIPLERING, 0, 0}));
    PumperServer& p = rig.hirePumper();
    ASSERT_TRUE(rig.runUntil([&] { return p.inventory->items.size() == 1; }, 30));
    p.requiredType = Types::MULTIPLERING;
    p.CheckItem();
    EXPECT_EQ(p.state, PumperServer::State::PRODUCER);
    EXPECT_EQ(p.producer.get(), rig.pumps[1]);
    EXPECT_EQ(p.target.get(), rig.pumps[1]->inputPos.get());

    // No pump has room: back to the box area.
    rig.pumps[1]->inputCapacity = 0;
    p.CheckItem();
    EXPECT_EQ(p.state, PumperServer::State::COLLECTDEFRING);
    EXPECT_FALSE(p.target);

    // Only a pump of another kind has room: the random choice takes it.
    rig.pumps[0]->inputCapacity = 4;
    p.CheckItem();
    EXPECT_EQ(p.state, PumperServer::State::PRODUCER);
    EXPECT_EQ(p.producer.get(), rig.pumps[0]);
}

// A pumper whose agent takes no destination (off the navigation mesh) never arrives anywhere: it
// must not be served by the box area or unload at a pump from where it stands.
TEST(PumperServer, APumperThatCannotWalkTakesNothingFromAfar) {
    Rig rig(twoPumps({Types::SINGLERING, 0, 0}, {Types::MULTIPLERING, 0, 0}));
    rig.buyPumper->Result();
    PumperServer& p = *rig.gm->pumperServer.back();
    p.object().get<eng::NavAgent>()->setEnabled(false);
    rig.seconds(10);
    EXPECT_TRUE(p.inventory->items.empty());
    EXPECT_EQ(p.state, PumperServer::State::COLLECTDEFRING);
    EXPECT_FALSE(p.anim->getBool("isRunning"));

    p.agent->setEnabled(true);
    ASSERT_TRUE(rig.runUntil([&] { return p.inventory->items.size() == 1; }, 30));
}

}  // namespace
