/*
 * Drives the trigger area beside the register by moving tagged bodies in and out of it. Entering
 * and leaving show up in the register's `isPlayerNearby`, which together with `hasCashier` decides
 * whether the head of the queue can pay.
 */
#include <gtest/gtest.h>

#include "CustomerRig.h"
#include "customers/CashierColliderArea.h"
#include "engine/BoxCollider.h"
#include "engine/Rigidbody.h"

namespace {

using fptest::CustomerRig;

TEST(CashierColliderArea, ThePlayerSteppingInLetsTheHeadOfTheQueuePayAndSteppingOutStopsIt) {
    CustomerRig rig;
    eng::Object& area = rig.world().create("CashierArea");
    area.setPosition(rig.reg->object().position() + eng::Vec3(0, 0, 3));
    auto& box = area.add<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = eng::Vec3(2, 2, 2);
    area.add<fp::CashierColliderArea>().mainCash = rig.reg;

    eng::Object& p = rig.world().create("Player");
    p.tag = "Player";
    p.setPosition(eng::Vec3(25, 0, 25));
    p.add<eng::BoxCollider>().size = eng::Vec3(0.5f);
    p.add<eng::Rigidbody>().isKinematic = true;
    eng::Object& other = rig.world().create("Walker");
    other.tag = "Consumer";
    other.setPosition(eng::Vec3(25, 0, 25));
    other.add<eng::BoxCollider>().size = eng::Vec3(0.5f);
    other.add<eng::Rigidbody>().isKinematic = true;

    fp::Consumer& c = rig.customer(rig.reg->queueLoc->position(), 0.75f);
    c.mission->state = fp::Mission::State::GOINGTOREGISTER;
    // The customer is put straight into the queue in the state of one heading for the register, so
    // the test needs no walk or slide ride first.
    rig.reg->consumerList.emplace_back(&c);

    other.setPosition(area.position());
    // The walker gets a full second, ten times what the player needs below, so a late reaction
    // would show.
    rig.run(1);
    EXPECT_FALSE(rig.reg->isPlayerNearby) << "only the player counts";
    EXPECT_FALSE(c.isPaid);

    p.setPosition(area.position());
    rig.run(0.1f);
    EXPECT_TRUE(rig.reg->isPlayerNearby);
    EXPECT_TRUE(rig.reg->CanTakeMoney());
    ASSERT_TRUE(rig.runUntil([&] { return c.isPaid; }, 1)) << "the head pays as soon as the player is near";

    p.setPosition(eng::Vec3(25, 0, 25));
    rig.run(0.1f);
    EXPECT_FALSE(rig.reg->isPlayerNearby);
    // The player has left by now, so the cashier alone must be enough.
    rig.reg->hasCashier = true;
    EXPECT_TRUE(rig.reg->CanTakeMoney()) << "a cashier takes money without the player";
}

}  // namespace
