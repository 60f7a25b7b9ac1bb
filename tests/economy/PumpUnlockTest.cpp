/*
 * Checks what buying a pump zone sets off and what a restart brings back, for four kinds of zone.
 * PumpLevel builds a scene of two chained zones through the rig's `extend` hook, and `buy` walks
 * the player onto a zone, waits for the payment and walks off again. The tests then read the
 * results from the pump, the customer manager, the stored key, the game manager's lists and the
 * logged events. The parameterised tests take the kind to buy first from the suite, and `nextOf`
 * picks a different one for the second zone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "customers/ConsumerManager.h"
#include "economy/BuyBananaPump.h"
#include "economy/BuyMultiplePump.h"
#include "economy/BuySinglePump.h"
#include "economy/BuyWatermelonPump.h"
#include "economy/ProducerUpgrade.h"
#include "production/ProductSkinManager.h"
#include "production/PumpManager.h"
#include "tests/economy/UpgradeParts.h"

namespace {

using fp::ConsumerManager;
using fp::PumpUnlock;
using paytest::PayInRig;

// One kind of pump zone: its action, its key and the customer manager's switch it sets.
struct PumpKind {
    // Also forms the zone's object name and the test's suffix, so it must stay unique and made of
    // letters, digits or underscores as gtest requires.
    std::string name;
    // Adds the kind's action to the zone object and returns it as the shared base, so the rest of
    // the file needs no kind-specific types.
    std::function<PumpUnlock&(eng::Object&)> add;
    // Stored as 1 once the pump is bought; two zones of the same kind in one level would share it.
    std::string key;
    std::function<bool(const ConsumerManager&)> wished;
};

// The explicit `-> PumpUnlock&` is needed: a plain lambda would return the component by value
// instead of a reference to the one on the object.
const PumpKind kSingle{"Single", [](eng::Object& o) -> PumpUnlock& { return o.add<fp::BuySinglePump>(); },
                       "SinglePumpisSold", [](const ConsumerManager& c) { return c.isSingleRing; }};
const PumpKind kMultiple{"Multiple", [](eng::Object& o) -> PumpUnlock& { return o.add<fp::BuyMultiplePump>(); },
                         "MultiplePumpisSold", [](const ConsumerManager& c) { return c.isMultiRing; }};
const PumpKind kWatermelon{"Watermelon",
                           [](eng::Object& o) -> PumpUnlock& { return o.add<fp::BuyWatermelonPump>(); },
                           "WatermelonPumpisSold", [](const ConsumerManager& c) { return c.isWaterMelongRing; }};
const PumpKind kBanana{"Banana", [](eng::Object& o) -> PumpUnlock& { return o.add<fp::BuyBananaPump>(); },
                       "BananaPumpisSold", [](const ConsumerManager& c) { return c.isBananaRing; }};

// A pump zone with its pump (inactive, a child of the zone, with a body and an upgrade zone).
struct PumpZone {
    fp::Purchase* zone = nullptr;
    PumpUnlock* action = nullptr;
    eng::Object* pump = nullptr;
    eng::Object* body = nullptr;
    fp::ProducerUpgrade* upgrade = nullptr;
};

// Wires one zone by hand. The zone costs 50 and stands on the player's path at x 0, while the pump
// starts inactive at x 8 as the zone's child, so the tests can see it being shown and detached.
// The upgrade zone is a child of the pump and so stays hidden with it. `id` ends up in the unlock
// event's name, such as 3 in "UnlockPump3".
PumpZone makePumpZone(PayInRig& r, const PumpKind& kind, float z, int id) {
    PumpZone p;
    paytest::ZoneSpec s;
    s.name = kind.name + "PumpZone";
    s.at = eng::Vec3(0, 1, z);
    s.price = 50;
    eng::Object& zo = r.makeZone(s);
    p.zone = zo.get<fp::Purchase>();
    p.action = &kind.add(zo);
    p.action->id = id;
    fp::Producer& pump = econtest::pump(r, eng::Vec3(8, 0, z), 9, false);
    pump.object().setParent(&zo);
    pump.object().add<fp::ProductSkinManager>();
    p.pump = &pump.object();
    p.body = &r.world().create("Body", p.pump);
    p.upgrade = &econtest::upgradeZone<fp::ProducerUpgrade>(r, "Upgrade", eng::Vec3(6, 1, z), 999, p.pump);
    p.action->result = p.pump;
    p.action->body = p.body;
    return p;
}

// A level whose pump chain holds the zone of `kind` (4 units ahead of the player, id 3) and then a
// zone of `next` (8 ahead, id 4); the customer manager is disabled, as the scenes have it.
struct PumpLevel {
    // No ready-made zones: the ones of this level come from the `extend` hook below.
    PayInRig rig{{}};
    PumpZone first, second;
    fp::PumpManager* chain = nullptr;
    ConsumerManager* customers = nullptr;

    PumpLevel(const PumpKind& kind, const PumpKind& next, int coins) {
        // The hook stays stored in the rig after the constructor returns. It captures `this` and
        // both kinds by reference, so a PumpLevel must not be copied or moved and the kinds must
        // outlive it.
        rig.extend = [this, &kind, &next](PayInRig& r) {
            customers = &r.gm->object().add<ConsumerManager>();
            customers->setEnabled(false);
            first = makePumpZone(r, kind, 4, 3);
            second = makePumpZone(r, next, 8, 4);
            chain = &r.world().create("Pumps").add<fp::PumpManager>();
            // The order here is the order of unlocking: the first zone shows at the start and the
            // second opens once the first is bought.
            chain->lockedPump = {first.zone, second.zone};
        };
        rig.build(coins);
    }
    // Returns false if the zone is not paid within 8 s. The result is taken before the pop-in, and
    // the player ends at z 0, off the zones at 4 and 8, so nothing more is paid afterwards.
    bool buy(const PumpZone& p) {
        rig.walkTo(p.zone->object().position().z);
        const bool bought = rig.runUntil([&] { return p.zone->isFinish; }, 8.0f);
        rig.run(1.6f);  // the pop-in
        rig.walkTo(0);
        return bought;
    }
    // The list holds references, so the raw pointer is wrapped in one to be compared.
    bool listed(const PumpZone& p) const {
        const auto& l = rig.gm->purchaseList;
        return std::find(l.begin(), l.end(), eng::Ref<fp::Purchase>(p.zone)) != l.end();
    }
    // Counts whole-name matches, level prefix included, so a test can tell one event from a
    // repeated one.
    int events(const std::string& name) const {
        const auto names = rig.eventNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // True once the pump's Producer is in the game manager's list; the tests expect that after a
    // purchase and after a restore.
    bool producing(const PumpZone& p) const {
        const auto& l = rig.gm->producers;
        return std::find(l.begin(), l.end(), eng::Ref<fp::Producer>(p.pump->get<fp::Producer>())) != l.end();
    }
};

// Gives a kind different from `k`, so the two zones have separate sold keys and buying the first
// does not mark the second as sold. Compares names because the test parameter is a copy held by
// gtest, whose address differs from the constants above.
const PumpKind& nextOf(const PumpKind& k) { return k.name == kMultiple.name ? kSingle : kMultiple; }

class PumpZones : public ::testing::TestWithParam<PumpKind> {};

TEST_P(PumpZones, BuyingShowsThePumpLetsCustomersWishForItAndOpensTheNextZone) {
    const PumpKind& kind = GetParam();
    PumpLevel l(kind, nextOf(kind), 100);
    EXPECT_TRUE(l.first.zone->object().activeSelf()) << "the first zone of the chain shows";
    EXPECT_FALSE(l.second.zone->object().activeSelf());
    ASSERT_TRUE(l.buy(l.first));

    EXPECT_TRUE(l.first.pump->activeSelf());
    EXPECT_EQ(l.first.pump->parent(), nullptr) << "the pump stands on its own";
    EXPECT_NEAR(l.first.body->localScale().x, 1.0f, 0.05f) << "popped in to scale 1";
    EXPECT_TRUE(l.producing(l.first));
    // Both pumps carry a ProductSkinManager, so a size of 1 shows that the pump still locked has
    // not registered its own.
    ASSERT_EQ(l.rig.gm->productSkinManagers.size(), 1u);
    EXPECT_TRUE(kind.wished(*l.customers));
    EXPECT_TRUE(l.customers->enabled());
    EXPECT_EQ(l.rig.prefs().getInt(kind.key, 0), 1);
    EXPECT_EQ(l.events("level1-UnlockPump3"), 1);
    EXPECT_EQ(l.first.action->eventName(), "UnlockPump");
    EXPECT_EQ(l.first.upgrade->id, 3) << "the pump's upgrade zone reports the pump's id";
    EXPECT_FALSE(l.first.zone->object().activeSelf());
    EXPECT_FALSE(l.listed(l.first));
    // 100 coins less the price of 50; the second zone has taken nothing.
    EXPECT_EQ(l.rig.inv->GetCoin(), 50);

    EXPECT_TRUE(l.second.zone->object().activeSelf()) << "the next pump zone opens";
    EXPECT_TRUE(l.listed(l.second));
    EXPECT_TRUE(l.second.zone->readyForAd);
}

TEST_P(PumpZones, AReloadRestoresTheBoughtPumpSilently) {
    const PumpKind& kind = GetParam();
    PumpLevel l(kind, nextOf(kind), 100);
    ASSERT_TRUE(l.buy(l.first));
    l.rig.reload();
    l.rig.run(1.6f);
    EXPECT_TRUE(l.first.zone->isFinish);
    EXPECT_FALSE(l.first.zone->object().activeSelf());
    EXPECT_TRUE(l.first.pump->activeSelf());
    EXPECT_TRUE(l.producing(l.first));
    EXPECT_TRUE(kind.wished(*l.customers));
    EXPECT_TRUE(l.customers->enabled());
    // The purchase logged the event once and that record outlives the reload, so an event from the
    // restore would make the count 2.
    EXPECT_EQ(l.events("level1-UnlockPump3"), 1) << "no event on a restore";
    EXPECT_TRUE(l.second.zone->object().activeSelf());
    EXPECT_FALSE(l.second.zone->isFinish);
}

TEST_P(PumpZones, RestoringWhileTheParkIsOpenLeavesTheCustomerManagerDisabled) {
    const PumpKind& kind = GetParam();
    PumpLevel l(kind, nextOf(kind), 0);
    // With no coins nothing can be bought, so the sold key alone has to bring the pump back. Both
    // keys are written before the reload, which is when they are read.
    l.rig.prefs().setInt(kind.key, 1);
    l.rig.prefs().setInt("AmusementParkUnlocked", 1);
    l.rig.reload();
    EXPECT_TRUE(l.first.pump->activeSelf());
    EXPECT_TRUE(kind.wished(*l.customers));
    EXPECT_FALSE(l.customers->enabled()) << "the park's opening enables it";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PumpZones, ::testing::Values(kSingle, kMultiple, kWatermelon, kBanana),
                         [](const auto& info) { return info.param.name; });

// The counterpart of the restore test above: the first pump comes back from its key and leaves the
// manager disabled, then a real purchase of the second one enables it. The second zone has id 4,
// hence "UnlockPump4".
TEST(PumpZones, BuyingAPumpWhileTheParkIsOpenEnablesTheCustomerManager) {
    PumpLevel l(kSingle, kMultiple, 100);
    l.rig.prefs().setInt("SinglePumpisSold", 1);
    l.rig.prefs().setInt("AmusementParkUnlocked", 1);
    l.rig.reload();
    ASSERT_FALSE(l.customers->enabled());
    ASSERT_TRUE(l.buy(l.second));
    EXPECT_TRUE(l.customers->enabled());
    EXPECT_TRUE(l.customers->isMultiRing);
    EXPECT_EQ(l.events("level1-UnlockPump4"), 1);
}

}  // namespace
