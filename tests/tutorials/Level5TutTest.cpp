// The guide of level 5 on, and of the bonus levels, on the shipped scenes; and the level prices the
// guides set in each cohort.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless/StateDump.h"
#include "customers/ConsumerManager.h"
#include "economy/Purchase.h"
#include "player/Cam.h"
#include "frame/Keys.h"
#include "frame/PositionText.h"
#include "tests/CaseName.h"
#include "tests/tutorials/LevelGuideRig.h"
#include "tutorials/BonusLevelTut.h"
#include "tutorials/Level2Tut.h"
#include "tutorials/Level3Tut.h"
#include "tutorials/Level4Tut.h"
#include "tutorials/Level5Tut.h"

namespace {

using fp::Level5Tut;
using guide::LevelRun;
using guide::LevelRunOptions;
using guide::RunFolder;
using State = Level5Tut::State;

// One play of the bot. In the park cohort level 5 runs in another scene, with its own steps after
// BUYPUMP, so cohort, scene and road have to be changed together.
struct RoadCase {
    const char* name;
    int level;
    const char* cohort;
    const char* scene;
    // Step names as StepTrail::text() joins them, with one space after each, the last one
    // included; without that final space the exact comparison outside the park would fail.
    const char* road;
};

class Level5TutRoad : public ::testing::TestWithParam<RoadCase> {};

// The trail is hooked up before the guide is entered, so the first step is caught as it begins;
// from there the bot plays on alone until the scene changes.
TEST_P(Level5TutRoad, TheBotPlaysEveryStepInOrderToTheNextLevel) {
    const RoadCase& c = GetParam();
    RunFolder folder;
    LevelRunOptions o;
    o.level = c.level;
    o.cohort = c.cohort;
    o.autopilot = true;
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    guide::StepTrail<Level5Tut> trail;
    trail.watch(r);
    Level5Tut* g = r.enter<Level5Tut>(c.scene);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(fp::ConsumerManager::shared->vipChance, Level5Tut::kLateVipChance);
    // The limit is a time on the session's clock, not a span counted from here. A run that reaches
    // it prints the steps seen so far, which shows where the bot stopped.
    ASSERT_TRUE(r.s.runUntil([&] { return r.s.sceneName() != c.scene; }, 3600)) << "steps seen: " << trail.text();
    // In the park the bot may pay the level zone before it walks past the stand the arrow shows
    // (it feeds the stand with the fewest tickets): the road then ends at DELIVERTICKET.
    const bool park = std::string(c.cohort).rfind("AmusementPark", 0) == 0;
    // rfind with start 0 can match only at the very beginning, so this is a prefix test: further
    // steps may follow the road in the park.
    EXPECT_EQ(trail.text().rfind(c.road, 0), 0u) << trail.text();
    std::map<std::string, std::string> want = {{"MONEY", "Your money is waiting for you @ StartMoney"},
                                               {"BUYSLIDE", "Unlock slide @ BuySlide1"},
                                               {"BUYPUMP", "Unlock pump @ BuyWatermelonPump"}};
    // mismatches() compares only the steps in the map; a step without an entry here, such as
    // WAITPARK, is checked for its order alone.
    if (park) {
        want.insert({{"PARK", "Your park is ready to build! @ BuyPark"},
                     {"COLLECTTICKET", "Collect tickets @ TicketDispenser"},
                     {"DELIVERTICKET", "Deliver tickets @ WhirlwindStand"}});
    } else {
        // Outside the park nothing may follow FINAL, so the whole text must match and not just its
        // beginning.
        EXPECT_EQ(trail.text(), c.road);
        want.insert({{"WAITFINAL", "hidden"}, {"FINAL", "You can unlock the next level @ BuyLevel"}});
    }
    // An empty string means that no screen differed. Otherwise it lists each differing step with
    // what was seen and what was wanted; a step that did not come up reads "never".
    EXPECT_EQ(trail.mismatches(want), "");
}

INSTANTIATE_TEST_SUITE_P(
    Level5Tut, Level5TutRoad,
    ::testing::Values(RoadCase{"level 5", 5, "", "Level5", "MONEY BUYSLIDE BUYPUMP WAITFINAL FINAL "},
                      RoadCase{"level 5 in the park", 5, "AmusementPark - iOS", "Level17",
                               "MONEY BUYSLIDE BUYPUMP WAITPARK PARK COLLECTTICKET DELIVERTICKET "}),
    [](const ::testing::TestParamInfo<RoadCase>& i) { return fptest::caseName(i.param.name); });

// ---- the level prices ------------------------------------------------------------------------------

struct PriceCase {
    const char* name;
    int level;
    const char* cohort;
    // An empty name makes enter() take whichever scene comes after Intro.
    const char* scene;
    // What the zone still costs once the level runs, with the stored payment already taken off; 0
    // means the price in the scene file, less that payment.
    int price;
    int paid = 0;   // already paid into the level zone (stored) before the level loads
};

class LevelGuidePrice : public ::testing::TestWithParam<PriceCase> {};

// The level zone's price as the scene file `scene` sets it.
int scenePrice(const std::string& scene) {
    std::ifstream in(std::string(FP_SOURCE_DIR "/content/scenes/") + scene + ".json");
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    // Goes from the object LevelZone to its direct child BuyLevel and on to that child's Purchase
    // component. A result of -1 stands for a zone or price that was not found.
    for (const auto& o : doc["objects"])
        if (o.value("name", "") == "LevelZone")
            for (const auto& c : o["children"])
                if (c.value("name", "") == "BuyLevel")
                    for (const auto& k : c["components"])
                        if (k.value("type", "") == "Purchase") return k.value("price", -1);
    return -1;
}

// Hands the guide back as the shared base class, so that the calls with different guide types can
// stand in one ?: chain.
template <class G>
const fp::LevelGuide* guideIn(LevelRun& r, const char* scene) {
    return r.enter<G>(scene);
}

TEST_P(LevelGuidePrice, TheLevelZoneCostsWhatTheGuideSays) {
    const PriceCase& c = GetParam();
    RunFolder folder;
    LevelRunOptions o;
    o.level = c.level;
    o.cohort = c.cohort;
    o.stored = [&](eng::PreferenceStore& p) {
        // The amount is stored under a key made from a position, so these coordinates have to
        // agree with the level zone's place in the scene. It must be in storage before the level
        // loads, because the zone's remaining price is worked out from it.
        if (c.paid > 0) p.setInt(fp::keys::compose(fp::positionText(eng::Vec3(19, 0, 14)), "PaidCoin"), c.paid);
    };
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    // Levels 2 to 4 have guide types of their own, and the higher levels in the table share
    // Level5Tut. Only the branch that is taken enters a scene.
    const fp::LevelGuide* g = c.level == 2   ? guideIn<fp::Level2Tut>(r, c.scene)
                              : c.level == 3 ? guideIn<fp::Level3Tut>(r, c.scene)
                              : c.level == 4 ? guideIn<fp::Level4Tut>(r, c.scene)
                                             : guideIn<Level5Tut>(r, c.scene);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->levelBuy.get(), nullptr);
    // The scene file is looked up by the name of the scene that really runs, since the case that
    // expects the scene's own price leaves its scene name empty.
    EXPECT_EQ(g->levelBuy->price, c.price > 0 ? c.price : scenePrice(r.s.sceneName()) - c.paid) << r.s.sceneName();
}

// The part-paid cases are the full price less the payment: 10000 - 300 = 9700 for level 8, and 800
// - 50 = 750 for level 2 at the level up price. Level 8 costs 10000 with and without that cohort.
INSTANTIATE_TEST_SUITE_P(
    LevelGuide, LevelGuidePrice,
    ::testing::Values(PriceCase{"level 2 level up price", 2, "LevelUpPrice - iOS", "Level2", 800},
                      PriceCase{"level 2 default", 2, "", "Level2", 600},
                      PriceCase{"level 3 level up price", 3, "LevelUpPrice - Android", "Level3", 1500},
                      PriceCase{"level 4 level up price", 4, "LevelUpPrice - iOS", "Level4", 2500},
                      PriceCase{"level 5 level up price", 5, "LevelUpPrice - iOS", "Level5", 4000},
                      PriceCase{"level 5 default", 5, "", "Level5", 3000},
                      PriceCase{"level 7 default", 7, "", "Level7", 7000},
                      PriceCase{"level 8 default", 8, "", "Level8", 10000},
                      PriceCase{"level 9 default", 9, "", "Level9", 12000},
                      PriceCase{"level 8 level up price", 8, "LevelUpPrice - iOS", "Level8", 10000},
                      PriceCase{"level 14 default", 14, "", "", 22000},
                      PriceCase{"level 14 in the park keeps the scene price", 14, "AmusementPark - iOS", "", 0},
                      PriceCase{"level 8 with a part paid", 8, "", "Level8", 9700, 300},
                      PriceCase{"level 2 level up price with a part paid", 2, "LevelUpPrice - iOS", "Level2", 750, 50}),
    [](const ::testing::TestParamInfo<PriceCase>& i) { return fptest::caseName(i.param.name); });

// ---- the bonus levels ------------------------------------------------------------------------------

TEST(BonusLevelTut, PointsAtTheLevelZoneOnceAffordableAndStoresNothing) {
    RunFolder folder;
    LevelRunOptions o;
    o.level = 4;
    o.cohort = "BundleNewLevels - iOS";
    // The bonus entry is stored as a string, and together with the cohort it makes the session
    // load Bonus1 although the stored level is 4.
    o.stored = [](eng::PreferenceStore& p) { p.setString("BonusLevel", "0"); };
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    fp::BonusLevelTut* g = r.enter<fp::BonusLevelTut>("Bonus1");
    ASSERT_NE(g, nullptr);
    r.s.runTo(r.s.clock() + 1);
    EXPECT_EQ(g->step(), fp::BonusLevelTut::State::WAITFINAL);
    EXPECT_FALSE(LevelRun::showing(*g));
    // Exactly the price, with nothing to spare: having the same amount is already enough for the
    // step to change.
    r.wallet()->SetCoin(g->levelBuy->price);
    r.s.runTo(r.s.clock() + 0.1);
    EXPECT_EQ(g->step(), fp::BonusLevelTut::State::FINAL);
    EXPECT_TRUE(LevelRun::showing(*g));
    EXPECT_EQ(g->Title(), "You can unlock the next level");
    EXPECT_EQ(r.arrowSpot(*g), "BuyLevel");
}

// ---- the trash detour ------------------------------------------------------------------------------

// A full load of boxes while the pump is full on both stacks sends the player to the trash; one box
// thrown away brings the step back. The detour is never stored.
TEST(Level5Tut, AFullLoadOfBoxesAtAFullPumpDetoursToTheTrashAndBack) {
    RunFolder folder;
    LevelRunOptions o;
    o.level = 6;
    // Each line is a time in seconds and a command. Three loads are carried to the pump to fill
    // it; the fourth is picked up from 52 s on and has nowhere to go, which is what brings on the
    // detour.
    o.timeline =
        "1 walkto BoxArea\n10 walkto SinglePumpInput\n20 walkto BoxArea\n28 walkto SinglePumpInput\n"
        "36 walkto BoxArea\n44 walkto SinglePumpInput\n52 walkto BoxArea\n62 walkto BoxArea\n";
    o.stored = [](eng::PreferenceStore& p) {
        // The guide keeps its step under "Level5" on level 6 too. Starting at WAITFINAL with the
        // pump sold skips the purchases, so the timeline only has to deal with boxes.
        p.setInt("Level5", static_cast<int>(State::WAITFINAL));
        p.setInt("willMoneySpawn", 1);
        p.setInt("SinglePumpisSold", 1);
    };
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    Level5Tut* g = r.enter<Level5Tut>("Level6");
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(r.s.runUntil([&] { return g->step() == State::GARBAGE; }, 75)) << "no detour";
    EXPECT_TRUE(g->Stuck());
    // The interrupted step is kept in oldState, and the guide returns to it from there once the
    // load is lighter.
    EXPECT_EQ(g->oldState, static_cast<int>(State::WAITFINAL));
    // The step's number changes before its title and arrow do; a few more frames let the entry of
    // GARBAGE run.
    r.s.runTo(r.s.clock() + 0.1);
    EXPECT_EQ(g->Title() + " @ " + r.arrowSpot(*g), "Dispose unnecessary loads here @ Trash");
    EXPECT_TRUE(LevelRun::showing(*g));
    EXPECT_EQ(r.stored("Level5"), static_cast<int>(State::WAITFINAL)) << "the detour is not stored";
    r.warpTo("Trash");
    // The limit is a clock time, so the current clock is added to allow ten more seconds.
    ASSERT_TRUE(r.s.runUntil([&] { return g->step() != State::GARBAGE; }, r.s.clock() + 10)) << "still at the trash";
    EXPECT_EQ(g->step(), State::WAITFINAL);
    EXPECT_EQ(r.stored("Level5"), static_cast<int>(State::WAITFINAL));
}

// ---- the camera ------------------------------------------------------------------------------------

// An arrow that lands far from the player takes the camera to it for 1.5 s in the guides of levels
// 2 to 4; the guide of level 5 on leaves the camera on the player.
struct PanCase {
    const char* name;
    int level;
    bool pans;
};

class LevelGuidePan : public ::testing::TestWithParam<PanCase> {};

TEST_P(LevelGuidePan, AFarArrowPansTheCameraOnlyBeforeLevelFive) {
    const PanCase& c = GetParam();
    RunFolder folder;
    LevelRunOptions o;
    o.level = c.level;
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    const std::string scene = "Level" + std::to_string(c.level);
    // Both branches are cast because pointers to two different guide types have no common type in
    // a ?: expression.
    fp::LevelGuide* g = c.level == 2 ? static_cast<fp::LevelGuide*>(r.enter<fp::Level2Tut>(scene))
                                     : static_cast<fp::LevelGuide*>(r.enter<Level5Tut>(scene));
    ASSERT_NE(g, nullptr);
    r.s.runTo(r.s.clock() + 0.5);
    fp::Cam* cam = r.s.world().findObjectOfType<fp::Cam>();
    eng::Object* player = r.find("Player");
    ASSERT_TRUE(cam && player);
    // Standing at the level zone puts the player far from the spot the arrow is about to move to;
    // the distance is what can start a pan.
    r.warpTo("BuyLevel");
    r.s.frame();
    g->MoveArrow(1);
    // cam->player is whatever the camera follows, so a pan shows up as the arrow standing there in
    // the player's place.
    EXPECT_EQ(cam->player.get(), c.pans ? g->arrow.get() : player);
    // A pan lasts 1.5 s, so after 1.6 s the camera must be back. For level 6 both checks expect
    // the player, as no pan starts.
    r.s.runTo(r.s.clock() + 1.6);
    EXPECT_EQ(cam->player.get(), player);
}

INSTANTIATE_TEST_SUITE_P(LevelGuide, LevelGuidePan,
                         ::testing::Values(PanCase{"level 2", 2, true}, PanCase{"level 6", 6, false}),
                         [](const ::testing::TestParamInfo<PanCase>& i) { return fptest::caseName(i.param.name); });

// ---- the state dump --------------------------------------------------------------------------------

TEST(Level5Tut, TheStateDumpNamesTheGuideItsStepAndWhatItShows) {
    RunFolder folder;
    LevelRunOptions o;
    o.level = 6;
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    ASSERT_NE(r.enter<Level5Tut>("Level6"), nullptr);
    r.s.runTo(r.s.clock() + 0.2);
    nlohmann::json dump = nlohmann::json::object();
    // Each contributor writes its own part into the same object; the guide's part is found under
    // "tutorial".
    for (const auto& c : app::standardStateContributors()) c(dump, r.s.engine());
    EXPECT_EQ(dump["tutorial"]["name"], "Level5Tut");
    EXPECT_EQ(dump["tutorial"]["step"], "MONEY");
    EXPECT_EQ(dump["tutorial"]["stepNumber"], 0);
    EXPECT_EQ(dump["tutorial"]["shown"], true);
    EXPECT_EQ(dump["tutorial"]["title"], "Your money is waiting for you");
}

}  // namespace
