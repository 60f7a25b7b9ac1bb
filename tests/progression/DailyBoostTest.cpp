// The boosts of claimed calendar days on the first level: stored starts that outlive the game,
// the device clock set back, overlapping boosts of days d and d + 7, damaged starts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/PreferenceStore.h"
#include "frame/GameManager.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"
#include "progression/GiftTimer.h"
#include "tests/progression/DailyRig.h"

namespace {

using namespace daily;

const std::string kStart = "2026-03-01T20:00:00";

std::string startText(double seconds) { return eng::DeviceClock::format(eng::DateTime::fromSeconds(seconds), '.'); }

fp::PlayerManager* player(ParkSession& s) { return s.world().findObjectOfType<fp::PlayerManager>(); }

// What a boost changes, read off the running level.
struct Effect {
    const char* name;
    int first, second;  // days d and d + 7
    std::function<double(ParkSession&)> read;
    double on2, on1, off;  // with both running, with the second only, with none
};

class DailyOverlap : public ::testing::TestWithParam<Effect> {};

TEST_P(DailyOverlap, DaysDAndDPlusSevenEachCountTillTheirOwnEnd) {
    const Effect& e = GetParam();
    RunFolder folder;
    ParkSession s(folder, "", "run", options(kStart));
    // Stored starts 100 s and 40 s before the game starts: the first ends about 20 s into the
    // level, the second about a minute after it.
    s.prefs().setString("RewardTime" + std::to_string(e.first - 1), startText(at(kStart) - 100));
    s.prefs().setString("RewardTime" + std::to_string(e.second - 1), startText(at(kStart) - 40));
    ASSERT_TRUE(toLevel(s));
    const double begun = s.clock();
    EXPECT_TRUE(boosts(s)->boostRunning(e.first));
    EXPECT_TRUE(boosts(s)->boostRunning(e.second));
    EXPECT_DOUBLE_EQ(e.read(s), e.on2);
    s.runTo(begun + 40);
    EXPECT_FALSE(boosts(s)->boostRunning(e.first));
    EXPECT_EQ(s.prefs().getString("RewardTime" + std::to_string(e.first - 1)), "claimed");
    EXPECT_DOUBLE_EQ(e.read(s), e.on1) << "the second boost still runs";
    s.runTo(begun + 90);
    EXPECT_FALSE(boosts(s)->boostRunning(e.second));
    EXPECT_DOUBLE_EQ(e.read(s), e.off);
    EXPECT_FALSE(boosts(s)->isReward);
}

double pumpers(ParkSession&) { return static_cast<double>(fp::GameManager::gm->pumperServer.size()); }
double carriers(ParkSession&) { return static_cast<double>(fp::GameManager::gm->carrierServer.size()); }

INSTANTIATE_TEST_SUITE_P(
    Boosts, DailyOverlap,
    ::testing::Values(
        Effect{"BoxSupply", 1, 8, [](ParkSession&) { return double(fp::GameManager::gm->boxMultiple); }, 1.6f, 1.6f, 1},
        Effect{"Capacity", 2, 9, [](ParkSession& s) { return double(player(s)->bonusItemCount); }, 2, 1, 0},
        Effect{"Pumper", 3, 10, pumpers, 2, 1, 0},
        Effect{"Carrier", 4, 11, carriers, 2, 1, 0},
        Effect{"FastPumps", 5, 12, [](ParkSession&) { return double(fp::GameManager::gm->prodMultipleReward); }, 0.5,
               0.5, 1},
        Effect{"DoubleMoney", 6, 13, [](ParkSession& s) { return double(player(s)->moneyMultiplierFromReward); }, 2, 2,
               1},
        Effect{"BothWorkers", 7, 14, [](ParkSession& s) { return pumpers(s) + carriers(s); }, 4, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DailyBoost, TheCarryLimitFollowsTheCapacityBoost) {
    RunFolder folder;
    ParkSession s(folder, "", "run", options(kStart));
    s.prefs().setString("RewardTime1", startText(at(kStart) - 100));
    ASSERT_TRUE(toLevel(s));
    fp::PlayerManager* p = player(s);
    ASSERT_NE(p, nullptr);
    const int boosted = p->inventory->maxItem;
    s.runTo(s.clock() + 30);
    EXPECT_EQ(p->inventory->maxItem, boosted - 1);
}

// A stored start applies again at the next level start and ends 120 s after it, however long
// the game was closed.
struct Restart {
    const char* name;
    double startedBefore;  // seconds before the game starts
    double stillOnAt;      // level seconds at which the boost still runs (< 0: none)
    double offBy;          // level seconds by which it has ended
};

class DailyRestart : public ::testing::TestWithParam<Restart> {};

TEST_P(DailyRestart, ABoostEndsOnItsStoredStartsTime) {
    const Restart& r = GetParam();
    RunFolder folder;
    ParkSession s(folder, "", "run", options(kStart));
    s.prefs().setString("RewardTime0", startText(at(kStart) - r.startedBefore));
    ASSERT_TRUE(toLevel(s));
    const double begun = s.clock();
    if (r.stillOnAt >= 0) {
        EXPECT_FLOAT_EQ(fp::GameManager::gm->boxMultiple, 1.6f) << "applied again at the level start";
        s.runTo(begun + r.stillOnAt);
        EXPECT_FLOAT_EQ(fp::GameManager::gm->boxMultiple, 1.6f);
        fp::GiftTimer* timer = s.world().findObjectOfType<fp::GiftTimer>(true);
        ASSERT_NE(timer, nullptr);
        EXPECT_GT(timer->timer2, 0.0f) << "the countdown shows what is left";
        EXPECT_LT(timer->timer2, 120.0f - static_cast<float>(r.startedBefore));
    }
    s.runTo(begun + r.offBy);
    EXPECT_FLOAT_EQ(fp::GameManager::gm->boxMultiple, 1.0f);
    EXPECT_EQ(s.prefs().getString("RewardTime0"), "claimed");
}

INSTANTIATE_TEST_SUITE_P(Starts, DailyRestart,
                         ::testing::Values(Restart{"HundredSecondsBefore", 100, 12, 20},
                                           Restart{"LongBeforeTheGameStarted", 500, -1, 1.2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DailyBoost, TheDeviceClockSetBackBeforeTheStartHoldsTheBoostUntilItPassesTheStartAgain) {
    RunFolder folder;
    ParkSession s(folder, "3 press RewardsButton\n3.5 press DayClaim1\n10 clock -1\n140 clock 1\n", "run",
                  options(kStart));
    ASSERT_TRUE(toLevel(s));
    s.runTo(4);
    ASSERT_TRUE(boosts(s)->boostRunning(1));
    s.runTo(139);
    EXPECT_TRUE(boosts(s)->boostRunning(1)) << "the clock stands an hour before the start";
    EXPECT_FLOAT_EQ(fp::GameManager::gm->boxMultiple, 1.6f);
    s.runTo(142);
    EXPECT_FALSE(boosts(s)->boostRunning(1));
    EXPECT_FLOAT_EQ(fp::GameManager::gm->boxMultiple, 1.0f);
}

TEST(DailyBoost, AStoredStartThatIsNoDateEndsThatBoostAtTheLevelStart) {
    RunFolder folder;
    ParkSession s(folder, "", "run", options(kStart));
    s.prefs().setString("RewardTime0", "13.45.2026 99:00:00");
    s.prefs().setString("RewardTime5", startText(at(kStart) - 10));
    ASSERT_TRUE(toLevel(s));
    EXPECT_EQ(s.prefs().getString("RewardTime0"), "claimed");
    EXPECT_FALSE(boosts(s)->boostRunning(1));
    EXPECT_FLOAT_EQ(fp::GameManager::gm->boxMultiple, 1.0f);
    EXPECT_TRUE(boosts(s)->boostRunning(6)) << "the other boosts are not touched";
}

}  // namespace
