/*
 * Follows money through the money box: coins go in at the deposit zone, the upgrade zone changes
 * the capacity, and breaking the piggy bank scatters the content as notes. MoneyBoxLevel builds
 * one level with all three zones on a straight line, so each test just walks the player to a z and
 * lets time run. The amount held is seen in two places, the deposit's own value and the stored
 * pref, and the tests check that both agree with the wallet. Time matters throughout, since
 * deposits run by the clock and the break is delayed.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/Money.h"
#include "economy/MoneyBoxBreaker.h"
#include "economy/MoneyBoxDeposit.h"
#include "economy/MoneyBoxUpgrade.h"
#include "economy/MoneySaver.h"
#include "tests/CaseName.h"
#include "tests/economy/UpgradeParts.h"

namespace {

using paytest::PayInRig;

constexpr float kDepositZ = 4.0f;
constexpr float kUpgradeZ = -4.0f;
constexpr float kVaultZ = 12.0f;
const eng::Vec3 kSpawnerAt{20, 0, 0};  // where the scattered notes land, out of the player's reach

// A level with a money box already in place: its deposit zone ("DepositArea") 4 units ahead of the
// player, its upgrade zone 4 units behind, and the piggy bank ("PigVault") 12 units ahead. Values
// stored before the build are those of a level under way (not a new level, which empties the box).
struct MoneyBoxLevel {
    PayInRig rig{{}};
    fp::MoneyBoxDeposit* deposit = nullptr;
    fp::MoneySaver* saver = nullptr;
    fp::MoneyBoxUpgrade* upgrade = nullptr;
    fp::MoneyBoxBreaker* breaker = nullptr;
    fp::Money* spawner = nullptr;

    // Prefs are written before build() because the components read them as the level starts. The
    // saver record has the form level_capacity, as in 5_2500; left empty, none is stored and the
    // box starts at level 0 with room for 500.
    explicit MoneyBoxLevel(int coins, int stored = 0, const std::string& saverRecord = "") {
        rig.prefs().setInt("isNewLevel", 0);
        rig.prefs().setInt("DepositMoney", stored);
        if (!saverRecord.empty()) rig.prefs().setString("MoneySaver", saverRecord);
        rig.extend = [this](PayInRig& r) { make(r); };
        rig.build(coins);
    }

    // Makes the scene and refreshes every pointer the tests use, so they also hold after a reload.
    void make(PayInRig& r) {
        eng::World& w = r.world();
        econtest::addNotes(r);
        eng::Object& box = w.create("MoneyBox");
        saver = &box.add<fp::MoneySaver>();
        saver->maxLevel = 9;
        saver->capacityText = &w.create("CapacityText", &box).add<eng::TextLabel>();

        eng::Object& dz = w.create("Deposit", &box);
        dz.tag = "DepositArea";
        dz.setPosition(eng::Vec3(0, 1, kDepositZ));
        auto& trigger = dz.add<eng::BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = eng::Vec3(2);
        deposit = &dz.add<fp::MoneyBoxDeposit>();
        deposit->depositValueText = &w.create("Value", &dz).add<eng::TextLabel>();

        upgrade = &econtest::upgradeZone<fp::MoneyBoxUpgrade>(r, "BoxUpgrade", eng::Vec3(0, 1, kUpgradeZ));
        // Ends up in the event name, as in level1-MoneyBoxUpgrade2.
        upgrade->id = 2;

        eng::Object& vault = w.create("PiggyBank", &box);
        vault.tag = "PigVault";
        vault.setPosition(eng::Vec3(0, 1, kVaultZ));
        auto& vt = vault.add<eng::BoxCollider>();
        vt.isTrigger = true;
        vt.size = eng::Vec3(2);
        breaker = &vault.add<fp::MoneyBoxBreaker>();
        breaker->force = 50;
        // The broken model starts hidden, and its pieces are kinematic, so physics does not move
        // them before the break.
        eng::Object& broken = w.create("Broken", &vault, false);
        for (int k = 0; k < 2; ++k) {
            eng::Object& piece = w.create("Piece" + std::to_string(k), &broken);
            piece.add<eng::BoxCollider>().size = eng::Vec3(0.3f);
            piece.add<eng::Rigidbody>().setKinematic(true);
            breaker->breakableObjects.push_back(&piece);
        }
        breaker->afterBreak = &broken;
        eng::Object& pile = w.create("Spawner");
        pile.setPosition(kSpawnerAt);
        spawner = &pile.add<fp::Money>();
        // Notes come from the breaker's call, so the tests can count exactly what the break
        // produced.
        spawner->manuelspawn = true;
        breaker->moneySpawner = spawner;
    }

    int coins() const { return rig.inv->GetCoin(); }
    // The default of -1 sets a missing entry apart from a stored 0.
    int stored() { return rig.prefs().getInt("DepositMoney", -1); }
    int flyingNotes() const {
        int n = 0;
        // Slots of the pool may be empty, so each is checked before it is asked whether it is
        // active; every active note adds 1.
        for (auto& o : rig.pool->lists[fp::ObjectPool::kPayInNote]) n += o && o->activeSelf();
        return n;
    }
    // Walks into the piggy bank; the break comes 0.3 s later.
    void breakTheBank() {
        // The way from 0 crosses the deposit zone at 4, which takes nothing from a player who
        // keeps walking.
        rig.walkTo(kVaultZ);
        rig.run(0.4f);
    }
};

TEST(MoneyBoxDeposit, APlayerWithoutMoneyPaysNothing) {
    MoneyBoxLevel l(0);
    l.rig.walkTo(kDepositZ);
    l.rig.run(2.0f);
    EXPECT_EQ(l.deposit->depositValue, 0);
    EXPECT_EQ(l.stored(), 0);
    EXPECT_EQ(l.flyingNotes(), 0) << "nothing is shown moving";
    EXPECT_EQ(l.deposit->depositValueText->text, "0");
}

TEST(MoneyBoxDeposit, APlayerWalkingThroughPaysNothing) {
    MoneyBoxLevel l(100);
    l.rig.walkTo(kDepositZ + 3);  // straight through, never standing in the zone
    EXPECT_EQ(l.deposit->depositValue, 0);
    EXPECT_EQ(l.coins(), 100);
}

TEST(MoneyBoxDeposit, CoinsDropOneByOneAndAfterFiveSecondsTheRestGoesAtOnce) {
    MoneyBoxLevel l(1000);
    ASSERT_EQ(l.deposit->maxValue, 500) << "the capacity of upgrade level 0";
    l.rig.walkTo(kDepositZ);
    l.rig.run(1.0f);
    EXPECT_GT(l.deposit->depositValue, 5);
    // One second allows about 20 coins at 0.05 s each. Waiting for frames lowers that, and the
    // wide bounds leave room for it.
    EXPECT_LT(l.deposit->depositValue, 25) << "a coin per 0.05 s and the frames it waits for";
    EXPECT_EQ(l.coins(), 1000 - l.deposit->depositValue);
    EXPECT_NEAR(l.deposit->buyDelay, 0.05f, 1e-5f);
    // Brings the standing time to about 4.7 s, just short of the lump; the next 0.6 s passes the 5
    // s mark.
    l.rig.run(3.7f);
    EXPECT_LT(l.deposit->depositValue, 500);
    l.rig.run(0.6f);
    EXPECT_EQ(l.deposit->depositValue, 500) << "filled in one step after 5 s";
    // 1000 less the 500 the box could hold, whether the coins went one by one or in the lump.
    EXPECT_EQ(l.coins(), 500);
    EXPECT_EQ(l.stored(), 500);
    l.rig.run(2.0f);
    EXPECT_EQ(l.coins(), 500) << "a full box takes nothing";
}

TEST(MoneyBoxDeposit, WithLessMoneyThanMissingTheCoinsKeepDroppingUntilTheWalletIsEmpty) {
    MoneyBoxLevel l(200);
    l.rig.walkTo(kDepositZ);
    // Past the 5 s mark on purpose: the lump would have come by now if the wallet could fill the
    // box.
    l.rig.run(6.0f);
    EXPECT_GT(l.deposit->depositValue, 30);
    EXPECT_LT(l.deposit->depositValue, 200) << "no lump: the wallet holds less than the 500 missing";
    // 200 coins need at least 10 s at 0.05 s each, more with the frame waits, so 24 s in all is
    // ample.
    l.rig.run(18.0f);
    EXPECT_EQ(l.deposit->depositValue, 200);
    EXPECT_EQ(l.coins(), 0);
    EXPECT_EQ(l.stored(), 200);
}

TEST(MoneyBoxUpgrade, LevelSixLowersTheCapacityFrom2500To900AndKeepsTheContent) {
    // The box starts with 2400 of 2500, and the 2100 coins pay the price of 2000 with 100 left
    // over.
    MoneyBoxLevel l(2100, 2400, "5_2500");
    EXPECT_EQ(l.deposit->maxValue, 2500);
    EXPECT_EQ(l.upgrade->purchase->price, 2000);
    l.rig.walkTo(kUpgradeZ);
    ASSERT_TRUE(l.rig.runUntil([&] { return l.saver->level == 6; }, 8.0f));
    EXPECT_EQ(l.saver->capacity, 900);
    EXPECT_EQ(l.deposit->maxValue, 900);
    EXPECT_EQ(l.saver->capacityText->text, "BOX CAPACITY 900");
    // 2400 is now far above the new capacity of 900, and nothing is cut off or paid back.
    EXPECT_EQ(l.deposit->depositValue, 2400) << "the content stays";
    EXPECT_EQ(l.rig.prefs().getString("MoneySaver", ""), "6_900");
    EXPECT_EQ(l.upgrade->purchase->price, 400);
    const auto names = l.rig.eventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "level1-MoneyBoxUpgrade2"), 1);
    // Above its capacity the box takes nothing.
    l.rig.walkTo(kDepositZ);
    l.rig.run(2.0f);
    // The 100 coins left after the upgrade are untouched, so a negative remaining room does not
    // turn into a payment either way.
    EXPECT_EQ(l.coins(), 100);
    EXPECT_EQ(l.deposit->depositValue, 2400);
}

// Breaking the piggy bank scatters its content as notes of money ÷ 50 each above 50, else of 1.
struct BreakCase {
    // What the box holds when the level starts.
    int stored;
    int notes;
    int value;      // of every note but a last one carrying the rest
    int lastValue;  // 0: no such note
};
class MoneyBoxBreaking : public ::testing::TestWithParam<BreakCase> {};

// Whole division sets the note value: 120 ÷ 50 gives 2, so 60 notes; 121 also gives 2, so 60 notes
// and a last one of 1. Exactly 50 is not above the limit and becomes 50 notes of 1.
TEST_P(MoneyBoxBreaking, ScattersTheContentAsNotes) {
    const BreakCase c = GetParam();
    MoneyBoxLevel l(0, c.stored);
    l.breakTheBank();
    EXPECT_TRUE(l.breaker->isDestroyed);
    EXPECT_FALSE(l.breaker->object().activeSelf()) << "the piggy bank is gone";
    EXPECT_TRUE(l.breaker->afterBreak->activeSelf()) << "the broken model shows";
    ASSERT_EQ(static_cast<int>(l.spawner->moneys.size()), c.notes);
    int total = 0;
    for (std::size_t i = 0; i < l.spawner->moneys.size(); ++i) {
        const int v = l.spawner->moneys[i]->get<fp::MoneyMover>()->moneyValue;
        // With lastValue 0 no note counts as the last, so all of them must carry the same value.
        const bool last = c.lastValue > 0 && i + 1 == l.spawner->moneys.size();
        EXPECT_EQ(v, last ? c.lastValue : c.value) << "note " << i;
        total += v;
    }
    // Holds for each case: rounding the note value down must not lose or add money.
    EXPECT_EQ(total, c.stored);
    l.rig.run(2.0f);
    for (auto& piece : l.breaker->breakableObjects) EXPECT_FALSE(piece->activeSelf()) << "pieces vanish after 2 s";
}

// Covers both sides of the limit of 50, the limit itself, a remainder and an empty box, where no
// note is made and the expected value goes unused.
INSTANTIATE_TEST_SUITE_P(Contents, MoneyBoxBreaking,
                         ::testing::Values(BreakCase{120, 60, 2, 0}, BreakCase{40, 40, 1, 0}, BreakCase{0, 0, 1, 0},
                                           BreakCase{50, 50, 1, 0}, BreakCase{121, 61, 2, 1}),
                         [](const auto& info) { return "Holding" + std::to_string(info.param.stored); });

TEST(MoneyBoxBreaker, BreakingEmptiesTheBoxSoAReloadDoesNotPayItAgain) {
    MoneyBoxLevel l(0, 120);
    l.breakTheBank();
    ASSERT_EQ(l.spawner->moneys.size(), 60u);
    // Both the pref and the live value have to drop to 0. A pref left at 120 would fill the box
    // again on the next load.
    EXPECT_EQ(l.stored(), 0) << "the money is out of the box";
    EXPECT_EQ(l.deposit->depositValue, 0);
    EXPECT_EQ(l.deposit->depositValueText->text, "0");

    // Leaves the piggy bank before the reload, so the second break again starts with walking in.
    l.rig.walkTo(0);
    l.rig.reload();
    EXPECT_EQ(l.breaker->money, 0);
    l.breakTheBank();
    EXPECT_TRUE(l.spawner->moneys.empty()) << "the 120 came out once";
}

TEST(MoneyBoxBreaker, PaysWhatTheBoxHoldsWhenItBreaks) {
    MoneyBoxLevel l(30);
    l.rig.walkTo(kDepositZ);
    // 30 coins take at least 1.5 s, well within the 4 s limit.
    ASSERT_TRUE(l.rig.runUntil([&] { return l.coins() == 0; }, 4.0f));
    // Lets the last coin arrive before the content is read.
    l.rig.run(0.3f);
    ASSERT_EQ(l.deposit->depositValue, 30);
    l.breakTheBank();
    EXPECT_EQ(l.spawner->moneys.size(), 30u) << "coins put in after the bank woke come out too";
}

TEST(MoneyBoxBreaker, BreaksOnlyOnce) {
    MoneyBoxLevel l(0, 10);
    l.breakTheBank();
    ASSERT_EQ(l.spawner->moneys.size(), 10u);
    // Calls the break directly, without a touch, and waits longer than its 0.3 s delay, so a
    // second scatter would have shown.
    l.breaker->Destroy();
    l.rig.run(0.5f);
    EXPECT_EQ(l.spawner->moneys.size(), 10u);
}

}  // namespace
