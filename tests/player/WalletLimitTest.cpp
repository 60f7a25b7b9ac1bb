// The wallet stops at the largest int instead of wrapping into a debt.
#include <climits>

#include <gtest/gtest.h>

#include "customers/CashRegister.h"
#include "economy/MoneyMover.h"
#include "engine/Object.h"
#include "engine/SphereCollider.h"
#include "frame/Keys.h"
#include "frame/ObjectPool.h"
#include "tests/player/PlayerRig.h"

namespace {

using fptest::PlayerRig;

// A wallet near the top collects the register's pile: the money reads as the largest int, shown and stored.
TEST(Wallet, CollectingPastTheLargestIntStopsThere) {
    PlayerRig rig;
    // Stored before the player and the register exist, so both start from these amounts. The
    // wallet is 2 below the limit and the pile is 6, so a plain sum would overshoot by 4.
    rig.prefs().setInt(fp::keys::PlayerMoney.name, INT_MAX - 2);
    rig.prefs().setInt(fp::keys::RegisterMoney.name, 6);
    eng::Object& note = rig.world().create("FlyingNote", nullptr, false);
    auto& sphere = note.add<eng::SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 0.3f;
    note.add<fp::ObjectType>().type = fp::Types::Money;
    auto& mover = note.add<fp::MoneyMover>();
    mover.pasiveMoney = true;
    mover.speed = 10;
    eng::Object& p = rig.world().create("ObjectPool", nullptr, false);
    auto& pool = p.add<fp::ObjectPool>();
    pool.moneys = {&note};
    pool.amountPoolForMoney = {8};
    // The pool was created inactive and is switched on here, once its template and count are set,
    // so it wakes with both in place.
    p.setActive(true);

    eng::Object& registerZone = rig.zone("CashRegister", eng::Vec3(0, 1, 5), eng::Vec3(3, 2, 3));
    eng::Object& counter = rig.world().create("Counter");
    counter.setPosition(eng::Vec3(3, 1, 5));
    auto& reg = registerZone.add<fp::CashRegister>();
    reg.moneySpawnPos = &counter;
    rig.spawnPlayer();
    rig.run(0.1f);
    ASSERT_EQ(rig.inv->coin, INT_MAX - 2);

    rig.input().setJoystick(eng::Vec2(0, 1));
    // The cap of 200 steps ends the loop if the player never reaches z = 5, where the register
    // zone was placed.
    for (int i = 0; i < 200 && rig.player->position().z < 5; ++i) rig.run(PlayerRig::kStep);
    rig.input().release();
    rig.run(3.0f);
    // The pile is checked first because the wallet is full after 2 of the 6: its value alone would
    // not show that the rest was taken.
    ASSERT_EQ(reg.PileValue(), 0) << "the whole pile was collected";
    EXPECT_EQ(rig.inv->coin, INT_MAX);
    EXPECT_EQ(rig.prefs().getInt(fp::keys::PlayerMoney.name, -1), INT_MAX);
}

}  // namespace
