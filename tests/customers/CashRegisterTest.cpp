/*
 * Checks that the register's pile of notes stays in step with its stored total. The tests build a
 * CustomerRig, whose optional callback sets the visible limit or the stored total before the
 * register rebuilds its pile, and then read that pile or feed it pooled notes through
 * AddMoneyToStack. `moneys` holds the shown notes in order, `currentMoney` their number and
 * `oldMoney` the total value, which the RegisterMoney preference also keeps. Placing, vanishing
 * and paying take frames, so they are checked after the rig has run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CustomerRig.h"
#include "engine/CharacterMover.h"
#include "engine/JoystickMovement.h"
#include "frame/Keys.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"

namespace {

using fp::CashRegister;
using fp::MoneyMover;
using fptest::CustomerDir;
using fptest::CustomerRig;

// A passive note from the pool worth `value`, shown above the register, as a paying customer makes it.
MoneyMover& note(CustomerRig& rig, int value) {
    eng::Object* o = rig.pool->GetMoney(0);
    o->setPosition(rig.reg->object().position() + eng::Vec3(0, 1.5f, 0));
    o->setActive(true);
    MoneyMover& m = *o->get<MoneyMover>();
    m.moneyValue = value;
    return m;
}

std::vector<int> values(const CashRegister& r) {
    std::vector<int> out;
    for (auto& m : r.moneys) out.push_back(m->moneyValue);
    return out;
}

// Rebuilding a stored total: A notes of 1 while they fit, else M notes of A ÷ (M + 1) with the rest
// merged into one of the first M − 1.
struct PileCase {
    // With a limit of 20 and 100 stored, 100 ÷ 21 gives 4, so 19 notes hold 76 and one holds the
    // remaining 24. With 21 stored the quotient is 1 and the merged note holds 2. A limit of 0
    // still shows one note, worth all 9.
    int maxVisible;
    int stored;
    int shown;
    int plain;   // value of an ordinary shown note
    int merged;  // value of the one note that took the rest (0: none)
};
class CashRegisterRebuild : public ::testing::TestWithParam<PileCase> {};

TEST_P(CashRegisterRebuild, ShowsTheStoredTotalInAFixedNumberOfNotes) {
    const PileCase pc = GetParam();
    CustomerRig rig({}, [&](CustomerRig& r) {
        r.reg->maxVisibleMoney = pc.maxVisible;
        r.prefs().setInt(fp::keys::RegisterMoney.name, pc.stored);
    });
    const std::vector<int> v = values(*rig.reg);
    ASSERT_EQ(static_cast<int>(v.size()), pc.shown);
    EXPECT_EQ(rig.reg->currentMoney, pc.shown);
    EXPECT_EQ(rig.reg->PileValue(), pc.stored);
    EXPECT_EQ(rig.reg->oldMoney, pc.stored);
    EXPECT_EQ(v.back(), pc.plain) << "the last shown note never takes the rest";
    const int plain = static_cast<int>(std::count(v.begin(), v.end(), pc.plain));
    EXPECT_EQ(plain, pc.merged ? pc.shown - 1 : pc.shown);
    if (pc.merged) {
        EXPECT_EQ(std::count(v.begin(), v.end(), pc.merged), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(CashRegister, CashRegisterRebuild,
                         ::testing::Values(PileCase{20, 100, 20, 4, 24}, PileCase{20, 7, 7, 1, 0},
                                           PileCase{20, 20, 20, 1, 0}, PileCase{20, 21, 20, 1, 2},
                                           PileCase{0, 9, 1, 9, 0}),
                         [](const auto& info) {
                             // GoogleTest needs unique names without blanks or punctuation, so
                             // both inputs go into the name, as in Stored100Show20.
                             return "Stored" + std::to_string(info.param.stored) + "Show" +
                                    std::to_string(info.param.maxVisible);
                         });

TEST(CashRegister, LaysNotesInLayersOfTwoRowsOfThree) {
    CustomerRig rig;
    // At 0 degrees a note that ignored the register's turn would pass the angle check below as
    // well.
    rig.reg->object().setEuler(eng::Vec3(0, 30, 0));
    for (int i = 0; i < 7; ++i) rig.reg->AddMoneyToStack(note(rig, 1), false);
    rig.run(0.2f);
    const eng::Object& s = *rig.reg->moneySpawnPos.get();
    auto at = [&](int k) { return rig.reg->moneys[static_cast<std::size_t>(k)]->object().position(); };
    EXPECT_LT(glm::length(at(0) - s.position()), 1e-3f);
    // The checked places fit one rule for note k: k % 2 steps of 0.85 backward, (k ÷ 2) % 3 steps
    // of 0.45 to the left and k ÷ 6 layers of 0.17 upward. Note 5 is thus one step back and two to
    // the left.
    EXPECT_LT(glm::length(at(1) - (s.position() - s.forward() * 0.85f)), 1e-3f);
    EXPECT_LT(glm::length(at(2) - (s.position() - s.right() * 0.45f)), 1e-3f);
    EXPECT_LT(glm::length(at(5) - (s.position() - s.forward() * 0.85f - s.right() * 0.9f)), 1e-3f);
    EXPECT_LT(glm::length(at(6) - (at(0) + s.up() * 0.17f)), 1e-3f) << "note 6 starts the second layer";
    EXPECT_NEAR(rig.reg->moneys[3]->object().euler().y, 30.0f, 1e-3f) << "notes turn with the register";
}

TEST(CashRegister, AFullPileGrowsOneOfItsFirstNotesAndTheNewNoteVanishes) {
    CustomerRig rig({}, [](CustomerRig& r) { r.reg->maxVisibleMoney = 3; });
    for (int i = 0; i < 3; ++i) rig.reg->AddMoneyToStack(note(rig, 1), false);
    std::vector<MoneyMover*> extra;
    for (int i = 0; i < 20; ++i) {
        extra.push_back(&note(rig, 1));
        rig.reg->AddMoneyToStack(*extra.back(), false);
    }
    rig.run(0.2f);
    EXPECT_EQ(rig.reg->currentMoney, 3);
    const std::vector<int> v = values(*rig.reg);
    // Which of the two notes grows each time is left open, so only their sum is fixed: 2 to begin
    // with and 20 added.
    EXPECT_EQ(v[0] + v[1], 22);
    EXPECT_EQ(v[2], 1) << "the last shown note never grows";
    EXPECT_EQ(rig.reg->oldMoney, 23);
    for (MoneyMover* m : extra) EXPECT_FALSE(m->object().activeSelf());
}

TEST(CashRegister, ThePileComesBackFromTheStoreAfterARestart) {
    // Declared before both rigs so that the folder outlives them; the second rig is given no total
    // of its own.
    CustomerDir dir;
    auto twenty = [](CustomerRig& r) { r.reg->maxVisibleMoney = 20; };
    {
        CustomerRig rig(dir.path, twenty);
        for (int i = 0; i < 12; ++i) rig.reg->AddMoneyToStack(note(rig, 1), false);
        EXPECT_EQ(rig.prefs().getInt(fp::keys::RegisterMoney.name, 0), 12);
        rig.engine->quit();
    }
    CustomerRig again(dir.path, twenty);
    EXPECT_EQ(again.reg->oldMoney, 12);
    EXPECT_EQ(again.reg->PileValue(), 12);
    EXPECT_EQ(again.reg->currentMoney, 12);
}

TEST(CashRegister, CollectingSendsTheWholePileToThePlayerWhoIsCreditedOnArrival) {
    CustomerRig rig({}, [](CustomerRig& r) {
        r.reg->maxVisibleMoney = 20;
        r.prefs().setInt(fp::keys::RegisterMoney.name, 100);
    });
    // Created inactive so that the components wake at setActive(true), after `isPlayer` and `item`
    // have been set.
    eng::Object& p = rig.world().create("Player", nullptr, false);
    p.tag = "Player";
    p.setPosition(rig.reg->object().position() + eng::Vec3(0, 0, -3));
    p.add<eng::CharacterMover>();
    p.add<eng::JoystickMovement>();
    auto& inv = p.add<fp::PlayerInventory>();
    p.add<fp::PlayerManager>();
    inv.isPlayer = true;
    inv.item = &rig.world().create("Stack", &p);
    p.setActive(true);
    rig.run(0.1f);
    const int before = inv.coin;

    rig.reg->GetItem(inv);
    rig.run(0.05f);
    rig.reg->GetItem(inv);  // a second run takes the current top note too
    // The 20 rebuilt notes less one for each of the two calls.
    EXPECT_EQ(rig.reg->currentMoney, 18);
    ASSERT_TRUE(rig.runUntil([&] { return inv.coin == before + 100; }, 8)) << inv.coin;
    EXPECT_TRUE(rig.reg->moneys.empty());
    EXPECT_EQ(rig.reg->oldMoney, 0);
    // The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(rig.prefs().getInt(fp::keys::RegisterMoney.name, -1), 0);
}

}  // namespace
