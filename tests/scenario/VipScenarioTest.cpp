// VIP customers in the shipped levels: every scene whose groups can be VIP groups has a VIP pump
// that makes unicorns, and in level 4 a VIP group at a slide is served with a unicorn the player
// pumped by hand (walked there through the input timeline).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/headless/Autopilot.h"
#include "app/headless/CommandLine.h"
#include "app/headless/GameSession.h"
#include "app/headless/HeadlessRunner.h"
#include "customers/Consumer.h"
#include "customers/ConsumerManager.h"
#include "customers/Mission.h"
#include "customers/SlideController.h"
#include "engine/BuildList.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/GameRegistry.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "production/VipFloatProducer.h"
#include "tests/scenario/ParkSession.h"
#include "tests/tutorials/GuideDone.h"

namespace {

using scenario::ParkSession;
using scenario::RunFolder;

// True while a slide has a group whose mission holds a unicorn task with a total above zero. A
// slide without a group, mission or task list counts as not wanting one, so this can be asked on
// any frame.
bool wantsUnicorn(const fp::SlideController& s) {
    if (!s.group || !s.mission || !s.mission->tasks) return false;
    for (const fp::BotTask& t : *s.mission->tasks)
        if (t.type == fp::Types::UNICORN && t.total > 0) return true;
    return false;
}

// One engine loads every scene of the build list in turn and inspects it as loaded; no frame is
// run, so nothing a running game would change is seen here.
TEST(VipLevels, EverySceneWithVipGroupsHasAVipPumpThatMakesUnicorns) {
    eng::EngineConfig config;
    config.memoryPrefs = true;
    config.contentDir = std::filesystem::path(FP_SOURCE_DIR) / "content";
    eng::Engine engine(std::move(config));
    fp::registerGameComponents(engine.registry());
    const eng::BuildList& list = engine.scenes().buildList();
    // Keeps the loop below from passing on an empty or unread build list.
    ASSERT_GT(list.count(), 1) << engine.scenes().lastError();
    int withVip = 0;
    for (int i = 0; i < list.count(); ++i) {
        SCOPED_TRACE(list.name(i));
        ASSERT_TRUE(engine.scenes().loadSceneNow(i)) << engine.scenes().lastError();
        const eng::World& w = engine.world();
        // Either source is enough: the game manager's flag, or a single consumer manager with a
        // chance above zero.
        bool vipGroups = fp::GameManager::gm && fp::GameManager::gm->onlyVip;
        for (const fp::ConsumerManager* m : w.findObjectsOfType<fp::ConsumerManager>(true))
            if (m->vipChance > 0) vipGroups = true;
        if (!vipGroups) continue;
        ++withVip;
        bool serves = false;
        // The search takes in inactive objects too, so the pump must also be active in the scene
        // and have a unicorn as its output to count.
        for (const fp::VipFloatProducer* p : w.findObjectsOfType<fp::VipFloatProducer>(true))
            if (p->object().activeInHierarchy() && p->outputObject && p->outputObject->type == fp::Types::UNICORN)
                serves = true;
        EXPECT_TRUE(serves) << "a VIP group here would wait for a unicorn nobody can make";
    }
    // Without this the test would pass if no scene were recognised as having VIP groups.
    EXPECT_GE(withVip, 2) << "levels 4 and 5 have VIP groups";
}

// Level 4: a slide and the banana pump bought, every group a VIP group (as a guide makes it),
// then the player pumps a unicorn and brings it to the first slide.
TEST(VipLevels, AVipGroupAtASlideIsServedWithAUnicornPumpedByHand) {
    RunFolder folder;
    // The times are run seconds counted from the start of the session, intro included. The order
    // matters: the slide has to be bought before a group can wait there, and the unicorn pumped
    // before the walk to the delivery spot.
    ParkSession s(folder,
                  "3 walkto BuySlide1\n"
                  "13 walkto BuyBananaPump\n"
                  "25 walkto VipPumpZone\n"
                  "45 walkto Slide1Delivery\n");
    ASSERT_TRUE(s.ok());
    // Stored before the first frame is run, so the intro already finds level 4 and the money when
    // it picks and loads the scene.
    s.prefs().setInt("PlayerLevel", 4);
    guide::guideDone(s.prefs(), 4);
    s.prefs().setInt("playerMoney", 1000);
    ASSERT_TRUE(s.runUntil([&] { return s.sceneName() == "Level4"; }, 10));
    s.frame();
    fp::ConsumerManager* manager = s.world().findObjectOfType<fp::ConsumerManager>(true);
    ASSERT_NE(manager, nullptr);
    manager->vipChance = 100;

    int served = 0;
    // The hook is static and shared by the whole process, so the previous one is kept to be put
    // back.
    const auto before = fp::Consumer::VipCustomerServed;
    fp::Consumer::VipCustomerServed = [&served] { ++served; };
    eng::Object* player = s.find("Player");
    ASSERT_NE(player, nullptr);
    auto* inv = player->get<fp::PlayerInventory>();
    bool pumped = false, vipWaited = false;
    // Both flags latch, because the unicorn leaves the inventory and the group moves on before the
    // run ends; looking only afterwards would miss them.
    s.onFrame = [&] {
        for (const auto& item : inv->items)
            if (item && item->type == fp::Types::UNICORN) pumped = true;
        if (eng::Object* o = s.find("Slide1"))
            if (auto* slide = o->get<fp::SlideController>(); slide && wantsUnicorn(*slide)) vipWaited = true;
    };
    // The limit is a reading of the run clock, not 90 seconds more from here.
    const bool done = s.runUntil([&] { return served > 0; }, 90);
    s.onFrame = nullptr;
    // Put back ahead of the assertions below, as a failing ASSERT leaves the test at once while
    // the hook still refers to a local.
    fp::Consumer::VipCustomerServed = before;
    ASSERT_FALSE(s.failed());
    EXPECT_TRUE(vipWaited) << "a VIP group came to the first slide";
    EXPECT_TRUE(pumped) << "the VIP pump handed the player a unicorn";
    EXPECT_TRUE(done) << "the VIP rode the slide with it";
    EXPECT_EQ(served, 1);
}

// Level 4 played by the autopilot with every group a VIP group: the bot pumps unicorns by hand and
// the VIPs ride, so no slide is held for ever.
TEST(VipLevels, TheAutopilotPumpsUnicornsForTheVipGroupsOfLevelFour) {
    RunFolder folder;
    std::string error;
    auto args = app::CommandLine::parse({"--headless", "--seed", "1", "--now", "2026-01-01T10:00:00", "--data-dir",
                                         folder.data().string()},
                                        &error);
    ASSERT_TRUE(args) << error;
    int status = 0;
    auto session = app::GameSession::create(*args, true, FP_SOURCE_DIR "/content", &status);
    ASSERT_TRUE(session) << "status " << status;
    eng::Engine& engine = session->engine();
    engine.prefs().setInt("PlayerLevel", 4);
    guide::guideDone(engine.prefs(), 4);
    app::Autopilot bot;
    double clock = 0;
    // The bot acts in the input phase, after the timeline's input for the same clock.
    engine.onInput = [&] {
        session->inputPhase(clock);
        bot.tick(engine);
    };
    int served = 0;
    const auto before = fp::Consumer::VipCustomerServed;
    fp::Consumer::VipCustomerServed = [&served] { ++served; };
    bool vipSet = false;
    while (clock < 300 && served < 2 && !session->contentFailed()) {
        // The clock moves before the frame, so the input phase sees the time at the frame's end,
        // as in ParkSession.
        clock += app::HeadlessRunner::kFrameSeconds;
        engine.runFrame(static_cast<float>(app::HeadlessRunner::kFrameSeconds));
        // Done once, and only after the guide has settled in level 4.
        if (!vipSet && engine.scenes().currentName() == "Level4")
            if (auto* m = engine.world().findObjectOfType<fp::ConsumerManager>(true); m && guide::guideSettled(engine.world())) {
                m->vipChance = 100;
                vipSet = true;
            }
    }
    fp::Consumer::VipCustomerServed = before;
    // The callback refers to the bot and the clock, which are destroyed before the session.
    engine.onInput = nullptr;
    engine.quit();
    session->finish(0);
    ASSERT_TRUE(vipSet) << "level 4 loaded";
    EXPECT_EQ(served, 2) << "two VIPs rode within five game minutes";
    // At least one pumping goal per VIP served; further starts are allowed.
    EXPECT_GE(bot.goalsStarted()[static_cast<int>(app::Autopilot::Goal::PumpUnicorn)], 2);
}

}  // namespace
