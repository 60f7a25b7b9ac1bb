// The bonus scene played through the input timeline: every pump starts stocked, the groups placed in
// line take the open slides, and riders pay the player straight after their ride.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "customers/CashRegister.h"
#include "customers/ConsumerGroup.h"
#include "customers/SlideController.h"
#include "customers/SlideManager.h"
#include "engine/SceneManager.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "production/Producer.h"
#include "tests/scenario/ParkSession.h"

namespace {

using fp::Types;
using scenario::ParkSession;
using scenario::RunFolder;

constexpr int kSingleRingPay = 12;

// The first scene brings up level scene 1; the bonus scene is loaded over it as the level flow would.
bool enterBonus1(ParkSession& s) {
    if (!s.runUntil([&] { return s.sceneName() == "Level1"; }, 10)) return false;
    s.engine().scenes().loadScene(std::string("Bonus1"));
    return s.runUntil([&] { return s.sceneName() == "Bonus1" && s.find("Player") && s.find("Pump3"); }, 12);
}

TEST(Bonus1Scenario, StockedPumpsGroupsInLineAndRidersPayThePlayerDirectly) {
    RunFolder folder;
    ParkSession s(folder, "4 walkto Pump1Output\n12 walkto Slide1Delivery\n");
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE(enterBonus1(s)) << "scene " << s.sceneName();
    ASSERT_NE(fp::GameManager::gm, nullptr);
    EXPECT_TRUE(fp::GameManager::gm->isBonusLevel);
    EXPECT_EQ(s.world().findObjectOfType<fp::CashRegister>(), nullptr) << "bonus riders pay the player, not a register";

    // The placed groups join the one queue when they start and are filled at once; by the end of
    // the first frame the head group is already on its way to a slide.
    auto* manager = s.world().findObjectOfType<fp::SlideManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->slides.size(), 3u) << "every slide is open";
    s.frame();
    int lastQueued = -1;
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        eng::Object* o = s.find("Group" + std::to_string(b + 1));
        ASSERT_NE(o, nullptr);
        const fp::ConsumerGroup* g = o->get<fp::ConsumerGroup>();
        EXPECT_EQ(g->slideManager.get(), manager);
        EXPECT_FALSE(g->consumers.empty()) << "filled when the spawner started";
        EXPECT_TRUE(g->queueIndex() >= 0 || g->slide) << "queued, or walking to its slide";
        if (g->queueIndex() >= 0) {
            EXPECT_GT(g->queueIndex(), lastQueued) << "in line in scene order";
            lastQueued = g->queueIndex();
        }
    }

    // Every pump starts with 10 boxes and 10 floats (before the first float is handed out).
    for (const char* name : {"Pump1", "Pump2", "Pump3"}) {
        SCOPED_TRACE(name);
        const fp::Producer* p = s.find(name)->get<fp::Producer>();
        EXPECT_EQ(p->inputObjects.size(), 10u);
        EXPECT_EQ(p->outputObjects.size(), 10u);
    }

    // The three groups reach the three slides.
    ASSERT_TRUE(s.runUntil(
        [&] {
            for (const auto& sl : manager->slides)
                if (!sl || !sl->group || sl->group->state != fp::ConsumerGroup::State::READY) return false;
            return true;
        },
        11.5))
        << "each slide holds a group";

    // Five floats from the first pump, delivered to the first slide.
    auto* inv = s.find("Player")->get<fp::PlayerInventory>();
    s.runTo(11.9);
    EXPECT_EQ(inv->items.size(), 5u);
    for (const auto& f : inv->items) EXPECT_EQ(f->type, Types::SINGLERING);
    EXPECT_EQ(inv->coin, 0);

    const fp::SlideController* slide = s.find("Slide1")->get<fp::SlideController>();
    fp::ConsumerGroup* group = slide->group.get();
    ASSERT_NE(group, nullptr);
    int riders = 0;
    for (const auto& t : group->wishList()) riders += t.total;
    ASSERT_GE(riders, 1);

    // Each rider pays its 12 straight to the player once down the slide.
    ASSERT_TRUE(s.runUntil([&] { return inv->coin >= riders * kSingleRingPay; }, 40)) << "coin " << inv->coin;
    s.runTo(s.clock() + 2);
    EXPECT_EQ(inv->coin % kSingleRingPay, 0);
    EXPECT_EQ(s.prefs().getInt(fp::keys::PlayerMoney.name, -1), inv->coin);
}

}  // namespace
