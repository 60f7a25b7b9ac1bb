/*
 * Buys a money box from its unlock zone and checks what the purchase changes, then reloads the
 * level to see the same state come back from the stored values. The zone, the hidden box and the
 * box's upgrade zone are built by a hook given to the rig, and the player pays by walking onto the
 * zone. Both tests read the result through the pointers the hook stored, along with the wallet,
 * prefs and event log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "economy/BuyMoneyBox.h"
#include "economy/MoneyBoxUpgrade.h"
#include "economy/MoneySaver.h"
#include "tests/economy/UpgradeParts.h"

namespace {

using paytest::PayInRig;

// A level with the money box's unlock zone 4 units ahead of the player; the box (with its saver
// and its upgrade zone) is a hidden child of the zone until bought.
struct MoneyBoxZone {
    PayInRig rig{{}};
    fp::BuyMoneyBox* action = nullptr;
    eng::Object* box = nullptr;
    eng::Object* body = nullptr;
    fp::MoneyBoxUpgrade* upgrade = nullptr;

    // The hook has to be in place before build(). It captures this, so a MoneyBoxZone must stay
    // where it was constructed: a copy's hook would still fill the first one's pointers.
    explicit MoneyBoxZone(int coins) {
        rig.extend = [this](PayInRig& r) {
            paytest::ZoneSpec s;
            s.name = "MoneyBoxZone";
            s.at = eng::Vec3(0, 1, 4);
            s.price = 60;
            eng::Object& zone = r.makeZone(s);
            action = &zone.add<fp::BuyMoneyBox>();
            action->id = 5;
            box = &r.world().create("MoneyBox", &zone, false);
            box->add<fp::MoneySaver>().maxLevel = 9;
            body = &r.world().create("Body", box);
            upgrade = &econtest::upgradeZone<fp::MoneyBoxUpgrade>(r, "BoxUpgrade", eng::Vec3(6, 1, 4), 999, box);
            action->result = box;
            action->body = body;
            action->upgradeScript = upgrade;
        };
        rig.build(coins);
    }
    // Counts exact matches, so a test can tell an event sent once from one sent twice.
    int events(const std::string& name) const {
        const auto names = rig.eventNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
};

TEST(BuyMoneyBox, BuyingShowsTheBoxAndGivesItsUpgradeTheZonesId) {
    MoneyBoxZone m(100);
    EXPECT_FALSE(m.box->activeInHierarchy());
    m.rig.walkTo(4);
    // The purchase is checked for null first, since the hook does not set it.
    ASSERT_TRUE(m.rig.runUntil([&] { return m.action->purchase && m.action->purchase->isFinish; }, 8.0f));
    m.rig.run(1.6f);
    EXPECT_TRUE(m.box->activeSelf());
    // The box has left the zone; as its child it would vanish when the zone is switched off below.
    EXPECT_EQ(m.box->parent(), nullptr);
    EXPECT_NEAR(m.body->localScale().x, 1.0f, 0.05f);
    EXPECT_EQ(m.upgrade->id, 5);
    // The 999 passed when the upgrade zone was made has been replaced.
    EXPECT_EQ(m.upgrade->purchase->price, 150) << "the box's first upgrade is on sale";
    EXPECT_FALSE(m.action->object().activeSelf());
    const auto& open = m.rig.gm->purchaseList;
    EXPECT_EQ(std::find(open.begin(), open.end(), m.action->purchase), open.end());
    EXPECT_EQ(m.rig.prefs().getInt("MoneyBoxisSold", 0), 1);
    EXPECT_EQ(m.events("level1-UnlockMoneyBox5"), 1);
    EXPECT_EQ(m.action->eventName(), "UnlockMoneyBox");
    // 100 coins less the price of 60.
    EXPECT_EQ(m.rig.inv->GetCoin(), 40);
}

TEST(BuyMoneyBox, AReloadRestoresTheBoxSilently) {
    MoneyBoxZone m(100);
    m.rig.walkTo(4);
    ASSERT_TRUE(m.rig.runUntil([&] { return m.action->purchase && m.action->purchase->isFinish; }, 8.0f));
    m.rig.walkTo(0);
    m.rig.reload();
    m.rig.run(1.6f);
    EXPECT_TRUE(m.box->activeSelf());
    EXPECT_TRUE(m.action->purchase->isFinish);
    EXPECT_FALSE(m.action->object().activeSelf());
    EXPECT_EQ(m.upgrade->id, 5);
    // The one event is from the purchase before the reload; a second would make this 2.
    EXPECT_EQ(m.events("level1-UnlockMoneyBox5"), 1) << "no event on a restore";
    EXPECT_EQ(m.rig.inv->GetCoin(), 40);
}

}  // namespace
