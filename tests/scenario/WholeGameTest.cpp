// The autopilot through the game's guides where a whole-game run could stand still: here the
// fourth level of the amusement cohorts, whose guide waits at its unicorn step for a unicorn the
// player carries before the park zone shows. When its VIP was served before the guide got there
// (the bot serves any VIP it sees), no group asks for a unicorn any more; the bot still has to pump
// one, as a player follows the arrow to the VIP pump. And the fifth level there, whose guide
// keeps the park zone hidden until the wallet holds its price: the bot saves for it as for a zone
// it sees instead of spending every coin on upgrades.
#include <gtest/gtest.h>

#include "engine/PreferenceStore.h"
#include "tests/tutorials/LevelGuideRig.h"
#include "tutorials/Level4Tut.h"
#include "tutorials/Level5Tut.h"

namespace {

using fp::Level4Tut;
using State = fp::Level4Tut::State;

constexpr double kUnicornWithin = 90;  // game seconds: walk to the VIP pump and pump one
constexpr double kParkZoneWithin = 5;  // game seconds from the guide's next step to the zone shown
constexpr double kSavedWithin = 1500;  // game seconds to earn the park zone's price on level 5

TEST(WholeGame, BotPumpsTheUnicornTheLevel4GuideWaitsForAndTheParkZoneShows) {
    scenario::RunFolder folder;
    guide::LevelRunOptions o;
    o.level = 4;
    o.cohort = "AmusementPark - iOS";
    o.autopilot = true;
    // The water park's steps done: the guide waits for its VIP with every zone open.
    o.stored = [](eng::PreferenceStore& p) { p.setInt("Level4", static_cast<int>(State::WAITVIP)); };
    guide::LevelRun r(folder, o);
    Level4Tut* g = r.enter<Level4Tut>("Level16");
    ASSERT_TRUE(g);
    // As when its VIP was served (and left) before the guide reached the unicorn step; the VIP
    // chance stays as the wait for the VIP left it, so no other VIP asks for a unicorn meanwhile.
    g->state = static_cast<int>(State::PUMPUNICORN);
    g->isMove = false;

    const double start = r.s.clock();
    ASSERT_TRUE(r.s.runUntil([&] { return g->step() != State::PUMPUNICORN; }, start + kUnicornWithin))
        << "the guide still waits for a unicorn after " << kUnicornWithin << " s";
    EXPECT_EQ(g->step(), State::WAITPARK);
    const double next = r.s.clock();
    EXPECT_TRUE(r.s.runUntil([&] { return r.zoneShown("BuyPark"); }, next + kParkZoneWithin));
}

TEST(WholeGame, BotSavesForTheParkZoneTheLevel5GuideHoldsBack) {
    scenario::RunFolder folder;
    guide::LevelRunOptions o;
    o.level = 5;
    o.cohort = "AmusementPark - iOS";
    o.autopilot = true;
    o.stored = [](eng::PreferenceStore& p) {
        p.setInt("Level5", static_cast<int>(fp::Level5Tut::State::WAITPARK));
    };
    guide::LevelRun r(folder, o);
    fp::Level5Tut* g = r.enter<fp::Level5Tut>("Level17");
    ASSERT_TRUE(g);
    ASSERT_EQ(g->step(), fp::Level5Tut::State::WAITPARK);
    const double start = r.s.clock();
    EXPECT_TRUE(r.s.runUntil([&] { return g->step() != fp::Level5Tut::State::WAITPARK; }, start + kSavedWithin))
        << "the wallet never held the park zone's price; wallet " << (r.wallet() ? r.wallet()->coin : -1);
    EXPECT_TRUE(r.s.runUntil([&] { return r.zoneShown("BuyPark"); }, r.s.clock() + kParkZoneWithin));
}

}  // namespace
