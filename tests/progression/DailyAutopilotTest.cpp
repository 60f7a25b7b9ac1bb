// The QA bot and the rewards window: it claims what a player would and closes what it opened.
#include <gtest/gtest.h>

#include "progression/RewardedTapController.h"
#include "tests/progression/DailyRig.h"

namespace {

using namespace daily;

TEST(DailyAutopilot, ClaimsTheDaysRewardForFreeAndClosesTheWindowAgain) {
    RunFolder folder;
    ParkSession s(folder, "", "run", {"--now", "2026-03-01T20:00:00", "--ads", "fill", "--autopilot"});
    ASSERT_TRUE(toLevel(s));
    ASSERT_EQ(stateOf(s, 1), State::current);
    s.runTo(40);
    EXPECT_EQ(stateOf(s, 1), State::claimed);
    EXPECT_EQ(savedOnDisk(folder).lastRewardedDayData.claimedDay, 1);
    const fp::RewardedTapController* window = s.world().findObjectOfType<fp::RewardedTapController>(true);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->tapMenu->activeSelf()) << "the bot closed the window it opened";
}

}  // namespace
