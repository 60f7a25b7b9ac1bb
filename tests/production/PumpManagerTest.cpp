/*
 * Checks how buying one pump zone opens the next, and how the owned float skins decide what the
 * pump produces. The chain tests put a manager and its zones into the engine before the rig builds
 * its level, then call the manager directly and look at which zones are active. Skin choice is
 * tried first on a bare manager, as a lookup from owned numbers to a record index, and then in a
 * running level, where the chosen record has to reach the pump before it starts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "economy/Purchase.h"
#include "production/ProductSkinManager.h"
#include "production/PumpManager.h"
#include "tests/production/ProductionRig.h"

namespace {

// Three pump zones in a chain, in a level without a pump or with one.
struct Chain {
    // Members are initialised in declaration order. Placed after `t`, the vectors would be filled
    // before they were constructed, and this pointer would be reset to null after the set-up had
    // assigned it.
    fp::PumpManager* manager = nullptr;  // before `t`, whose set-up fills these in
    std::vector<eng::Object*> zones;
    std::vector<fp::Purchase*> purchases;
    prodtest::RigEngine t;
    explicit Chain(bool withPump)
        : t({}, [&](eng::Engine& e) {
              eng::World& w = e.world();
              // The batch holds back the wake-up until every zone is in lockedPump, so the manager
              // does not wake to a half-filled list.
              w.beginBatch();
              eng::Object& o = w.create("PumpManager");
              manager = &o.add<fp::PumpManager>();
              for (const char* name : {"SinglePumpZone", "MultiplePumpZone", "BananaPumpZone"}) {
                  zones.push_back(&w.create(name));
                  purchases.push_back(&zones.back()->add<fp::Purchase>());
                  manager->lockedPump.push_back(purchases.back());
              }
              w.endBatch();
          }) {
        if (!withPump) t.rig.gm->producers.clear();
    }
};

TEST(PumpManager, HidesTheLockedZonesAndShowsTheFirstOnlyInALevelWithoutAPump) {
    Chain none(false);
    // The rig's pump was found at the manager's wake-up; a level without one is simulated by
    // running the start-up again on an empty pump list.
    none.manager->start();
    EXPECT_TRUE(none.zones[0]->activeSelf());
    EXPECT_FALSE(none.zones[1]->activeSelf());
    EXPECT_FALSE(none.zones[2]->activeSelf());

    Chain some(true);
    ASSERT_FALSE(some.t.rig.gm->producers.empty()) << "the rig's pump is found at the manager's wake-up";
    for (eng::Object* z : some.zones) EXPECT_FALSE(z->activeSelf());
}

TEST(PumpManager, BuyingAPumpZoneRevealsTheNextInOrder) {
    Chain c(true);
    c.manager->UnlockPump(c.purchases[0]);
    EXPECT_TRUE(c.zones[1]->activeSelf());
    EXPECT_TRUE(c.purchases[1]->readyForAd) << "the opened zone may be offered for a rewarded video";
    const auto& open = c.t.rig.gm->purchaseList;
    EXPECT_NE(std::find(open.begin(), open.end(), eng::Ref<fp::Purchase>(c.purchases[1])), open.end());
    EXPECT_FALSE(c.zones[2]->activeSelf());
    EXPECT_TRUE(c.manager->lockedPump.empty() == false);
    c.manager->UnlockPump(c.purchases[1]);
    EXPECT_TRUE(c.zones[2]->activeSelf());
    // The third zone is open but not yet bought, and the list is already empty: a zone's entry
    // does not wait for its own purchase.
    EXPECT_TRUE(c.manager->lockedPump.empty());
}

TEST(ProductSkinManager, ChoosesTheLastOwnedSkinThePumpKnows) {
    fp::ProductSkinManager m;
    m.floatSkins.resize(3);
    m.floatSkins[0].skinType = fp::ProductSkinManager::FLOATDEFAULT;
    m.floatSkins[1].skinType = fp::ProductSkinManager::FLOATDONUT;
    m.floatSkins[2].skinType = fp::ProductSkinManager::FLOATRAINBOW;
    struct Case {
        std::vector<int> owned;
        int index;
    };
    // The order of the owned list decides, not the order of the records: {3, 5} ends on 5, record
    // 2, while {5, 3} ends on 3, record 0. Numbers without a record are passed over, so {4, 9}
    // falls back to 4, record 1. With no match at all, as in {} and {7}, the answer is 0.
    const Case cases[] = {
        {{}, 0}, {{3}, 0}, {{3, 5}, 2}, {{5, 3}, 0}, {{4, 9}, 1}, {{7}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(m.ChooseSkin(c.owned), c.index) << testing::PrintToString(c.owned);
}

TEST(ProductSkinManager, GivesThePumpTheChosenLookBeforeItStarts) {
    // A first run owns only the default float skin (3): the pump takes that record, not record 0.
    fp::ObjectType* chosen = nullptr;
    eng::Object* chosenDeflated = nullptr;
    prodtest::Options opt;
    opt.extend = [&](prodtest::Rig& rig, eng::World& w) {
        eng::Object& donut = w.instantiate(*rig.floatTemplate);
        eng::Object& plain = w.instantiate(*rig.floatTemplate);
        chosen = plain.get<fp::ObjectType>();
        chosenDeflated = &w.create("PlainDeflated", nullptr, false);
        chosenDeflated->add<fp::ObjectType>().type = fp::Types::DEFLATED_blue;
        // The rig leaves the pump without a sign, so one is added here to receive the chosen
        // sprite name.
        rig.pump->spriteRenderer = &w.create("Sign", &rig.pump->object()).add<eng::SpriteLabel>();
        auto& skins = rig.pump->object().add<fp::ProductSkinManager>();
        skins.floatSkins = {
            {fp::ProductSkinManager::FLOATDONUT, rig.pump->deflatedObject, donut.get<fp::ObjectType>(), "donut"},
            {fp::ProductSkinManager::FLOATDEFAULT, chosenDeflated, chosen, "plain"},
        };
    };
    prodtest::RigEngine t(opt);
    fp::Producer& pump = *t.rig.pump;
    EXPECT_EQ(pump.product.get(), chosen);
    EXPECT_EQ(pump.spriteRenderer->sprite, "plain");
    ASSERT_TRUE(pump.deflatedObjectType);
    EXPECT_EQ(pump.deflatedObjectType->type, fp::Types::DEFLATED_blue) << "the pump's working copy is of that look";
    // The pump holds its own instance, parented to itself, and not the template that the skin
    // record points to.
    EXPECT_NE(pump.deflatedObject.get(), chosenDeflated);
    EXPECT_EQ(pump.deflatedObject->parent(), &pump.object());
}

}  // namespace
