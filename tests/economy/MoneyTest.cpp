/*
 * Plays money piles and notes in a small built level and checks what reaches the wallet, the
 * ground and the stored preferences. MoneyRig prepares the pool and the player; a test then adds
 * piles or single notes, advances time with run() and compares the active notes with
 * activeMoneyCount and the coin total. The player's position decides whether notes can be
 * collected: 1.5 units from a pile is within reach, 50 is not. StartMoneyLevel uses another rig
 * because its tests destroy the scene and build it again over the same preferences.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "economy/Money.h"
#include "economy/MoneyMover.h"
#include "engine/Haptics.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "frame/Keys.h"
#include "frame/ObjectPool.h"
#include "tests/economy/UpgradeParts.h"
#include "tests/player/PlayerRig.h"

namespace {

using fp::Money;
using fp::MoneyMover;
using fp::ObjectPool;
using fp::Types;
using fptest::PlayerRig;

// A level with a player and a pool holding physical notes (index 3) and VIP notes (index 12), made
// as the note templates of the scenes are: a body, a small solid box, a pick-up sphere trigger.
struct MoneyRig : PlayerRig {
    ObjectPool* pool = nullptr;

    // Returns the object inactive, so it can serve as a pool template or be instantiated first. A
    // passive note has no body and no solid box, and its trigger has a radius of 0.3 instead of 3,
    // since the tests send it to the player with SetTarget.
    eng::Object& noteTemplate(const std::string& name, bool passive, bool vip, int value) {
        eng::Object& t = world().create(name, nullptr, false);
        if (!passive) {
            t.add<eng::Rigidbody>();
            t.add<eng::BoxCollider>().size = eng::Vec3(0.3f, 0.1f, 0.3f);
        }
        auto& sphere = t.add<eng::SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = passive ? 0.3f : 3.0f;
        auto& type = t.add<fp::ObjectType>();
        type.type = Types::Money;
        type.objectHeight = 0.1f;
        auto& m = t.add<MoneyMover>();
        m.pasiveMoney = passive;
        m.vipMoney = vip;
        m.moneyValue = value;
        m.speed = 12;
        return t;
    }

    explicit MoneyRig(eng::Vec3 playerAt = eng::Vec3(1.5f, 0, 0), bool stackable = false, int maxVisible = 150) {
        eng::Object& p = world().create("ObjectPool", nullptr, false);
        pool = &p.add<ObjectPool>();
        // The pool is addressed by fixed index, so 13 entries are needed to reach index 12. The
        // slots not filled below stay null with an amount of 0.
        pool->objects.resize(13);
        pool->amountPool.assign(13, 0);
        pool->objects[ObjectPool::kMoney] = &noteTemplate("Note", false, false, 1);
        pool->amountPool[ObjectPool::kMoney] = 8;
        pool->objects[ObjectPool::kVipMoney] = &noteTemplate("VipNote", false, true, 20);
        pool->amountPool[ObjectPool::kVipMoney] = 4;
        pool->maxVisibleMoney = maxVisible;
        // Activated only once the templates, amounts and cap are in place; the player comes last,
        // into a level whose pool is ready.
        p.setActive(true);
        spawnPlayer(playerAt, [&](fp::PlayerInventory&, fp::PlayerManager& pm) { pm.isMoneyStackable = stackable; });
    }

    // The fields are filled while the object is inactive, so the pile finds them set when it
    // wakes. With `manual` set, the tests call SpawnManuel or SpawnVipMoney themselves.
    Money& pile(int money, eng::Vec3 at = eng::Vec3(0), bool manual = false, bool start = false) {
        eng::Object& o = world().create("MoneyPile", nullptr, false);
        o.setPosition(at);
        auto& m = o.add<Money>();
        m.money = money;
        m.manuelspawn = manual;
        m.isStartMoney = start;
        o.setActive(true);
        return m;
    }

    std::vector<MoneyMover*> shownNotes(int index = ObjectPool::kMoney) {
        std::vector<MoneyMover*> out;
        // Reads the pool's own list, so notes of different piles come back together in pool order.
        // Empty slots and hidden notes are skipped.
        for (auto& r : pool->lists[static_cast<std::size_t>(index)])
            if (r && r->activeSelf()) out.push_back(r->get<MoneyMover>());
        return out;
    }
};

TEST(Money, PileNotesFlyToThePlayerAndFillTheWallet) {
    MoneyRig rig;
    rig.pile(5);
    rig.run(0.3f);
    EXPECT_GT(rig.pool->activeMoneyCount, 0) << "notes are out";
    // Three more seconds leave time for the remaining notes to come out and arrive before the
    // totals are compared.
    rig.run(3.0f);
    EXPECT_EQ(rig.inv->coin, 5);
    EXPECT_EQ(rig.prefs().getInt(fp::keys::PlayerMoney.name, -1), 5);
    EXPECT_EQ(rig.engine->haptics().pulses(), 5);
    EXPECT_TRUE(rig.shownNotes().empty()) << "collected notes vanish when money is not stackable";
    EXPECT_EQ(rig.pool->activeMoneyCount, 0);
    EXPECT_TRUE(rig.inv->items.empty());
}

TEST(Money, CollectedNotesJoinTheVisibleStackWhenMoneyIsStackable) {
    MoneyRig rig(eng::Vec3(1.5f, 0, 0), /*stackable=*/true);
    rig.pile(5);
    rig.run(3.3f);
    EXPECT_EQ(rig.inv->coin, 5);
    EXPECT_EQ(rig.pm->currentStackedMoney, 5);
    ASSERT_EQ(rig.inv->items.size(), 5u);
    // A stacked note stays active but changes its role: it hangs under the holder, moves to the
    // stack layer, and its body is kinematic so that gravity and contacts no longer move it.
    for (auto& item : rig.inv->items) {
        EXPECT_EQ(item->type, Types::Money);
        EXPECT_EQ(item->object().parent(), rig.holder);
        EXPECT_EQ(item->object().layer, MoneyMover::kStackLayer);
        EXPECT_TRUE(item->object().get<eng::Rigidbody>()->isKinematic);
    }
}

TEST(MoneyMover, APassiveNoteCreditsItsValueTimesBothMoneyFactorsOnArrival) {
    struct Case {
        bool vip;
        int value;
        int wallet;
        int valueAfter;
    };
    // Both factors are 2, so a note pays four times its value: 1 gives 4, 3 gives 12 and the VIP
    // note's 5 gives 20. Afterwards an ordinary note is worth 1 again, while a VIP note keeps its
    // 5.
    for (Case c : {Case{false, 1, 4, 1}, Case{false, 3, 12, 1}, Case{true, 5, 20, 5}}) {
        MoneyRig rig;
        rig.pm->moneyMultiple = 2;
        rig.pm->moneyMultiplierFromReward = 2;
        eng::Object& t = rig.noteTemplate("Flying", true, c.vip, c.value);
        eng::Object& note = rig.world().instantiate(t);
        note.setPosition(eng::Vec3(8, 1, 0));
        note.setActive(true);
        auto* m = note.get<MoneyMover>();
        // No pile is involved here, so the test names the target itself.
        m->SetTarget(rig.player);
        rig.run(1.5f);
        EXPECT_EQ(rig.inv->coin, c.wallet) << "value " << c.value;
        EXPECT_FALSE(note.activeSelf());
        EXPECT_EQ(m->moneyValue, c.valueAfter) << (c.vip ? "a VIP note keeps its value" : "reset to 1");
    }
}

TEST(MoneyMover, AboveTheVisibleStackLimitACollectedNoteOnlyCounts) {
    for (int stacked : {1000, 1001}) {
        MoneyRig rig(eng::Vec3(0), /*stackable=*/true);
        rig.pm->currentStackedMoney = stacked;
        eng::Object& note = rig.world().instantiate(rig.noteTemplate("Flying", true, false, 1));
        note.setPosition(eng::Vec3(4, 1, 0));
        note.setActive(true);
        note.get<MoneyMover>()->SetTarget(rig.player);
        rig.run(1.0f);
        EXPECT_EQ(rig.inv->coin, 1);
        // The limit is inclusive: at a count equal to maxStackableMoney one more note still joins
        // the stack, and only a higher count turns it away. The wallet gains 1 in both cases.
        const bool stacks = stacked <= rig.pm->maxStackableMoney;
        EXPECT_EQ(rig.inv->items.size(), stacks ? 1u : 0u) << stacked << " notes already stacked";
        EXPECT_EQ(note.activeSelf(), stacks);
    }
}

TEST(Money, SpawnByHandSplitsTheAmountAndLocksTheFullNotesForOneSecond) {
    // At 50 units the player collects nothing, so the notes keep their values and locks while they
    // are inspected.
    MoneyRig rig(eng::Vec3(50, 0, 0));
    Money& pile = rig.pile(0, eng::Vec3(0), /*manual=*/true);
    rig.run(0.1f);
    // 23 in steps of 5 gives four full notes and a rest note: 4 x 5 + 3 = 23.
    pile.SpawnManuel(23, 5);
    ASSERT_EQ(pile.moneys.size(), 5u);
    std::vector<int> values;
    for (auto& o : pile.moneys) values.push_back(o->get<MoneyMover>()->moneyValue);
    EXPECT_EQ(values, (std::vector<int>{5, 5, 5, 5, 3}));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(pile.moneys[i]->get<MoneyMover>()->canPickup);
    EXPECT_TRUE(pile.moneys[4]->get<MoneyMover>()->canPickup) << "the rest is not locked";
    EXPECT_FALSE(pile.object().activeSelf());
    EXPECT_EQ(rig.pool->activeMoneyCount, 5) << "every shown note counts";
    rig.run(1.1f);
    for (auto& o : pile.moneys) EXPECT_TRUE(o->get<MoneyMover>()->canPickup);
}

TEST(Money, AboveTheVisibleCapTheOldestNotesAreReusedWorthOneMore) {
    MoneyRig rig(eng::Vec3(50, 0, 0), false, /*maxVisible=*/4);
    rig.pile(4);
    rig.run(0.6f);
    ASSERT_EQ(rig.shownNotes().size(), 4u);
    // The first pile already fills the cap of 4, so these 3 are added to notes on the ground: 2 +
    // 2 + 2 + 1, for example, makes the expected 7.
    rig.pile(3);
    rig.run(0.6f);
    auto shown = rig.shownNotes();
    ASSERT_EQ(shown.size(), 4u) << "no fresh note above the cap";
    const int total = std::accumulate(shown.begin(), shown.end(), 0,
                                      [](int s, MoneyMover* m) { return s + m->moneyValue; });
    EXPECT_EQ(total, 7) << "the money on the ground is all that was spawned";
    EXPECT_EQ(rig.pool->activeMoneyCount, 4);
}

TEST(Money, VipPileGivesOneNotePerTwentyRoundedUp) {
    MoneyRig rig(eng::Vec3(50, 0, 0));
    Money& pile = rig.pile(45, eng::Vec3(0), /*manual=*/true);
    rig.run(0.1f);
    // 45 / 20 is 2.25, rounded up to 3 notes. Each is worth a full 20, so a pile of 45 puts 60 on
    // the ground.
    pile.SpawnVipMoney();
    auto shown = rig.shownNotes(ObjectPool::kVipMoney);
    ASSERT_EQ(shown.size(), 3u);
    for (auto* m : shown) EXPECT_EQ(m->moneyValue, 20);
    EXPECT_FALSE(pile.object().activeSelf());
}

TEST(Money, StartMoneyComesAllAtOnceUnlessTheTutorialsSetWillMoneySpawn) {
    for (int willMoneySpawn : {0, 1}) {
        MoneyRig rig(eng::Vec3(50, 0, 0));
        // Stored before the pile is activated, because the checks follow after a single step and
        // leave no time for a later change.
        rig.prefs().setInt(fp::keys::WillMoneySpawn.name, willMoneySpawn);
        Money& pile = rig.pile(6, eng::Vec3(0), false, /*start=*/true);
        rig.run(PlayerRig::kStep);
        EXPECT_EQ(rig.shownNotes().size(), willMoneySpawn == 0 ? 6u : 0u) << "willMoneySpawn " << willMoneySpawn;
        EXPECT_EQ(pile.object().activeSelf(), willMoneySpawn != 0);
        // Binding only for 0: with 1 the pile stays and nothing is asserted about isStartMoney.
        EXPECT_FALSE(pile.isStartMoney && willMoneySpawn == 0) << "hiding the pile clears isStartMoney";
    }
}

TEST(Money, NotesSpawnedByHandOrForAVipCountWhileShownAndLeaveTheCountWhenCollected) {
    MoneyRig rig(eng::Vec3(1.5f, 0, 0), false, /*maxVisible=*/6);
    Money& box = rig.pile(0, eng::Vec3(0), /*manual=*/true);
    Money& vip = rig.pile(45, eng::Vec3(0, 0, 1), /*manual=*/true);
    rig.run(0.1f);
    box.SpawnManuel(6, 1);
    EXPECT_EQ(rig.pool->activeMoneyCount, 6);
    // Three VIP notes bring the count to 9, past the cap of 6: notes spawned this way are counted
    // but not held back by it.
    vip.SpawnVipMoney();
    EXPECT_EQ(rig.pool->activeMoneyCount, 9);
    auto onGround = [&] {
        return static_cast<int>(rig.shownNotes().size() + rig.shownNotes(ObjectPool::kVipMoney).size());
    };
    rig.run(6.0f);
    // The box gave only 6 in total, so 60 coins can be reached only if all three VIP notes were
    // collected.
    EXPECT_GE(rig.inv->coin, 3 * 20) << "collected";
    EXPECT_EQ(rig.pool->activeMoneyCount, onGround())
        << "the count is the notes still on the ground, never below zero";

    // The cap holds afterwards: with the notes left on the ground, a pile of 10 brings the shown
    // notes up to 6, together worth what lay there and the 10.
    auto value = [](const std::vector<MoneyMover*>& notes) {
        return std::accumulate(notes.begin(), notes.end(), 0, [](int s, MoneyMover* m) { return s + m->moneyValue; });
    };
    const int before = value(rig.shownNotes());
    ASSERT_LE(rig.shownNotes().size(), 6u);
    // Takes the player away from both the old notes and the new pile at x = 40, so nothing is
    // collected while that pile pays out.
    rig.player->setPosition(eng::Vec3(80, 0, 0));
    rig.pile(10, eng::Vec3(40, 0, 0));
    rig.run(1.5f);
    // Free places under the cap get new notes and the rest is added to notes already shown. With
    // nothing left on the ground, that is 6 new notes and 4 more units spread on them, worth 10.
    EXPECT_EQ(rig.shownNotes().size(), 6u);
    EXPECT_EQ(value(rig.shownNotes()), before + 10);
}

// The level's start money, in a scene that can be loaded again: two piles of 3, `firstZ` and
// `secondZ` units ahead of the player (a pile within a few units is collected where it stands).
struct StartMoneyLevel {
    paytest::PayInRig rig{{}};
    StartMoneyLevel(float firstZ, float secondZ) {
        // Captures the distances by value, since reload() calls this again after the constructor's
        // arguments are gone. Both piles are placed afresh at each build, and the stored
        // willMoneySpawn decides whether they pay.
        rig.extend = [firstZ, secondZ](paytest::PayInRig& r) {
            econtest::addNotes(r);
            for (float z : {firstZ, secondZ}) {
                eng::Object& o = r.world().create("StartMoney");
                o.setPosition(eng::Vec3(0, 0, z));
                auto& m = o.add<Money>();
                m.money = 3;
                m.isStartMoney = true;
            }
        };
        rig.build(0);
    }
    int shownNotes() const {
        int n = 0;
        for (auto& o : rig.pool->lists[ObjectPool::kMoney]) n += o && o->activeSelf();
        return n;
    }
    // The default of -1 tells a value that was not stored apart from a stored 0 or 1.
    int willMoneySpawn() { return rig.prefs().getInt(fp::keys::WillMoneySpawn.name, -1); }
};

TEST(Money, StartMoneyComesOnceAllOfItHasBeenCollected) {
    StartMoneyLevel l(1.0f, -1.0f);
    // build() has already run one step, so a note may be in the wallet by now; the sum is 6 either
    // way.
    EXPECT_EQ(l.shownNotes() + l.rig.inv->GetCoin(), 6) << "all at once";
    EXPECT_NE(l.willMoneySpawn(), 1);
    ASSERT_TRUE(l.rig.runUntil([&] { return l.rig.inv->GetCoin() == 6; }, 5.0f));
    // A few more frames let the flag be stored after the last coin has arrived.
    l.rig.run(0.1f);
    EXPECT_EQ(l.willMoneySpawn(), 1);
    // reload() builds without a coin amount, so the wallet keeps its stored 6 instead of being set
    // to 0.
    l.rig.reload();
    l.rig.run(0.5f);
    EXPECT_EQ(l.shownNotes(), 0) << "no free money at a reload";
    EXPECT_EQ(l.rig.inv->GetCoin(), 6);
}

TEST(Money, StartMoneyStillOnTheGroundComesBackAtAReload) {
    StartMoneyLevel l(1.0f, 40.0f);  // the second pile lies out of reach
    ASSERT_TRUE(l.rig.runUntil([&] { return l.rig.inv->GetCoin() == 3; }, 5.0f));
    l.rig.run(1.0f);
    EXPECT_NE(l.willMoneySpawn(), 1);
    l.rig.reload();
    // Both piles pay again, even the near one that was already collected. Taking off the 3 coins
    // from before the reload leaves 6 new notes, whether still shown or already picked up.
    EXPECT_EQ(l.shownNotes() + l.rig.inv->GetCoin() - 3, 6) << "the uncollected pile is not lost";
}

}  // namespace
