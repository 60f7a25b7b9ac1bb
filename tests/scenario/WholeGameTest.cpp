// The autopilot through the game's guides where a whole-game run could stand still: here the
// fourth level of the amusement cohorts, whose guide waits at its unicorn step for a unicorn the
// player carries before the park zone shows. When its VIP was served before the guide got there
// (the bot serves any VIP it sees), no group asks for a unicorn any more; the bot still has to pump
// one, as a player follows the arrow to the VIP pump. And the fifth level there, whose guide
// keeps the park zone hidden until the wallet holds its price: the bot saves for it as for a zone
// it sees instead of spending every coin on upgrades - also in level 10, where every extra left is
// beyond its budget and only the register's pile (the cashier keeps it filling) can pay the zone.
// And inside the park of level 10: the rides wait for the player's hands, so the bot keeps the best
// paying rides' stands fed from the dispenser, and empties the money piles only while the stands
// have enough or once the piles pay the level zone.
#include <gtest/gtest.h>

#include <algorithm>

#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/dolphinpool/DolphinPoolController.h"
#include "attractions/whirlwind/WhirlwindManager.h"
#include "engine/PreferenceStore.h"
#include "tests/tutorials/LevelGuideRig.h"
#include "tutorials/Level4Tut.h"
#include "tutorials/Level5Tut.h"

namespace {

using fp::Level4Tut;
using State = fp::Level4Tut::State;

constexpr double kUnicornWithin = 90;    // game seconds: walk to the VIP pump and pump one
constexpr double kParkZoneWithin = 5;    // game seconds from the guide's next step to the zone shown
constexpr double kSavedWithin = 1500;    // game seconds to earn the park zone's price on level 5
constexpr double kHeldParkWithin = 600;  // game seconds to gather the park zone's price on level 10
constexpr double kParkSettle = 60;       // game seconds for the rides' first customers to reach the lines
constexpr double kParkMeasured = 240;    // game seconds of the park's income measured
// Tickets a second (counted at the best pay) the bot hands the rides at least: the dispenser and a
// stand take 0.07 s and 0.12 s a ticket, so with the walks between them about 3 come. Feeding the
// emptiest stand of all four and emptying a pile after each stand gave 1.4.
constexpr double kTicketsPerSecond = 2.5;

// The autopilot on stored level `level` of the amusement cohort.
guide::LevelRunOptions amusementBot(int level) {
    guide::LevelRunOptions o;
    o.level = level;
    o.cohort = "AmusementPark - iOS";
    o.autopilot = true;
    return o;
}

TEST(WholeGame, BotPumpsTheUnicornTheLevel4GuideWaitsForAndTheParkZoneShows) {
    scenario::RunFolder folder;
    guide::LevelRunOptions o = amusementBot(4);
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
    guide::LevelRunOptions o = amusementBot(5);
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

TEST(WholeGame, BotGathersTheRegisterPileForTheHeldBackParkZoneWhenNoExtraIsInItsBudget) {
    scenario::RunFolder folder;
    guide::LevelRunOptions o = amusementBot(10);
    // The whole water park bought, a cashier at the register and the guide waiting for the park
    // zone: once the extras' budget is spent, the register's pile is what the zone waits for.
    o.stored = [](eng::PreferenceStore& p) {
        for (const char* k : {"1SlideisSold", "2SlideisSold", "3SlideisSold", "4SlideisSold", "5SlideisSold", "6SlideisSold",
                              "SinglePumpisSold", "MultiplePumpisSold", "WatermelonPumpisSold", "BananaPumpisSold",
                              "CashierSold", "MoneyBoxisSold", "CannonSold-1", "AmusementPoolSold-1", "StoryShown"})
            p.setInt(k, 1);
        p.setString("CarrierisSold", "1_1");
        p.setString("PumperisSold", "1_1");
        p.setInt("Level5", static_cast<int>(fp::Level5Tut::State::WAITPARK));
    };
    guide::LevelRun r(folder, o);
    fp::Level5Tut* g = r.enter<fp::Level5Tut>("Level22");
    ASSERT_TRUE(g);
    ASSERT_EQ(g->step(), fp::Level5Tut::State::WAITPARK);
    const double start = r.s.clock();
    EXPECT_TRUE(r.s.runUntil([&] { return g->step() != fp::Level5Tut::State::WAITPARK; }, start + kHeldParkWithin))
        << "the wallet never held the park zone's price; wallet " << (r.wallet() ? r.wallet()->coin : -1);
}

TEST(WholeGame, BotKeepsTheBestPayingRidesFedInsideThePark) {
    scenario::RunFolder folder;
    guide::LevelRunOptions o = amusementBot(10);
    o.stored = [](eng::PreferenceStore& p) {
        p.setInt("AmusementParkUnlocked", 1);
        p.setInt("Level5", static_cast<int>(fp::Level5Tut::State::WAITFINAL));
    };
    guide::LevelRun r(folder, o);
    ASSERT_TRUE(r.enter<fp::Level5Tut>("Level22"));
    fp::PlayerInventory* wallet = r.wallet();
    auto* whirlwind = r.s.world().findObjectOfType<fp::WhirlwindManager>();
    auto* dolphins = r.s.world().findObjectOfType<fp::DolphinPoolController>();
    ASSERT_TRUE(wallet && whirlwind && dolphins);
    // Every ride takes 5 tickets a rider; the whirlwind and the dolphins pay the most in this scene.
    const int bestPay = std::max(whirlwind->reward, dolphins->reward);
    auto money = [&] {
        long long m = wallet->coin;
        for (const fp::AmusementParkMoneyZone* z : r.s.world().findObjectsOfType<fp::AmusementParkMoneyZone>())
            m += z->PileValue();
        return m;
    };
    r.s.runTo(r.s.clock() + kParkSettle);
    const long long before = money();
    r.s.runTo(r.s.clock() + kParkMeasured);
    const double tickets = static_cast<double>(money() - before) * 5 / bestPay;
    EXPECT_GE(tickets / kParkMeasured, kTicketsPerSecond)
        << "earned " << money() - before << " in " << kParkMeasured << " s, " << tickets / kParkMeasured << " tickets a second";
}

}  // namespace

