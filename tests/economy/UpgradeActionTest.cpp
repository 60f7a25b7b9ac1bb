/*
 * Tests upgrade zones together with the object each one upgrades: the player, a pump, the box
 * supply, a slide and the money box. A `make...` function builds a target with its zone inside the
 * rig's `extend` hook and hands back the zone's action. The parameterised tests run the same two
 * restart cases over the five kinds, one with a part payment and one with a finished level. The
 * single tests at the end check what a level changes on the slide and in the box supply, and how a
 * cost text is read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "customers/Mission.h"
#include "customers/SlideController.h"
#include "economy/BoxesAreaUpgrade.h"
#include "economy/MoneyBoxDeposit.h"
#include "economy/MoneyBoxUpgrade.h"
#include "economy/MoneySaver.h"
#include "economy/PlayerUpgrade.h"
#include "economy/ProducerUpgrade.h"
#include "economy/SlideUpgrade.h"
#include "engine/MeshRenderer.h"
#include "production/BoxzoneManager.h"
#include "tests/economy/UpgradeParts.h"

namespace {

using paytest::PayInRig;

// Shared by the makers and the tests: a zone is built here and `walkTo(kZoneAt.z)` steps onto it.
const eng::Vec3 kZoneAt{0, 1, 4};

// One kind of upgrade zone, 4 units ahead of the player, with the target it upgrades.
struct UpgradeKind {
    std::string name;
    // What level 0 asks. The zones are created with a price of 999, so seeing this value proves
    // that the upgrade set its own.
    int firstPrice;
    // Runs inside the `extend` hook, so the pointer it returns is there only after `build`.
    std::function<fp::UpgradeAction*(PayInRig&)> make;
};

fp::UpgradeAction* makePlayer(PayInRig& r) { return &econtest::upgradeZone<fp::PlayerUpgrade>(r, "Zone", kZoneAt); }

fp::UpgradeAction* makePump(PayInRig& r) {
    fp::Producer& pump = econtest::pump(r, eng::Vec3(6, 0, 4), 9);
    // The 999 repeats the default price, written out to reach the parent argument: this upgrade
    // zone sits under its pump.
    return &econtest::upgradeZone<fp::ProducerUpgrade>(r, "Zone", kZoneAt, 999, &pump.object());
}

// Nothing here links the zone to the area; the test below reads the area through the upgrade's own
// `boxzoneManager`.
fp::UpgradeAction* makeSupply(PayInRig& r) {
    eng::Object& area = r.world().create("BoxArea");
    area.setPosition(eng::Vec3(-6, 0, 0));
    area.add<fp::BoxzoneManager>().maxLevel = 4;
    return &econtest::upgradeZone<fp::BoxesAreaUpgrade>(r, "Zone", kZoneAt);
}

// The slide's parts as the upgrade finds them: its renderer is the first child of the third child
// of the zone's parent.
fp::UpgradeAction* makeSlide(PayInRig& r) {
    eng::World& w = r.world();
    eng::Object& slide = w.create("Slide7");
    slide.setPosition(eng::Vec3(6, 0, 0));
    slide.add<fp::Mission>();
    slide.add<fp::SlideController>().maxLevel = 9;
    // The order of creation matters from here on: the zone becomes the slide's first child, "Top"
    // the second and "Body" the third, whose first child is the renderer. Another child placed
    // before "Body" would make the upgrade look in the wrong place.
    auto& up = econtest::upgradeZone<fp::SlideUpgrade>(r, "Zone", kZoneAt, 999, &slide);
    w.create("Top", &slide);
    eng::Object& body = w.create("Body", &slide);
    w.create("Renderer", &body).add<eng::MeshRenderer>();
    // Ten colours for levels 0 to 9, matching the `maxLevel` of 9. Red is a tenth of the level, so
    // a test can read the level from the colour.
    for (int k = 0; k < 10; ++k) up.colours.push_back({eng::Color{0.1f * static_cast<float>(k), 0.5f, 1, 1}});
    return &up;
}

fp::UpgradeAction* makeMoneyBox(PayInRig& r) {
    eng::World& w = r.world();
    eng::Object& box = w.create("MoneyBox");
    box.setPosition(eng::Vec3(6, 0, 0));
    box.add<fp::MoneySaver>().maxLevel = 9;
    box.add<fp::MoneyBoxDeposit>();
    return &econtest::upgradeZone<fp::MoneyBoxUpgrade>(r, "Zone", kZoneAt);
}

class UpgradeZones : public ::testing::TestWithParam<UpgradeKind> {};

// Money paid into an upgrade zone stays paid across a restart: the zone asks only the rest.
TEST_P(UpgradeZones, AReloadAfterAPartialPaymentShowsTheRemainingPrice) {
    // With 40 coins a first price of 100 drops to 60 and one of 150 to 110. After the reload a
    // forgotten payment would show 100 again, and one taken off twice would show 20.
    const UpgradeKind kind = GetParam();
    PayInRig rig{{}};
    fp::UpgradeAction* action = nullptr;
    rig.extend = [&](PayInRig& r) { action = kind.make(r); };
    rig.build(40);
    ASSERT_EQ(action->purchase->price, kind.firstPrice);
    rig.walkTo(kZoneAt.z);
    ASSERT_TRUE(rig.runUntil([&] { return rig.inv->GetCoin() == 0; }, 6.0f));
    rig.walkTo(-2);
    rig.run(0.5f);
    EXPECT_EQ(action->purchase->price, kind.firstPrice - 40);

    rig.reload();
    // Gives the rebuilt objects time to start, as the upgrade sets its price in its own start.
    rig.run(0.2f);
    EXPECT_EQ(action->purchase->price, kind.firstPrice - 40) << "the 40 paid before the restart count";
    EXPECT_EQ(action->purchase->priceText->text, std::to_string(kind.firstPrice - 40));
    EXPECT_EQ(econtest::levelLabel(*action), "LV0");
}

// A zone paid off in full and a restart: the next level's price is asked in full.
TEST_P(UpgradeZones, AReloadAfterALevelWasBoughtAsksTheNextPriceInFull) {
    const UpgradeKind kind = GetParam();
    PayInRig rig{{}};
    fp::UpgradeAction* action = nullptr;
    rig.extend = [&](PayInRig& r) { action = kind.make(r); };
    // Exactly the first price: the purchase empties the wallet, so nothing can be paid towards the
    // next level and its price stays whole.
    rig.build(kind.firstPrice);
    rig.walkTo(kZoneAt.z);
    ASSERT_TRUE(rig.runUntil([&] { return econtest::levelLabel(*action) == "LV1"; }, 8.0f));
    // Read from the running game because it differs between the kinds; the reload has to give the
    // same number.
    const int next = action->purchase->price;
    rig.walkTo(-2);
    rig.reload();
    rig.run(0.2f);
    EXPECT_EQ(econtest::levelLabel(*action), "LV1");
    EXPECT_EQ(action->purchase->price, next);
    EXPECT_GT(next, kind.firstPrice);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UpgradeZones,
                         ::testing::Values(UpgradeKind{"Player", 100, makePlayer}, UpgradeKind{"Pump", 100, makePump},
                                           UpgradeKind{"Supply", 100, makeSupply},
                                           UpgradeKind{"Slide", 150, makeSlide},
                                           UpgradeKind{"MoneyBox", 150, makeMoneyBox}),
                         [](const auto& info) { return info.param.name; });

TEST(SlideUpgrade, EachLevelRaisesTheSlideAndRecoloursIt) {
    PayInRig rig{{}};
    fp::SlideUpgrade* up = nullptr;
    // The cast is valid because `makeSlide` creates a SlideUpgrade and returns it as its base.
    rig.extend = [&](PayInRig& r) { up = static_cast<fp::SlideUpgrade*>(makeSlide(r)); };
    rig.build(150);
    fp::SlideController& slide = *up->slideController;
    EXPECT_EQ(slide.inputCapacity, 2);
    rig.walkTo(kZoneAt.z);
    ASSERT_TRUE(rig.runUntil([&] { return slide.level == 1; }, 8.0f));
    // Lets the slide's short bump finish before its scale is checked.
    rig.run(0.6f);
    EXPECT_EQ(slide.inputCapacity, 3);
    EXPECT_EQ(up->purchase->price, 200);
    // The key begins with the object's name from `makeSlide`; the two numbers match the level and
    // the capacity checked above.
    EXPECT_EQ(rig.prefs().getString("Slide7Slide", ""), "1_3");
    const eng::Color c = up->slideRenderer->color;
    EXPECT_NEAR(c.r, 0.1f, 1e-4f) << "the colour of level 1";
    EXPECT_NEAR(up->slideRenderer->object().localScale().y, 1.0f, 1e-4f) << "the bump is over";
}

// One level, bought with exactly its price of 100, takes the delay from 1.5 to 1.0 and raises the
// next price to 150.
TEST(BoxesAreaUpgrade, EachLevelShortensTheDelayBetweenBoxes) {
    PayInRig rig{{}};
    fp::BoxesAreaUpgrade* up = nullptr;
    rig.extend = [&](PayInRig& r) { up = static_cast<fp::BoxesAreaUpgrade*>(makeSupply(r)); };
    rig.build(100);
    fp::BoxzoneManager& area = *up->boxzoneManager;
    EXPECT_FLOAT_EQ(area.gettinObjectDelay, 1.5f);
    rig.walkTo(kZoneAt.z);
    ASSERT_TRUE(rig.runUntil([&] { return area.level == 1; }, 8.0f));
    EXPECT_FLOAT_EQ(area.gettinObjectDelay, 1.0f);
    EXPECT_EQ(rig.prefs().getString("BoxesArea", ""), "1_100");
    EXPECT_EQ(up->purchase->price, 150);
}

TEST(BoxesAreaUpgrade, ATutorialsCostTableWithASpaceReadsAsItsNumber) {
    PayInRig rig{{}};
    fp::BoxesAreaUpgrade* up = nullptr;
    rig.extend = [&](PayInRig& r) {
        up = static_cast<fp::BoxesAreaUpgrade*>(makeSupply(r));
        // Replaced inside the hook, before the upgrade starts and reads its costs. A text that
        // failed to parse would not give the 50 expected below, and neither would the usual first
        // price of 100.
        up->cost = " 50";
    };
    rig.build(0);
    EXPECT_EQ(up->purchase->price, 50);
}

}  // namespace
