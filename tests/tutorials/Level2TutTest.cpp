// The second level's guide on the shipped level scene: the bot plays it from a fresh level to the
// next one through every step; a stored step resumes where the road says; the cohorts change the
// price, the road and (AmusementPark) add the park intro.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "economy/Purchase.h"
#include "player/Cam.h"
#include "tests/CaseName.h"
#include "tests/tutorials/LevelGuideRig.h"
#include "tutorials/Level2Tut.h"

namespace {

using fp::Level2Tut;
using guide::LevelRun;
using guide::LevelRunOptions;
using guide::RunFolder;
using State = Level2Tut::State;

struct RoadCase {
    const char* name;
    const char* cohort;
    const char* scene;
    const char* road;
    std::vector<std::string> events;
};

// What each step shows (see guide::StepTrail), as the level-2 guide's table says; the steps the
// bot cannot have done before they come (it buys what the open zones offer as it goes).
const std::map<std::string, std::string> kLevel2Screens = {
    {"BUYSLIDE", "Unlock slide @ BuySlide1"},
    {"BUYPUMP", "Unlock pump @ BuySinglePump"},
    {"BUYPUMP2", "Unlock pump @ BuyMultiplePump"},
    {"DEFRING2", "Go and help more customers to have fun @ BoxArea"},
    {"WAITFINAL", "hidden"},
    {"FINAL", "You can unlock the next level @ BuyLevel"},
};
const std::map<std::string, std::string> kMoneyScreen = {{"MONEY", "Your money is waiting for you @ StartMoney"}};
const std::map<std::string, std::string> kPlayerSlideScreens = {
    {"WAITPLAYERSLIDE", "hidden"},
    {"PLAYERSLIDE", "It\u2019s your turn to slide! @ BuyPlayerPool"},
};
const std::map<std::string, std::string> kParkScreens = {
    {"WAITPARK", "hidden"},
    {"PARK", "Your park is ready to build! @ BuyPark"},
    {"COLLECTTICKET", "Collect tickets @ TicketDispenser"},
    {"DELIVERTICKET", "Deliver tickets @ WhirlwindStand"},
};

class Level2TutRoad : public ::testing::TestWithParam<RoadCase> {};

TEST_P(Level2TutRoad, TheBotPlaysEveryStepInOrderToTheNextLevel) {
    const RoadCase& c = GetParam();
    RunFolder folder;
    LevelRunOptions o;
    o.cohort = c.cohort;
    o.autopilot = true;
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    guide::StepTrail<Level2Tut> trail;
    trail.watch(r);
    ASSERT_NE(r.enter<Level2Tut>(c.scene), nullptr);
    ASSERT_TRUE(r.s.runUntil([&] { return r.s.sceneName() != c.scene; }, 2400))
        << "steps seen: " << trail.text() << "; park opened " << r.s.prefs().getInt("AmusementParkUnlocked", 0)
        << ", capacity record " << r.s.prefs().getString("Player", "") << ", capacity zone shown "
        << r.zoneShown("UpgradePlayer") << ", wallet " << (r.wallet() ? r.wallet()->coin : -1);
    EXPECT_EQ(trail.text(), c.road);
    const std::string cohort = c.cohort;
    const bool park = cohort.rfind("AmusementPark", 0) == 0;
    EXPECT_EQ(trail.mismatches(kLevel2Screens), "");
    if (!park) {
        EXPECT_EQ(trail.mismatches(kMoneyScreen), "");  // in the park the intro's seconds bring the money
    } else {
        EXPECT_EQ(trail.mismatches(kParkScreens), "");
    }
    if (cohort.rfind("NewCashier", 0) != 0) {
        EXPECT_EQ(trail.mismatches(kPlayerSlideScreens), "");
    }
    EXPECT_EQ(guide::levelEvents(folder, 2, {"CollectedStartMoney", "UnlockEmployeeSlide"}), c.events);
    EXPECT_FALSE(r.s.prefs().hasKey("Level2")) << "the guide's step went with the level";
}

INSTANTIATE_TEST_SUITE_P(
    Level2Tut, Level2TutRoad,
    ::testing::Values(
        RoadCase{"default", "", "Level2",
                 "MONEY BUYSLIDE BUYPUMP BUYPUMP2 DEFRING2 WAITPLAYERSLIDE PLAYERSLIDE WAITICECREAM ICECREAM "
                 "WAITUPGRADEPLAYER UPGRADEPLAYER WAITSERVER BUYSERVER WAITFINAL FINAL ",
                 {"CollectedStartMoney", "UnlockEmployeeSlide"}},
        RoadCase{"new cashier", "NewCashier - iOS", "Level2",
                 "MONEY BUYSLIDE BUYPUMP BUYPUMP2 DEFRING2 WAITUPGRADEPLAYER UPGRADEPLAYER WAITSERVER BUYSERVER "
                 "WAITFINAL FINAL ",
                 {"CollectedStartMoney"}},
        RoadCase{"amusement park", "AmusementPark - iOS", "Level14",
                 "AMUSEMENTPARK MONEY BUYSLIDE BUYPUMP BUYPUMP2 DEFRING2 WAITPLAYERSLIDE PLAYERSLIDE WAITICECREAM "
                 "ICECREAM WAITUPGRADEPLAYER UPGRADEPLAYER WAITSERVER BUYSERVER WAITPARK PARK COLLECTTICKET "
                 "DELIVERTICKET WAITFINAL FINAL ",
                 {"CollectedStartMoney", "UnlockEmployeeSlide"}}),
    [](const ::testing::TestParamInfo<RoadCase>& i) { return fptest::caseName(i.param.name); });

// The player's own ride: a pool ridden before the guide asks for it (the zones are open while the
// guide waits for the first paying customer) is ridden again when it does, so the guide goes on.
TEST(Level2Tut, TheBotRidesThePlayerSlideWhenTheGuideAsksEvenAfterAnEarlierRide) {
    RunFolder folder;
    LevelRunOptions o;
    o.autopilot = true;
    o.stored = [](eng::PreferenceStore& p) {
        p.setInt("Level2", static_cast<int>(State::WAITPLAYERSLIDE));
        p.setInt("willMoneySpawn", 1);
        p.setInt("1SlideisSold", 1);
        p.setInt("SinglePumpisSold", 1);
        p.setInt("MultiplePumpisSold", 1);
        p.setInt("AmusementPoolSold-1", 1);
    };
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    Level2Tut* g = r.enter<Level2Tut>("Level2");
    ASSERT_NE(g, nullptr);
    int ridesBefore = -1;
    const auto rides = [&] { return guide::levelEvents(folder, 2, {"PlayerSlide"}).size(); };
    ASSERT_TRUE(r.s.runUntil([&] { return g->step() == State::PLAYERSLIDE; }, 300)) << Level2Tut::StateName(g->state);
    ridesBefore = static_cast<int>(rides());
    ASSERT_GE(ridesBefore, 1) << "the bot rode the pool before the guide asked for it";
    ASSERT_TRUE(r.s.runUntil([&] { return g->step() != State::PLAYERSLIDE; }, r.s.clock() + 120))
        << "the guide still waits for the ride; rides before its step: " << ridesBefore;
    EXPECT_EQ(g->step(), State::WAITICECREAM);
    EXPECT_EQ(static_cast<int>(rides()), ridesBefore + 1);
}

// The steps the bot may find done already, entered with the money they wait for: each shows its
// title over its zone; done already, it shows nothing and goes on.
struct EntryCase {
    const char* name;
    State stored;
    int money;
    State shows;
    const char* screen;   // title @ spot, or "" when the step moves on at once
};

class Level2TutEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(Level2TutEntry, AStepWithItsMoneyShowsItsTitleOverItsZone) {
    const EntryCase& c = GetParam();
    RunFolder folder;
    LevelRunOptions o;
    o.stored = [&](eng::PreferenceStore& p) {
        p.setInt("Level2", static_cast<int>(c.stored));
        p.setInt("willMoneySpawn", 1);
        p.setInt("1SlideisSold", 1);
        p.setInt("SinglePumpisSold", 1);
        p.setInt("MultiplePumpisSold", 1);
        if (std::string(c.screen).empty()) p.setInt("CashierSold", 1);
    };
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    Level2Tut* g = r.enter<Level2Tut>("Level2");
    ASSERT_NE(g, nullptr);
    r.s.runTo(r.s.clock() + 0.2);
    EXPECT_EQ(g->step(), c.stored) << "waits for its money";
    EXPECT_FALSE(LevelRun::showing(*g));
    r.wallet()->SetCoin(c.money);
    ASSERT_TRUE(r.s.runUntil([&] { return g->step() != c.stored; }, r.s.clock() + 1));
    r.s.runTo(r.s.clock() + 0.1);
    if (std::string(c.screen).empty()) {
        EXPECT_NE(g->step(), c.shows) << "done already, the step goes on";
        return;
    }
    EXPECT_EQ(Level2Tut::StateName(g->state), std::string(Level2Tut::StateName(c.shows)));
    EXPECT_TRUE(LevelRun::showing(*g));
    EXPECT_EQ(g->Title() + " @ " + r.arrowSpot(*g), c.screen);
}

INSTANTIATE_TEST_SUITE_P(
    Level2Tut, Level2TutEntry,
    ::testing::Values(
        EntryCase{"drop slide", State::WAITICECREAM, 50, State::ICECREAM, "Wow! You can build drop slides now! @ BuyDropSlide1"},
        EntryCase{"capacity", State::WAITUPGRADEPLAYER, 101, State::UPGRADEPLAYER, "Upgrade your capacity @ UpgradePlayer"},
        EntryCase{"cashier", State::WAITSERVER, 100, State::BUYSERVER, "Hire a cashier @ HireCashier"},
        EntryCase{"cashier hired already", State::WAITSERVER, 100, State::BUYSERVER, ""}),
    [](const ::testing::TestParamInfo<EntryCase>& i) { return fptest::caseName(i.param.name); });

// The park intro of a fresh level in the AmusementPark cohorts: the title over the story, then,
// once the story is closed, the camera on the park's stand for 4 s, and the money step after 4 s.
TEST(Level2Tut, TheParkIntroWaitsForTheStoryThenShowsThePark) {
    RunFolder folder;
    LevelRunOptions o;
    o.cohort = "AmusementPark - iOS";
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    Level2Tut* g = r.enter<Level2Tut>("Level14");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->step(), State::AMUSEMENTPARK);
    EXPECT_EQ(g->Title(), "Amusement Park will be unlocked in this level");
    eng::Object* story = r.find("StoryPanel");
    ASSERT_NE(story, nullptr);
    ASSERT_TRUE(story->activeSelf()) << "a fresh level shows its story";
    fp::Cam* cam = r.s.world().findObjectOfType<fp::Cam>();
    eng::Object* player = r.find("Player");
    r.s.runTo(r.s.clock() + 3);
    EXPECT_EQ(g->step(), State::AMUSEMENTPARK) << "waits while the story shows";
    EXPECT_EQ(cam->player.get(), player);
    story->setActive(false);
    r.s.runTo(r.s.clock() + 0.1);
    EXPECT_EQ(cam->player.get(), g->pos[15].get()) << "the camera goes to the park";
    EXPECT_EQ(g->pos[15]->name, "WhirlwindStand");
    r.s.runTo(r.s.clock() + 3.8);
    EXPECT_EQ(g->step(), State::AMUSEMENTPARK);
    r.s.runTo(r.s.clock() + 0.2);
    EXPECT_EQ(g->step(), State::MONEY);
    EXPECT_EQ(cam->player.get(), player);
    r.s.runTo(r.s.clock() + 0.1);
    EXPECT_EQ(g->Title(), "Your money is waiting for you");
    EXPECT_TRUE(LevelRun::showing(*g));
    EXPECT_EQ(r.stored("Level2"), -1) << "neither the intro nor its end is stored";
}

// In the AmusementPark cohorts the park zone waits for the guide's park step, however much money
// the wallet shows the open zones with: a park opened early would close the water park's zones the
// guide still points at.
struct ParkZoneCase {
    const char* name;
    int stored;
    bool shown;
};

class Level2TutParkZone : public ::testing::TestWithParam<ParkZoneCase> {};

TEST_P(Level2TutParkZone, TheParkZoneWaitsForItsStep) {
    const ParkZoneCase& c = GetParam();
    RunFolder folder;
    LevelRunOptions o;
    o.cohort = "AmusementPark - iOS";
    o.stored = [&](eng::PreferenceStore& p) {
        p.setInt("Level2", c.stored);
        p.setInt("willMoneySpawn", 1);
        p.setInt("1SlideisSold", 1);
        p.setInt("SinglePumpisSold", 1);
        p.setInt("MultiplePumpisSold", 1);
    };
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    Level2Tut* g = r.enter<Level2Tut>("Level14");
    ASSERT_NE(g, nullptr);
    for (int k = 1; k <= 5; ++k) {
        r.wallet()->SetCoin(1000 * k);  // each change shows the open zones
        r.s.runTo(r.s.clock() + 0.2);
        EXPECT_EQ(r.zoneShown("BuyPark"), c.shown) << "step " << Level2Tut::StateName(g->state);
    }
    EXPECT_TRUE(r.zoneShown("BuySlide2")) << "the other zones are open";
}

INSTANTIATE_TEST_SUITE_P(Level2Tut, Level2TutParkZone,
                         ::testing::Values(ParkZoneCase{"waiting for the player slide", 6, false},
                                           ParkZoneCase{"cashier", 13, false}, ParkZoneCase{"wait park", 16, true}),
                         [](const ::testing::TestParamInfo<ParkZoneCase>& i) { return fptest::caseName(i.param.name); });

struct ResumeCase {
    const char* name;
    const char* cohort;
    int stored;
    State resumes;
    int wallet;        // "playerMoney" 40 was stored
    bool zonesShown;   // the zones the guide had not opened yet (the second slide's) are shown
};

class Level2TutResume : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(Level2TutResume, AStoredStepResumesWhereTheRoadSays) {
    const ResumeCase& c = GetParam();
    RunFolder folder;
    LevelRunOptions o;
    o.cohort = c.cohort;
    o.stored = [&](eng::PreferenceStore& p) {
        p.setInt("Level2", c.stored);
        p.setInt("playerMoney", 40);
        if (c.stored == 0) return;
        p.setInt("willMoneySpawn", 1);
        p.setInt("1SlideisSold", 1);
        p.setInt("SinglePumpisSold", 1);
        p.setInt("MultiplePumpisSold", 1);
    };
    LevelRun r(folder, o);
    ASSERT_TRUE(r.s.ok());
    Level2Tut* g = r.enter<Level2Tut>(std::string(c.cohort).empty() ? "Level2" : "Level14");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(r.wallet()->coin, c.wallet) << "at the level start";
    r.s.runTo(r.s.clock() + 0.5);
    EXPECT_EQ(Level2Tut::StateName(g->state), std::string(Level2Tut::StateName(c.resumes)));
    EXPECT_EQ(r.zoneShown("BuySlide2"), c.zonesShown);
}

INSTANTIATE_TEST_SUITE_P(
    Level2Tut, Level2TutResume,
    ::testing::Values(
        ResumeCase{"money empties the wallet", "", 0, State::MONEY, 0, false},
        ResumeCase{"money in the park shows the intro", "AmusementPark - iOS", 0, State::AMUSEMENTPARK, 0, false},
        ResumeCase{"a later step in the park goes straight on", "AmusementPark - iOS", 5, State::DEFRING2, 40, false},
        ResumeCase{"help more customers", "", 5, State::DEFRING2, 40, false},
        ResumeCase{"wait for the player slide opens the zones", "", 6, State::WAITPLAYERSLIDE, 40, true},
        ResumeCase{"skate leads to the first slide and on", "", 1, State::DEFRING2, 40, false},
        ResumeCase{"third slide leads to the cashier", "", 11, State::WAITSERVER, 40, true},
        ResumeCase{"a garbage step passes over what is bought", "", 22, State::DEFRING2, 40, false},
        ResumeCase{"a damaged step passes over what is bought", "", 99, State::DEFRING2, 40, false}),
    [](const ::testing::TestParamInfo<ResumeCase>& i) { return fptest::caseName(i.param.name); });

}  // namespace
