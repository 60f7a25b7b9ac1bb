/*
 * Runs the player through real trigger zones to check the hand-over of items and money between
 * zone, pool, pile and wallet. The joystick is the only control: the player walks in, the zone's
 * callbacks work over the following frames, and the test reads the inventory. Pools and stored
 * values must be ready before the player spawns, and each zone lies clear of the starting point so
 * that nothing happens before the walk.
 */
#include <gtest/gtest.h>

#include "customers/CashRegister.h"
#include "economy/MoneyMover.h"
#include "engine/Object.h"
#include "engine/SphereCollider.h"
#include "frame/Keys.h"
#include "frame/ObjectPool.h"
#include "production/BoxzoneManager.h"
#include "production/Trash.h"
#include "tests/player/PlayerRig.h"

namespace {

using fp::ObjectPool;
using fp::Types;
using fptest::PlayerRig;

// The player beside a box area (a box every 0.1 s) and a trash can, with a pool of boxes.
struct ZoneRig : PlayerRig {
    fp::BoxzoneManager* boxArea = nullptr;
    eng::Object* trashZone = nullptr;

    ZoneRig() {
        prefs().setString(fp::keys::BoxesArea.name, "0_10");
        // The template stays inactive, so it is only a source for pooled copies and not a box
        // lying in the level.
        eng::Object& box = world().create("BoxTemplate", nullptr, false);
        auto& type = box.add<fp::ObjectType>();
        type.type = Types::BOX;
        type.objectHeight = 0.4f;
        // The pool is created inactive and switched on once its lists are filled, because it reads
        // them when it wakes.
        eng::Object& p = world().create("ObjectPool", nullptr, false);
        auto& pool = p.add<ObjectPool>();
        // Both lists are indexed by the pool's kind constants, so they must reach kBox; the other
        // entries stay null with an amount of 0.
        pool.objects.resize(ObjectPool::kBox + 1);
        pool.amountPool.assign(ObjectPool::kBox + 1, 0);
        pool.objects[ObjectPool::kBox] = &box;
        // Eight is more than the five the player can carry, so a hand-over that stops at five was
        // stopped by capacity and not by an empty pool.
        pool.amountPool[ObjectPool::kBox] = 8;
        p.setActive(true);

        // The area covers z 4.5 to 7.5 and the trash can -7.5 to -4.5, so a player at 0 touches
        // neither.
        eng::Object& area = zone("BoxArea", eng::Vec3(0, 1, 6), eng::Vec3(3, 2, 3));
        boxArea = &area.add<fp::BoxzoneManager>();
        trashZone = &zone("Trash", eng::Vec3(0, 1, -6), eng::Vec3(3, 2, 3));
        trashZone->add<fp::Trash>();
        spawnPlayer();
    }

    // Holds the joystick toward `z` until the player is past it (world units along z), then lets go.
    void walkTo(float z) {
        const float dir = z > player->position().z ? 1.0f : -1.0f;
        input().setJoystick(eng::Vec2(0, dir));
        // Multiplying by dir lets one test serve both directions: from 6 to -5 it starts at (6 +
        // 5) * -1 = -11 and ends once it is no longer negative. The cap of 500 frames, 10 seconds,
        // ends the loop if the player is blocked.
        for (int i = 0; i < 500 && (player->position().z - z) * dir < 0; ++i) run(kStep);
        input().release();
    }
};

TEST(PlayerZones, TheBoxAreaHandsOverFiveBoxesAndNoSixth) {
    ZoneRig rig;
    rig.walkTo(6);
    EXPECT_TRUE(rig.boxArea->playerInside);
    // Three seconds would be enough for about thirty boxes at this rate, so the count has settled
    // at the limit.
    rig.run(3.0f);
    EXPECT_EQ(rig.inv->items.size(), 5u) << "the sixth box is not handed over";
    for (auto& item : rig.inv->items) {
        EXPECT_EQ(item->type, Types::BOX);
        EXPECT_EQ(item->object().parent(), rig.holder);
    }
    rig.walkTo(0);
    EXPECT_FALSE(rig.boxArea->playerInside) << "leaving closes the loading indicator";
}

TEST(PlayerZones, TheTrashTakesTheStackOnlyWhileThePlayerStandsStill) {
    ZoneRig rig;
    rig.walkTo(6);
    rig.run(1.0f);
    ASSERT_EQ(rig.inv->items.size(), 5u);
    // Walking (slowly) in the can's zone keeps everything.
    rig.walkTo(-5);
    // A slight push counts as moving, yet is slow enough to keep the player in the zone for the
    // whole second.
    rig.input().setJoystick(eng::Vec2(0, -0.05f));
    rig.run(1.0f);
    // Both limits are the edges of the zone. Without them the full stack could simply mean that
    // the player had walked out.
    ASSERT_LT(rig.player->position().z, -4.5f);
    ASSERT_GT(rig.player->position().z, -7.5f);
    EXPECT_EQ(rig.inv->items.size(), 5u) << "nothing is thrown while moving";
    rig.input().release();
    rig.run(3.0f);
    EXPECT_TRUE(rig.inv->items.empty()) << "standing still empties the stack";
}

// The register's pile (restored from "RegisterMoney") flies to the player standing in its zone; each
// passive note is credited when it reaches the player.
TEST(PlayerZones, TheRegisterPileFliesIntoTheWallet) {
    PlayerRig rig;
    rig.prefs().setInt(fp::keys::RegisterMoney.name, 6);
    eng::Object& note = rig.world().create("FlyingNote", nullptr, false);
    auto& sphere = note.add<eng::SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 0.3f;
    note.add<fp::ObjectType>().type = Types::Money;
    auto& mover = note.add<fp::MoneyMover>();
    // A passive note pays on contact, so it needs the trigger sphere above to notice the player;
    // leaving the pile alone credits nothing.
    mover.pasiveMoney = true;
    mover.speed = 10;
    eng::Object& p = rig.world().create("ObjectPool", nullptr, false);
    auto& pool = p.add<ObjectPool>();
    pool.moneys = {&note};
    pool.amountPoolForMoney = {8};
    p.setActive(true);

    eng::Object& registerZone = rig.zone("CashRegister", eng::Vec3(0, 1, 5), eng::Vec3(3, 2, 3));
    eng::Object& counter = rig.world().create("Counter");
    // The pile starts 3 units to the side of the player's path, so the notes have to fly and
    // cannot be credited where they appear.
    counter.setPosition(eng::Vec3(3, 1, 5));
    auto& reg = registerZone.add<fp::CashRegister>();
    reg.moneySpawnPos = &counter;
    rig.spawnPlayer();
    rig.run(0.1f);
    // The pile must be back from its stored value before the walk; otherwise the zeros checked at
    // the end would prove nothing.
    ASSERT_EQ(reg.PileValue(), 6);

    rig.input().setJoystick(eng::Vec2(0, 1));
    for (int i = 0; i < 200 && rig.player->position().z < 5; ++i) rig.run(PlayerRig::kStep);
    rig.input().release();
    rig.run(3.0f);
    // The amount is moved, not copied: the wallet gains 6 while the register drops to 0, both in
    // memory and in the preferences.
    EXPECT_EQ(rig.inv->coin, 6);
    EXPECT_EQ(rig.prefs().getInt(fp::keys::PlayerMoney.name, -1), 6);
    EXPECT_EQ(rig.prefs().getInt(fp::keys::RegisterMoney.name, -1), 0);
    EXPECT_EQ(reg.PileValue(), 0);
}

}  // namespace
