// Whole numbers in the save file beyond int's range read as the nearest end, each with a note,
// instead of wrapping (18446744073709551615 once read as -1).
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/GameSave.h"

namespace {

TEST(GameSaveRange, WholeNumbersBeyondIntReadAsTheNearestEndWithANote) {
    fp::LoadedSave loaded;
    std::vector<std::string> problems;
    ASSERT_TRUE(fp::parseGameSave(
        R"({"rewardedData":[{"day":18446744073709551615},{"day":-99999999999},{"day":3e10}],)"
        R"("lastRewardedDayData":{"claimedDay":99999999999}})",
        loaded, nullptr, &problems));
    const fp::GameSave& s = loaded.save;
    ASSERT_EQ(s.rewardedData.size(), 3u);
    EXPECT_EQ(s.rewardedData[0].day, INT_MAX);
    EXPECT_EQ(s.rewardedData[1].day, INT_MIN);
    EXPECT_EQ(s.rewardedData[2].day, INT_MAX);
    EXPECT_EQ(s.lastRewardedDayData.claimedDay, INT_MAX);
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0], "/rewardedData/0/day: 18446744073709551615 is beyond the range of an integer; read as 2147483647");
    EXPECT_EQ(problems[3].rfind("/lastRewardedDayData/claimedDay: 99999999999 is beyond", 0), 0u) << problems[3];
}

}  // namespace
