/*
 * Buys slides one after another from a chain of pay-in zones and checks that each purchase reveals
 * its slide and opens the next zone. SlideChain builds the scene in a hook, links zones, actions
 * and slides by index, and hands the zones to the manager as its locked list. Tests walk the
 * player onto a zone to pay, then look at the scene, wallet, prefs and events. Reloads follow,
 * because the order and prices of the chain have to survive with some zones already bought.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/headless/StateDump.h"
#include "customers/Mission.h"
#include "customers/SlideController.h"
#include "customers/SlideManager.h"
#include "economy/BuySlide.h"
#include "economy/EconomyComponents.h"
#include "tests/economy/PayInRig.h"

namespace {

using fp::BuySlide;
using paytest::PayInRig;

// A slide manager with a chain of three slide zones straight ahead of the player (4, 8 and 12
// units away), each zone with its slide beside it. Buying the first one also grows a pool basin.
struct SlideChain {
    PayInRig rig{{}};
    fp::SlideManager* manager = nullptr;
    std::vector<fp::Purchase*> zones;
    std::vector<BuySlide*> actions;
    std::vector<eng::Object*> slides;
    eng::Object* basin = nullptr;

    SlideChain() {
        // Set before build(), which needs the scene. It captures this, so a SlideChain must not be
        // copied or moved.
        rig.extend = [this](PayInRig& r) {
            eng::World& w = r.world();
            // The hook may run again for a reload. Without clearing, index 0 would still name an
            // object of the scene before it.
            zones.clear();
            actions.clear();
            slides.clear();
            eng::Object& m = w.create("Slides");
            manager = &m.add<fp::SlideManager>();
            basin = &w.create("Basin");
            basin->setPosition(eng::Vec3(6, 0, 0));
            // The place and size the basin should reach: from z 0 to z 3 and from scale 1 to 2,
            // which the tests check after the first purchase.
            eng::Object& target = w.create("BasinTarget");
            target.setPosition(eng::Vec3(6, 0, 3));
            target.setLocalScale(eng::Vec3(2));
            for (int k = 0; k < 3; ++k) {
                const std::string n = std::to_string(k + 1);
                eng::Object& area = w.create("Area" + n);
                paytest::ZoneSpec s;
                s.name = "SlideZone" + n;
                s.at = eng::Vec3(0, 1, 4.0f + 4.0f * static_cast<float>(k));
                s.price = 999;  // the manager prices the chain
                eng::Object& z = r.makeZone(s);
                // Each zone gets a parent of its own, so a test can tell that a bought slide was
                // moved in beside its zone.
                z.setParent(&area);
                auto& action = z.add<BuySlide>();
                action.id = k + 1;
                // Made inactive and without a parent, so both its showing and its new parent are
                // the work of the purchase.
                eng::Object& slide = w.create("Slide" + n, nullptr, false);
                slide.setPosition(eng::Vec3(-4, 0, s.at.z));
                slide.add<fp::Mission>();
                action.slideObj = &slide;
                action.slideController = &slide.add<fp::SlideController>();
                if (k == 0) {
                    action.pool = basin;
                    action.newPoolTransform = &target;
                }
                zones.push_back(z.get<fp::Purchase>());
                actions.push_back(&action);
                slides.push_back(&slide);
                // The order of this list is the order of the chain, and the manager sets the
                // prices by it: 25, 50, 100.
                manager->lockedSlides.push_back(zones.back());
            }
        };
        rig.build(1000);
    }
    void reload() { rig.reload(); }
    // Stands on zone k until it is paid, at most 8 s, and returns whether that worked. The zone
    // has to be the open one of the chain. The player ends at 0, off the zones, so the next step
    // starts from a known place.
    bool buy(std::size_t k) {
        rig.walkTo(zones[k]->object().position().z);
        const bool bought = rig.runUntil([&] { return zones[k]->isFinish; }, 8.0f);
        rig.run(1.0f);  // the basin grows, the slide shows, the zone goes
        rig.walkTo(0);
        return bought;
    }
    int events(const std::string& name) const {
        const auto names = rig.eventNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // Tells whether the zone is among the game manager's open purchases. The list holds
    // references, so the raw pointer is wrapped for the comparison.
    bool listed(std::size_t k) const {
        const auto& l = rig.gm->purchaseList;
        return std::find(l.begin(), l.end(), eng::Ref<fp::Purchase>(zones[k])) != l.end();
    }
};

TEST(BuySlide, TheFirstLoadShowsOnlyTheFirstZoneOfTheChainAtTheFirstPrice) {
    SlideChain c;
    EXPECT_TRUE(c.zones[0]->object().activeSelf());
    EXPECT_FALSE(c.zones[1]->object().activeSelf());
    EXPECT_FALSE(c.zones[2]->object().activeSelf());
    EXPECT_EQ(c.zones[0]->price, 25);
    EXPECT_TRUE(c.listed(0));
    EXPECT_FALSE(c.listed(1)) << "a locked zone is not open";
    // Setting the coins triggers a wallet change, which must not bring up the zones still locked.
    c.rig.inv->SetCoin(999);  // the wallet shows every open zone
    EXPECT_FALSE(c.zones[1]->object().activeSelf());
    EXPECT_FALSE(c.zones[2]->object().activeSelf());
}

TEST(BuySlide, BuyingAZoneShowsItsSlideAndTheNextZone) {
    SlideChain c;
    ASSERT_TRUE(c.buy(0));
    EXPECT_TRUE(c.slides[0]->activeSelf());
    // The slide was created without a parent; now it shares the zone's area.
    EXPECT_EQ(c.slides[0]->parent(), c.zones[0]->object().parent());
    EXPECT_FALSE(c.zones[0]->object().activeSelf());
    EXPECT_TRUE(c.zones[1]->object().activeSelf());
    EXPECT_EQ(c.zones[1]->price, 50);
    EXPECT_TRUE(c.zones[1]->readyForAd);
    // 1000 coins less the first price of 25.
    EXPECT_EQ(c.rig.inv->GetCoin(), 975);
    EXPECT_EQ(c.rig.prefs().getInt("1SlideisSold", 0), 1);
    EXPECT_EQ(c.events("level1-UnlockSlide1"), 1);
    EXPECT_EQ(c.manager->slides.size(), 1u);
    ASSERT_EQ(c.rig.gm->slideControllers.size(), 1u);
    EXPECT_EQ(c.rig.gm->slideControllers[0].get(), c.actions[0]->slideController.get());
    // The basin has taken over the target's position and scale.
    EXPECT_NEAR(c.basin->position().z, 3.0f, 0.05f);
    EXPECT_NEAR(c.basin->localScale().x, 2.0f, 0.05f);
}

TEST(BuySlide, AReloadRestoresTheBoughtSlideWithoutSendingItsEventAgain) {
    SlideChain c;
    ASSERT_TRUE(c.buy(0));
    c.reload();
    // Gives the restore time to settle before the scene is read.
    c.rig.run(1.5f);
    EXPECT_TRUE(c.zones[0]->isFinish);
    EXPECT_FALSE(c.zones[0]->object().activeSelf());
    EXPECT_TRUE(c.slides[0]->activeSelf());
    EXPECT_NEAR(c.basin->position().z, 3.0f, 0.05f) << "the basin is in its grown place";
    EXPECT_NEAR(c.basin->localScale().x, 2.0f, 0.05f);
    // The event log outlives the reload, so the one entry is that of the purchase itself.
    EXPECT_EQ(c.events("level1-UnlockSlide1"), 1) << "no event on a restore";
    EXPECT_TRUE(c.zones[1]->object().activeSelf());
    EXPECT_FALSE(c.zones[2]->object().activeSelf());
    ASSERT_EQ(c.rig.gm->slideControllers.size(), 1u);
}

// Ids decide the pref a purchase is stored under, such as 2SlideisSold. If ids were counted afresh
// from the shortened list after a reload, a later slide would take an earlier one's id and its
// purchase would be lost.
TEST(BuySlide, AZoneKeepsItsPlaceInTheChainAfterARestoreSoNoPaidSlideIsLost) {
    SlideChain c;
    ASSERT_TRUE(c.buy(0));
    c.reload();
    // The restore took the first two zones out of the locked list before the manager started.
    EXPECT_EQ(c.actions[1]->id, 2);
    EXPECT_EQ(c.zones[1]->price, 50);
    EXPECT_EQ(c.actions[2]->id, 3);
    EXPECT_EQ(c.zones[2]->price, 100);
    // A different amount makes this a real wallet change, and 900 covers the 150 that the last two
    // zones cost together.
    c.rig.inv->SetCoin(900);
    EXPECT_FALSE(c.zones[2]->object().activeSelf()) << "a locked zone stays hidden on a wallet change";
    EXPECT_FALSE(c.listed(2));

    ASSERT_TRUE(c.buy(1));
    EXPECT_EQ(c.rig.prefs().getInt("2SlideisSold", 0), 1);
    EXPECT_TRUE(c.zones[2]->object().activeSelf());
    EXPECT_EQ(c.zones[2]->price, 100);
    ASSERT_TRUE(c.buy(2));
    EXPECT_EQ(c.rig.prefs().getInt("3SlideisSold", 0), 1);
    EXPECT_EQ(c.events("level1-UnlockSlide3"), 1);

    // This second reload restores the whole chain, with no locked zone left.
    c.reload();
    c.rig.run(1.5f);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_TRUE(c.slides[k]->activeSelf()) << "slide " << k + 1;
        EXPECT_TRUE(c.zones[k]->isFinish) << "zone " << k + 1;
        EXPECT_FALSE(c.zones[k]->object().activeSelf()) << "zone " << k + 1;
    }
    EXPECT_EQ(c.rig.gm->slideControllers.size(), 3u);
}

TEST(BuySlide, TheStateDumpListsEveryPayInZoneInSceneOrderWithItsActionsName) {
    SlideChain c;
    fp::registerEconomyComponents(c.rig.engine->registry());
    ASSERT_TRUE(c.buy(0));
    const nlohmann::json dump = app::StateDump::snapshot(*c.rig.engine);
    const nlohmann::json& zones = dump.at("purchases");
    // One zone is bought, one open and one locked, and all three are listed.
    ASSERT_EQ(zones.size(), 3u) << "hidden zones too";
    const char* names[] = {"SlideZone1", "SlideZone2", "SlideZone3"};
    const bool active[] = {false, true, false};
    // The bought zone shows 0 instead of its 25, as nothing is left to pay; the locked one already
    // has its price.
    const int prices[] = {0, 50, 100};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(zones[k]["name"], names[k]);
        EXPECT_EQ(zones[k]["active"], active[k]) << names[k];
        EXPECT_EQ(zones[k]["price"], prices[k]) << names[k];
        EXPECT_EQ(zones[k]["finished"], k == 0) << names[k];
        EXPECT_EQ(zones[k]["action"], "BuySlide") << names[k];
    }
}

}  // namespace
