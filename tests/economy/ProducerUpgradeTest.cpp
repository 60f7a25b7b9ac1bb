/*
 * Checks that a pump takes its capacities, conversion time and stroke from its stored upgrade
 * level, and that buying a level through the zone changes them together. UpgradedPump starts the
 * production rig from a chosen record, so the pump wakes at that level without a purchase; the
 * last test uses the pay-in rig, where the player stands on the zone and pays. A record holds
 * level, input capacity, output capacity and conversion time in tenths of a second: "9_12_12_17"
 * is level 9, 12 in, 12 out and 1.7 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "economy/ProducerUpgrade.h"
#include "economy/Purchase.h"
#include "engine/TextLabel.h"
#include "tests/CaseName.h"
#include "tests/economy/UpgradeParts.h"
#include "tests/production/ProductionRig.h"

namespace {

using fp::ProducerUpgrade;

// ---- on the production rig: the pump really works at the level the zone gives it ----

// The production rig's pump with its upgrade zone as a child, the pump record stored first.
struct UpgradedPump {
    ProducerUpgrade* upgrade = nullptr;  // before the rig: the rig's build sets it
    prodtest::RigEngine t;

    // `this` is handed over before `t` exists, which works because options() only stores it. The
    // callback fills `upgrade` while `t` is being built; were `upgrade` declared after `t`, its
    // nullptr initialiser would run later and wipe the pointer.
    UpgradedPump(const std::string& record, int maxLevel)
        : t(options(this, maxLevel), [record](eng::Engine& e) {
              // An empty record stores nothing, so the pump starts as in a new game.
              if (!record.empty()) e.prefs().setString(prodtest::kPumpKey + "Prod", record);
          }) {}

    static prodtest::Options options(UpgradedPump* self, int maxLevel) {
        prodtest::Options o;
        o.extend = [self, maxLevel](prodtest::Rig& rig, eng::World& w) {
            rig.pump->maxLevel = maxLevel;
            eng::Object& z = w.create("PumpUpgradeZone", &rig.pump->object());
            z.setLocalPosition(eng::Vec3(3, 0, 0));
            auto& zone = z.add<fp::Purchase>();
            zone.isUpgrade = true;
            zone.priceText = &w.create("Price", &z).add<eng::TextLabel>();
            auto& up = z.add<ProducerUpgrade>();
            up.moneyImage = &w.create("MoneyImage", &z);
            up.maxText = &w.create("MaxText", &z, false);
            up.levelText = &w.create("LevelText", &z).add<eng::TextLabel>();
            self->upgrade = &up;
        };
        return o;
    }
};

TEST(ProducerUpgrade, APumpAtLevelNineHasItsTopValuesAndShowsTheMaxSign) {
    UpgradedPump p("9_12_12_17", 9);
    fp::Producer& pump = *p.t.rig.pump;
    EXPECT_EQ(pump.level, 9);
    EXPECT_EQ(pump.inputCapacity, 12);
    EXPECT_EQ(pump.outputCapacity, 12);
    EXPECT_FLOAT_EQ(pump.productionTime, 1.7f);
    EXPECT_NEAR(p.t.rig.building->speed, 0.045f, 1e-5f);
    EXPECT_NEAR(pump.animSpeed, -1.9f, 1e-5f);
    EXPECT_TRUE(p.upgrade->purchase->isFinish);
    EXPECT_TRUE(econtest::maxShown(*p.upgrade));
    EXPECT_FALSE(econtest::priceShown(*p.upgrade));
    EXPECT_EQ(p.t.engine->prefs().getString(prodtest::kPumpKey + "Prod", ""), "9_12_12_17");
}

TEST(ProducerUpgrade, AtLevelNineTheStrokeIsShorterThanItsTailAndFloatsStillCome) {
    // The stroke (0.045 s + 0.05) ends before the float's 0.2 s release tail: that wait is one
    // frame. One float: 0.85 s unboxing + 0.85 s conveyor + a frame + 0.2 s + 0.85 s + 0.1 s.
    UpgradedPump p("9_12_12_17", 9);
    auto& rig = p.t.rig;
    // One box makes one float, so three boxes limit the final count to 3.
    for (int i = 0; i < 3; ++i) rig.give(fp::Types::BOX);
    rig.seconds(0.6);  // the pump works from 0.5 s
    rig.standAt(rig.inputArea->position());
    rig.seconds(0.4);  // a box every 0.1 s; the first is in work from about 0.1 s
    rig.standAt(prodtest::kAway);
    ASSERT_EQ(rig.carried(fp::Types::BOX), 0);
    // The first box has been in work for about 0.3 s, so this reaches about 3.2 s: enough for one
    // float at 2.9 s, too early for a second at 5.8 s. The 6 s after that end at about 9.2 s, past
    // the third at 8.7 s.
    rig.seconds(2.9);
    EXPECT_EQ(rig.pump->outputObjects.size(), 1u) << "one float in about 2.9 s";
    rig.seconds(6.0);
    EXPECT_EQ(rig.pump->outputObjects.size(), 3u);
    EXPECT_FALSE(rig.pump->isOutputCapacityFull) << "12 fit";
}

// Every level of the table, as stored and applied: capacities, conversion, stroke, price.
struct LevelRow {
    int level;
    int capacity;
    float productionTime;
    float stroke;
    int price;  // 0: the top
};
class ProducerUpgradeLevels : public ::testing::TestWithParam<LevelRow> {};

TEST_P(ProducerUpgradeLevels, AppliesItsRowOfTheTables) {
    const LevelRow row = GetParam();
    // Adding 0.5 before the cut to int guards against a product just under the whole number, as
    // 2.3f * 10 could be. Level 3 thus gives 23 and the record "3_6_6_23".
    const int tenths = static_cast<int>(row.productionTime * 10 + 0.5f);
    const std::string record = std::to_string(row.level) + "_" + std::to_string(row.capacity) + "_" +
                               std::to_string(row.capacity) + "_" + std::to_string(tenths);
    UpgradedPump p(record, 9);
    fp::Producer& pump = *p.t.rig.pump;
    EXPECT_EQ(pump.inputCapacity, row.capacity);
    EXPECT_EQ(pump.outputCapacity, row.capacity);
    EXPECT_NEAR(pump.productionTime, row.productionTime, 1e-5f);
    EXPECT_NEAR(p.t.rig.building->speed, row.stroke, 1e-5f);
    // A price of 0 marks the top row, where the zone is finished and has no next price to compare.
    if (row.price > 0) {
        EXPECT_EQ(p.upgrade->purchase->price, row.price);
        EXPECT_EQ(econtest::levelLabel(*p.upgrade), "LV" + std::to_string(row.level));
    } else {
        EXPECT_TRUE(p.upgrade->purchase->isFinish);
    }
    // Loading a valid record must leave the stored text as it was.
    EXPECT_EQ(p.t.engine->prefs().getString(prodtest::kPumpKey + "Prod", ""), record);
}

// Capacity is level + 3 and the stroke is 0.45 - 0.045 x level, so level 4 has 7 and 0.27.
// Conversion time drops by a full second at level 1 and by 0.1 s at each later level. The price
// rises by 50 a level, except for 100 between levels 6 and 7.
INSTANTIATE_TEST_SUITE_P(Table, ProducerUpgradeLevels,
                         ::testing::Values(LevelRow{0, 3, 3.5f, 0.45f, 100}, LevelRow{1, 4, 2.5f, 0.405f, 150},
                                           LevelRow{2, 5, 2.4f, 0.36f, 200}, LevelRow{3, 6, 2.3f, 0.315f, 250},
                                           LevelRow{4, 7, 2.2f, 0.27f, 300}, LevelRow{5, 8, 2.1f, 0.225f, 350},
                                           LevelRow{6, 9, 2.0f, 0.18f, 400}, LevelRow{7, 10, 1.9f, 0.135f, 500},
                                           LevelRow{8, 11, 1.8f, 0.09f, 550}, LevelRow{9, 12, 1.7f, 0.045f, 0}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(ProducerUpgrade, ADamagedPumpRecordReadsAsLevelZero) {
    // Capturing starts before the pump is built, because the record is read and the warning
    // written during construction.
    testing::internal::CaptureStderr();
    UpgradedPump p("x_3", 9);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"" + prodtest::kPumpKey + "Prod\""), std::string::npos) << log;
    EXPECT_EQ(p.t.rig.pump->level, 0);
    EXPECT_EQ(p.t.rig.pump->inputCapacity, 3);
    EXPECT_EQ(p.upgrade->purchase->price, 100);
    // The default replaces the damaged text in the store: level 0, capacities of 3 and 35 tenths
    // of a second.
    EXPECT_EQ(p.t.engine->prefs().getString(prodtest::kPumpKey + "Prod", ""), "0_3_3_35");
}

// ---- bought through its zone by the player ----

TEST(ProducerUpgrade, BuyingALevelRaisesThePumpAndSendsItsEvent) {
    paytest::PayInRig rig{{}};
    fp::Producer* pump = nullptr;
    ProducerUpgrade* up = nullptr;
    // Runs inside build(), so `pump` and `up` are null until then. The pump is made first because
    // the zone is given its object.
    rig.extend = [&](paytest::PayInRig& r) {
        pump = &econtest::pump(r, eng::Vec3(6, 0, 4), 9);
        up = &econtest::upgradeZone<ProducerUpgrade>(r, "PumpUpgradeZone", eng::Vec3(0, 1, 4), 999, &pump->object());
        up->id = 7;
    };
    rig.build(120);
    // Set by hand so that the check below shows the purchase clearing it.
    pump->isOutputCapacityFull = true;
    rig.walkTo(4);
    ASSERT_TRUE(rig.runUntil([&] { return pump->level == 1; }, 8.0f));
    EXPECT_EQ(pump->inputCapacity, 4);
    EXPECT_FLOAT_EQ(pump->productionTime, 2.5f);
    EXPECT_NEAR(pump->get<fp::PumpObject>()->speed, 0.405f, 1e-5f);
    EXPECT_FALSE(pump->isOutputCapacityFull) << "a larger output has room";
    EXPECT_EQ(up->purchase->price, 150);
    EXPECT_EQ(econtest::levelLabel(*up), "LV1");
    // 120 coins less the first price of 100.
    EXPECT_EQ(rig.inv->GetCoin(), 20);
    // The key begins with the pump's position, so moving the pump in this test changes the key
    // too.
    EXPECT_EQ(rig.prefs().getString("(6.0, 0.0, 4.0)Prod", ""), "1_4_4_25");
    const auto names = rig.eventNames();
    // The id of 7 ends the name of the event sent, while eventName() returns a name without it.
    EXPECT_EQ(std::count(names.begin(), names.end(), "level1-PumpUpgrade7"), 1);
    EXPECT_EQ(up->eventName(), "UpgradeProducer");
}

}  // namespace
