// The third level's guide on the shipped level scene: the bot plays it through every step to the
// next level; the skate step resumed after a restart gives no second gift; the worker step waits
// for the pumper hire itself, not for a pumper a daily reward brought.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/GameManager.h"
#include "progression/GiftManager.h"
#include "tests/CaseName.h"
#include "tests/tutorials/LevelGuideRig.h"
#include "tutorials/Level3Tut.h"

namespace {

using fp::Level3Tut;
using guide::LevelRun;
using guide::LevelRunOptions;
using guide::RunFolder;
using State = Level3Tut::State;

TEST(Level3Tut, TheBotPlaysEveryStepInOrderToTheNextLevel) {
    RunFolder folder;
    LevelRunOptions o;
    o.level = 3;
    o.autopilot = true;
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    guide::StepTrail<Level3Tut> trail;
    trail.watch(r);
    ASSERT_NE(r.enter<Level3Tut>("Level3"), nullptr);
    ASSERT_TRUE(r.s.runUntil([&] { return r.s.sceneName() != "Level3"; }, 2400)) << "steps seen: " << trail.text();
    EXPECT_EQ(trail.text(), "MONEY SKATE BUYSLIDE BUYPUMP BUYSECONDPUMP DEFRING2 WAITSERVER BUYSERVER WAITCARRIERSERVER "
                            "BUYCARRIERSERVER WAITFINAL FINAL ");
    EXPECT_EQ(trail.mismatches({{"MONEY", "Your money is waiting for you @ StartMoney"},
                                {"SKATE", "You have a gift @ GiftSpot"},
                                {"BUYSLIDE", "Unlock slide @ BuySlide1"},
                                {"BUYPUMP", "Unlock pump @ BuySinglePump"},
                                {"BUYSECONDPUMP", "Unlock second pump! @ BuyMultiplePump"},
                                {"DEFRING2", "Go and help more customers to have fun @ BoxArea"},
                                {"WAITSERVER", "hidden"},
                                {"BUYSERVER", "Hire worker @ HirePumper"},
                                {"FINAL", "You can unlock the next level @ BuyLevel"}}),
              "");
    EXPECT_EQ(r.s.prefs().getInt("PlayerSkate", 0), 1) << "the gift of the skate step was worn";
    EXPECT_EQ(guide::levelEvents(folder, 3, {"PresentSpawned 1-RollerBlade"}).size(), 1u);
}

// After DEFRING2 the stored step is SKATE: a restart runs the skate step again with the skate on.
struct SkateCase {
    const char* name;
    int skate;          // "PlayerSkate" in storage
    bool dropsGift;     // a gift box comes down
    State after;        // the step 2 s later
};

class Level3TutSkate : public ::testing::TestWithParam<SkateCase> {};

TEST_P(Level3TutSkate, ResumedAtTheSkateStepDropsAGiftOnlyWithoutTheSkate) {
    const SkateCase& c = GetParam();
    RunFolder folder;
    LevelRunOptions o;
    o.level = 3;
    o.stored = [&](eng::PreferenceStore& p) {
        p.setInt("Level3", static_cast<int>(State::SKATE));
        p.setInt("PlayerSkate", c.skate);
        p.setInt("willMoneySpawn", 1);
    };
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    Level3Tut* g = r.enter<Level3Tut>("Level3");
    ASSERT_NE(g, nullptr);
    fp::GiftManager* gifts = r.s.world().findObjectOfType<fp::GiftManager>();
    ASSERT_NE(gifts, nullptr);
    int frames = 0, inPlay = 0;
    r.s.onFrame = [&] {
        ++frames;
        inPlay += gifts->spawnGift ? 1 : 0;
    };
    r.s.runTo(r.s.clock() + 2);
    EXPECT_EQ(fp::Level3Tut::StateName(g->state), std::string(fp::Level3Tut::StateName(c.after)));
    EXPECT_EQ(inPlay > 0, c.dropsGift);
    EXPECT_EQ(guide::levelEvents(folder, 3, {"PresentSpawned 1-RollerBlade"}).size(), c.dropsGift ? 1u : 0u)
        << "one box at most, over " << frames << " frames";
    EXPECT_EQ(r.s.prefs().getInt("RecievedGiftCount", 0), 0) << "no gift counted as taken";
    if (c.dropsGift) {
        EXPECT_EQ(g->Title(), "You have a gift");
        EXPECT_TRUE(LevelRun::showing(*g));
    }
}

INSTANTIATE_TEST_SUITE_P(Level3Tut, Level3TutSkate,
                         ::testing::Values(SkateCase{"skate owned", 1, false, State::BUYSLIDE},
                                           SkateCase{"no skate yet", 0, true, State::SKATE}),
                         [](const ::testing::TestParamInfo<SkateCase>& i) { return fptest::caseName(i.param.name); });

// A pumper that a daily reward brought works in the level, but the hire step still waits for the
// hire; a stored hire moves it on.
struct PumperCase {
    const char* name;
    bool dailyPumper;
    const char* hired;  // "PumperisSold"
    State after;
};

class Level3TutPumper : public ::testing::TestWithParam<PumperCase> {};

TEST_P(Level3TutPumper, TheHireStepEndsWithTheHireItself) {
    const PumperCase& c = GetParam();
    RunFolder folder;
    LevelRunOptions o;
    o.level = 3;
    o.stored = [&](eng::PreferenceStore& p) {
        p.setInt("Level3", static_cast<int>(State::BUYSERVER));
        p.setInt("PlayerSkate", 1);
        p.setInt("willMoneySpawn", 1);
        p.setString("PumperisSold", c.hired);
        if (c.dailyPumper) p.setString("RewardTime2", "01.01.2026 10:00:00");  // day 3: a pumper, started now
    };
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    Level3Tut* g = r.enter<Level3Tut>("Level3");
    ASSERT_NE(g, nullptr);
    r.s.runTo(r.s.clock() + 1);
    ASSERT_NE(fp::GameManager::gm, nullptr);
    EXPECT_EQ(!fp::GameManager::gm->pumperServer.empty(), c.dailyPumper || c.hired[0] == '1');
    EXPECT_EQ(fp::Level3Tut::StateName(g->state), std::string(fp::Level3Tut::StateName(c.after)));
}

INSTANTIATE_TEST_SUITE_P(Level3Tut, Level3TutPumper,
                         ::testing::Values(PumperCase{"daily pumper only", true, "0_0", State::BUYSERVER},
                                           PumperCase{"no pumper", false, "0_0", State::BUYSERVER},
                                           PumperCase{"hired", false, "1_1", State::WAITCARRIERSERVER}),
                         [](const ::testing::TestParamInfo<PumperCase>& i) { return fptest::caseName(i.param.name); });

// In the AmusementPark cohorts the third level's water park is scene 15; after the workers the
// guide points at the park zone, the dispenser and a stand, then the level zone inside the park.
TEST(Level3Tut, InTheParkTheBotGoesThroughTheParkStepsToTheNextLevel) {
    RunFolder folder;
    LevelRunOptions o;
    o.level = 3;
    o.cohort = "AmusementPark - Android";
    o.autopilot = true;
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    guide::StepTrail<Level3Tut> trail;
    trail.watch(r);
    ASSERT_NE(r.enter<Level3Tut>("Level15"), nullptr);
    ASSERT_TRUE(r.s.runUntil([&] { return r.s.sceneName() != "Level15"; }, 3600)) << "steps seen: " << trail.text();
    EXPECT_EQ(trail.text(), "MONEY SKATE BUYSLIDE BUYPUMP BUYSECONDPUMP DEFRING2 WAITSERVER BUYSERVER WAITCARRIERSERVER "
                            "BUYCARRIERSERVER WAITPARK PARK COLLECTTICKET DELIVERTICKET WAITFINAL FINAL ");
    EXPECT_EQ(trail.mismatches({{"PARK", "Your park is ready to build! @ BuyPark"},
                                {"COLLECTTICKET", "Collect tickets @ TicketDispenser"},
                                {"DELIVERTICKET", "Deliver tickets @ WhirlwindStand"}}),
              "");
}

}  // namespace
