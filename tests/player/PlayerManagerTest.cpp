/*
 * Checks the manager's part in carrying: how capacity is added up, when there is room, when the
 * pile is laid out again, and what boosts, skates and trigger zones do to the player. Stored
 * records are set before the spawn because they are read as the player starts, and scene objects
 * are wired in the configure callback, which runs before anything wakes. Values refreshed by zone
 * callbacks or the frame update are read only after a few frames have run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Animator.h"
#include "engine/Tween.h"
#include "frame/Keys.h"
#include "tests/player/PlayerRig.h"

namespace {

using fp::Types;
using fptest::PlayerRig;

// The record holds the level, an underscore and the capacity. "2_6" gives 6 + 2 = 8, and "1_4"
// with a task bonus of 3 gives 4 + 2 + 3 = 9. Without a usable capacity part 3 is taken, hence 3 +
// 2 = 5; "3" still yields its level, while "junk" falls back to level 0.
TEST(PlayerManager, CarryCapacityIsTheUpgradeCapacityPlusTwoPlusEveryBonus) {
    struct Case {
        const char* record;  // nullptr: never stored
        int taskBonus;
        int level, maxItem;
    };
    for (Case c : {Case{nullptr, 0, 0, 5}, Case{"2_6", 0, 2, 8}, Case{"1_4", 3, 1, 9}, Case{"junk", 0, 0, 5},
                   Case{"3", 0, 3, 5}}) {
        PlayerRig rig;
        if (c.record) rig.prefs().setString(fp::keys::Player.name, c.record);
        rig.prefs().setInt(fp::keys::CarryBonusFromTask.name, c.taskBonus);
        rig.spawnPlayer();
        EXPECT_EQ(rig.pm->level, c.level) << (c.record ? c.record : "(none)");
        EXPECT_EQ(rig.inv->maxItem, c.maxItem) << (c.record ? c.record : "(none)");
    }
    PlayerRig rig;
    rig.spawnPlayer();
    // These bonuses change after the start, so the sum has to be asked for again: 3 + 2 + 1 + 2 =
    // 8.
    rig.pm->bonusItemCount = 1;
    rig.pm->bonusItemCountFromBox = 2;
    rig.pm->UpdateMaxItemAmount();
    EXPECT_EQ(rig.inv->maxItem, 8);
}

// Room means fewer items than capacity plus stackable money. With 5 and 3 the limit is 8, so five
// boxes still leave room and the three notes use it up.
TEST(PlayerManager, RoomEndsAtTheCapacityPlusTheStackableMoney) {
    PlayerRig rig;
    rig.prefs().setInt(fp::keys::PlayerMoney.name, 3);
    rig.spawnPlayer(eng::Vec3(0), [](fp::PlayerInventory&, fp::PlayerManager& pm) { pm.isMoneyStackable = true; });
    rig.zone("Untagged", eng::Vec3(0, 1, 0), eng::Vec3(2));  // any stay callback recomputes stackableCoin
    for (int i = 0; i < 5; ++i) rig.carry(Types::BOX);
    rig.run(0.04f);
    EXPECT_EQ(rig.pm->stackableCoin, 3);
    EXPECT_TRUE(rig.pm->HasRoom());
    for (int i = 0; i < 3; ++i) rig.carry(Types::Money, 0.1f);
    EXPECT_FALSE(rig.pm->HasRoom()) << "5 + 3 items carried";

    rig.pm->isMoneyStackable = false;
    // Keeps the first four entries, all boxes, and drops the other box and the notes. With the
    // money share back at 0 the limit is 5, so one more box fills the stack.
    rig.inv->items.resize(4);
    // stackableCoin is refreshed by the zone's stay callback, so clearing the flag has no effect
    // until frames run.
    rig.run(0.04f);
    EXPECT_EQ(rig.pm->stackableCoin, 0);
    EXPECT_TRUE(rig.pm->HasRoom());
    rig.carry(Types::BOX);
    EXPECT_FALSE(rig.pm->HasRoom()) << "a sixth item does not fit";
}

// Nothing here calls SortItems. The update sees the count differ from oldCount, lays the pile out
// and remembers the new count, so a stray position is corrected only when an item comes or goes.
TEST(PlayerManager, ReLaysTheStackWhenTheCarriedCountChanges) {
    PlayerRig rig;
    rig.spawnPlayer();
    auto& box = rig.carry(Types::BOX, 0.5f);
    box.object().setLocalPosition(eng::Vec3(3, 3, 3));  // where a hand-over left it
    rig.run(0.2f);
    EXPECT_NEAR(box.object().localPosition().x, 0, 1e-4f);
    EXPECT_NEAR(box.object().localPosition().y, 0.5f, 1e-4f);
    EXPECT_EQ(rig.pm->oldCount, 1);
}

// Each kind of boost is counted, not switched: two starts and one stop leave one running, and the
// effect goes off only when the count returns to zero. Every start therefore needs exactly one
// matching stop.
TEST(PlayerManager, BoostEffectsStayWhileAnyBoostOfTheirKindRuns) {
    PlayerRig rig;
    eng::Object *speed = nullptr, *money = nullptr, *left = nullptr, *right = nullptr, *held = nullptr;
    eng::Animator* anim = nullptr;
    rig.spawnPlayer(eng::Vec3(0), [&](fp::PlayerInventory&, fp::PlayerManager& pm) {
        speed = &rig.world().create("SpeedFx", nullptr, false);
        money = &rig.world().create("MoneyFx", nullptr, false);
        left = &rig.world().create("DumbbellL", nullptr, false);
        right = &rig.world().create("DumbbellR", nullptr, false);
        held = &rig.world().create("Phone");
        pm.speedFx = speed;
        pm.moneyFx = money;
        pm.dumbleLeft = left;
        pm.dumbleRight = right;
        // Dumbbells and a held item need the same hand, so the phone must hide while a capacity
        // boost runs and come back afterwards.
        pm.holdItemInRightHand = true;
        pm.rightItem = held;
        anim = &pm.object().add<eng::Animator>();
    });
    rig.pm->ChangeSpeedFxVisibilty(true);
    rig.pm->ChangeSpeedFxVisibilty(true);
    rig.pm->ChangeSpeedFxVisibilty(false);
    EXPECT_TRUE(speed->activeSelf()) << "one speed boost still runs";
    rig.pm->ChangeSpeedFxVisibilty(false);
    EXPECT_FALSE(speed->activeSelf());

    rig.pm->ChangeMoneyFxVisibilty(true);
    EXPECT_TRUE(money->activeSelf());
    rig.pm->ChangeMoneyFxVisibilty(false);
    EXPECT_FALSE(money->activeSelf());

    rig.pm->ChangeCapacityFx(true);
    rig.pm->ChangeCapacityFx(true);
    EXPECT_TRUE(left->activeSelf() && right->activeSelf());
    EXPECT_FALSE(held->activeSelf());
    // The carrying pose lives on animator layer 1; its weight goes to 1 with the first capacity
    // boost and to 0 with the last.
    EXPECT_FLOAT_EQ(anim->getLayerWeight(1), 1);
    rig.pm->ChangeCapacityFx(false);
    EXPECT_TRUE(left->activeSelf());
    rig.pm->ChangeCapacityFx(false);
    EXPECT_FALSE(left->activeSelf() || right->activeSelf());
    EXPECT_TRUE(held->activeSelf());
    EXPECT_FLOAT_EQ(anim->getLayerWeight(1), 0);
}

TEST(PlayerManager, AStoredSkateIsWornAtStart) {
    PlayerRig rig;
    rig.prefs().setInt(fp::keys::PlayerSkate.name, 1);
    eng::Object* skate = nullptr;
    eng::Animator* anim = nullptr;
    rig.spawnPlayer(eng::Vec3(0), [&](fp::PlayerInventory&, fp::PlayerManager& pm) {
        skate = &rig.world().create("Skate", nullptr, false);
        pm.mySkate1 = skate;
        anim = &pm.object().add<eng::Animator>();
    });
    EXPECT_TRUE(rig.pm->hasSkate);
    EXPECT_TRUE(skate->activeSelf());
    EXPECT_TRUE(anim->getBool("hasRollerBlade"));
    EXPECT_FLOAT_EQ(rig.move->speed, 8);
    // The rig has no separate body, so the first child is the pile holder, which was placed at y
    // 1. Reading 0.272 shows that the height is set outright and not added to the old one.
    EXPECT_NEAR(rig.player->child(0)->localPosition().y, 0.272f, 1e-5f) << "the body rides on the skate";
}

TEST(PlayerManager, StandingStillInAPayInZoneReadsSpeedZero) {
    PlayerRig rig;
    rig.spawnPlayer();
    // The zone reaches 3 units to each side, enough for the short walk to end inside it, so both
    // speeds are read while the player is in the zone.
    rig.zone("Purchase", eng::Vec3(0, 1, 0), eng::Vec3(6, 2, 6));
    rig.input().setJoystick(eng::Vec2(1, 0));
    rig.run(0.1f);
    EXPECT_FLOAT_EQ(rig.pm->currentSpeed, 1);
    EXPECT_FALSE(rig.pm->IsStandingStill());
    rig.input().release();
    rig.run(0.1f);
    EXPECT_FLOAT_EQ(rig.pm->currentSpeed, 0);
    EXPECT_TRUE(rig.pm->IsStandingStill());
}

// Which holder shows depends on the direction of travel through the zone, and hiding is done by
// scale: the shown one gets 0.83 and the other 0, while both stay active.
TEST(PlayerManager, LeavingAnAreaChangerShowsTheStackOnTheHolderFacingTheSideWalkedInto) {
    PlayerRig rig;
    rig.spawnPlayer();
    rig.zone("AreaChanger", eng::Vec3(0, 1, 3), eng::Vec3(8, 2, 1));
    // The pause after letting go gives the exit callback and the scale change time to finish
    // before the checks.
    auto walk = [&](float z) {
        rig.input().setJoystick(eng::Vec2(0, z));
        rig.run(1.2f);
        rig.input().release();
        rig.run(0.3f);
    };
    walk(1);  // through the zone toward +z
    // The zone covers z 2.5 to 3.5. A player still inside would not have triggered the exit, so
    // the walk must end clear of it before the holders are compared.
    ASSERT_GT(rig.player->position().z, 4);
    EXPECT_NEAR(rig.holder->localScale().x, 0.83f, 1e-4f);
    EXPECT_NEAR(rig.holder2->localScale().x, 0, 1e-4f);
    walk(-1);  // and back
    ASSERT_LT(rig.player->position().z, 2);
    EXPECT_NEAR(rig.holder->localScale().y, 0, 1e-4f);
    EXPECT_NEAR(rig.holder2->localScale().z, 0.83f, 1e-4f);
}

}  // namespace
