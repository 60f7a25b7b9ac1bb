// The fourth level's guide on the shipped level scene: the bot plays it through every step, the
// VIP included, to the next level; the VIP comes with the seventh group; a restart during the VIP
// steps waits for the VIP again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/ConsumerManager.h"
#include "tests/CaseName.h"
#include "tests/tutorials/LevelGuideRig.h"
#include "tutorials/Level4Tut.h"

namespace {

using fp::Level4Tut;
using guide::LevelRun;
using guide::LevelRunOptions;
using guide::RunFolder;
using State = Level4Tut::State;

TEST(Level4Tut, TheBotPlaysEveryStepInOrderToTheNextLevelWithTheVip) {
    RunFolder folder;
    LevelRunOptions o;
    o.level = 4;
    o.autopilot = true;
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    guide::StepTrail<Level4Tut> trail;
    trail.watch(r);
    Level4Tut* g = r.enter<Level4Tut>("Level4");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(r.s.prefs().getInt("PlayerSkate", 0), 1) << "skates from this level on";
    int vipChanceAtSeven = -1, vipChanceElse = -1;
    bool vipStepStoredWaitVip = true;
    auto watch = r.s.onFrame;
    r.s.onFrame = [&] {
        watch();
        Level4Tut* t = r.s.world().findObjectOfType<Level4Tut>();
        const fp::ConsumerManager* m = fp::ConsumerManager::shared;
        if (!t || !m) return;
        if (t->step() == State::WAITVIP && t->isMove) {
            (m->consumerSpawnCount == Level4Tut::kVipGroup ? vipChanceAtSeven : vipChanceElse) = m->vipChance;
        }
        if (t->step() == State::VIP || t->step() == State::PUMPUNICORN)
            vipStepStoredWaitVip = vipStepStoredWaitVip && r.stored("Level4") == static_cast<int>(State::WAITVIP);
    };
    ASSERT_TRUE(r.s.runUntil([&] { return r.s.sceneName() != "Level4"; }, 2400)) << "steps seen: " << trail.text();
    EXPECT_EQ(trail.text(), "MONEY BUYSLIDE BUYPUMP WAITVIP VIP PUMPUNICORN WAITFINAL FINAL ");
    EXPECT_EQ(trail.mismatches({{"MONEY", "Your money is waiting for you @ StartMoney"},
                                {"BUYSLIDE", "Unlock slide @ BuySlide1"},
                                {"BUYPUMP", "Unlock pump @ BuyBananaPump"},
                                {"WAITVIP", "hidden"},
                                {"VIP", "You have a special visitor @ Vip"},
                                {"FINAL", "You can unlock the next level @ BuyLevel"}}),
              "");
    // The bot pumps the unicorn on its way to the VIP: PUMPUNICORN is done as it begins.
    EXPECT_EQ(vipChanceElse, 0);
    EXPECT_EQ(vipChanceAtSeven, 100);
    EXPECT_TRUE(vipStepStoredWaitVip) << "a restart looks for the VIP again";
    EXPECT_EQ(guide::levelEvents(folder, 4, {"UnicornPumpedForVip"}).size(), 1u);
}

struct ResumeCase {
    const char* name;
    int stored;
    State resumes;
    bool zonesShown;   // every unfinished zone (the second slide's) shown
};

class Level4TutResume : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(Level4TutResume, AStoredStepResumesWhereTheRoadSays) {
    const ResumeCase& c = GetParam();
    RunFolder folder;
    LevelRunOptions o;
    o.level = 4;
    o.stored = [&](eng::PreferenceStore& p) {
        p.setInt("Level4", c.stored);
        p.setInt("playerMoney", 40);
        p.setInt("willMoneySpawn", 1);
        p.setInt("1SlideisSold", 1);
        p.setInt("BananaPumpisSold", 1);
    };
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    Level4Tut* g = r.enter<Level4Tut>("Level4");
    ASSERT_NE(g, nullptr);
    r.s.runTo(r.s.clock() + 0.5);
    EXPECT_EQ(fp::Level4Tut::StateName(g->state), std::string(fp::Level4Tut::StateName(c.resumes)));
    EXPECT_EQ(r.zoneShown("BuySlide2"), c.zonesShown);
    EXPECT_EQ(r.wallet()->coin, 40) << "only a fresh level empties the wallet";
}

INSTANTIATE_TEST_SUITE_P(
    Level4Tut, Level4TutResume,
    ::testing::Values(ResumeCase{"wait vip", 3, State::WAITVIP, true}, ResumeCase{"vip", 4, State::WAITVIP, true},
                      ResumeCase{"pump unicorn", 5, State::WAITVIP, true},
                      ResumeCase{"a damaged step passes over what is bought", 77, State::WAITVIP, true},
                      ResumeCase{"wait final", 10, State::WAITFINAL, true}),
    [](const ::testing::TestParamInfo<ResumeCase>& i) { return fptest::caseName(i.param.name); });

// In the AmusementPark cohorts the fourth level's water park is scene 16: the park zone waits
// for the purchases only, so the level ends inside the park whether or not the VIP came.
TEST(Level4Tut, InTheParkTheBotEndsTheLevelInsideThePark) {
    RunFolder folder;
    LevelRunOptions o;
    o.level = 4;
    o.cohort = "AmusementPark - iOS";
    o.autopilot = true;
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    guide::StepTrail<Level4Tut> trail;
    trail.watch(r);
    ASSERT_NE(r.enter<Level4Tut>("Level16"), nullptr);
    ASSERT_TRUE(r.s.runUntil([&] { return r.s.sceneName() != "Level16"; }, 3600)) << "steps seen: " << trail.text();
    EXPECT_EQ(trail.text().rfind("MONEY BUYSLIDE BUYPUMP WAITVIP ", 0), 0u) << trail.text();
    EXPECT_EQ(r.s.prefs().getInt("PlayerLevel", 0), 5);
}

}  // namespace
