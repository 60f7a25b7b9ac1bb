// The task page of the rewards window: one named row per task, what each row shows, and the page's
// bar and count of claimed tasks.
#include <string>

#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/UISlider.h"
#include "engine/UIText.h"
#include "progression/ProgressGiftMenu.h"
#include "progression/ProgressItem.h"
#include "progression/ProgressionManager.h"
#include "tests/CaseName.h"
#include "tests/progression/TaskPark.h"

namespace {

using fp::ProgressGiftMenu;
using fp::ProgressItemState;
using tasktest::RunFolder;
using tasktest::TaskPark;

// One row of the table: with `claimed` of `tasks` tasks claimed, the page bar must read `bar`, on
// a scale where 10 is full.
struct BarCase {
    int claimed, tasks, bar;
};

// Names a case after its two counts, as in "16 of 32". The names within one suite must differ, so
// no pair of counts may appear twice in the table.
std::string barCaseName(const ::testing::TestParamInfo<BarCase>& info) {
    return fptest::caseName(std::to_string(info.param.claimed) + " of " + std::to_string(info.param.tasks));
}

class TaskPageBar : public ::testing::TestWithParam<BarCase> {};

// (100 ÷ tasks) × claimed ÷ 10 would give 9 for 32 of 32: the remainder of 100 ÷ 32 is lost first.
TEST_P(TaskPageBar, ShowsClaimedTimesTenOverTasks) {
    // The product is taken before the whole-number division, which drops the remainder: 31 of 32
    // gives 310 ÷ 32 = 9, so the bar is full only when every task is claimed.
    EXPECT_EQ(ProgressGiftMenu::PageBarValue(GetParam().claimed, GetParam().tasks), GetParam().bar);
}

// 3 of 32 gives 30 ÷ 32 = 0, a claim too small to move the bar. The last row is an empty table,
// which must give 0 and not divide by zero.
INSTANTIATE_TEST_SUITE_P(Counts, TaskPageBar,
                         ::testing::Values(BarCase{0, 32, 0}, BarCase{3, 32, 0}, BarCase{16, 32, 5},
                                           BarCase{31, 32, 9}, BarCase{32, 32, 10}, BarCase{30, 30, 10},
                                           BarCase{0, 0, 0}),
                         barCaseName);

TEST(TaskPage, EveryTaskClaimedFillsThePageBar) {
    RunFolder folder;
    // `ids` grows into a list such as 1-2-3, the form the stored key has, and `records` into JSON
    // objects parted by commas. Both come from the shipped table, so the test follows it when
    // tasks are added.
    std::string ids, records;
    {
        // This session only supplies the task ids. It ends with the block, before its folder's
        // save is rewritten and the second session starts there.
        TaskPark first(folder, 1);
        ASSERT_TRUE(first.ready);
        for (const fp::ProgressMission& m : first.tasks()->allMissions) {
            if (!ids.empty()) ids += '-';
            ids += std::to_string(m.missionId);
            if (!records.empty()) records += ',';
            records += R"({"progressID":)" + std::to_string(m.missionId) + R"(,"state":3})";
        }
    }
    tasktest::writeSave(folder, R"({"isGameSaved":true,"progressGiftData":[)" + records + "]}");
    TaskPark park(folder, 1, "none", "", [&](eng::PreferenceStore& p) { p.setString("ClaimedTasksWithAd", ids); },
                  "claimed");
    ASSERT_TRUE(park.ready);
    ProgressGiftMenu* page = park.tasks()->progressGiftMenu.get();
    ASSERT_NE(page, nullptr);
    // With nothing left to claim there is no current task either.
    EXPECT_FALSE(park.tasks()->hasMission);
    EXPECT_EQ(page->claimedCount, static_cast<int>(page->items.size()));
    EXPECT_FLOAT_EQ(page->pageBar->value, 10.0f);
    EXPECT_EQ(page->claimedText->text, std::to_string(page->items.size()));
}

TEST(TaskPage, EachTaskHasANamedRowShowingItsLevelDescriptionAndProgress) {
    RunFolder folder;
    // The stored count is set before the level loads, so the first task starts with 2 already
    // counted.
    TaskPark park(folder, 1, "none", "", [](eng::PreferenceStore& p) { p.setInt("CurrentAmount", 2); });
    ASSERT_TRUE(park.ready);
    fp::ProgressionManager* tasks = park.tasks();
    ProgressGiftMenu* page = tasks->progressGiftMenu.get();
    ASSERT_NE(page, nullptr);
    // The loop below uses one index for both lists, so their sizes must agree before it starts.
    ASSERT_EQ(page->items.size(), tasks->allMissions.size());
    // The rows are looked up by name only once the window is open and a frame has run.
    ASSERT_TRUE(park.press("RewardsButton"));
    park.s.frame();
    for (std::size_t i = 0; i < page->items.size(); ++i) {
        // Row names count from 1 and the lists from 0: `TaskRow1` shows `allMissions[0]`.
        const std::string n = std::to_string(i + 1);
        eng::Object* row = park.s.find("TaskRow" + n);
        ASSERT_NE(row, nullptr) << n;
        const fp::ProgressItem* item = row->get<fp::ProgressItem>();
        const fp::ProgressMission& m = tasks->allMissions[i];
        EXPECT_EQ(item->levelText->text, "Level " + std::to_string(m.level));
        EXPECT_EQ(item->descriptionText->text, m.missionDescription);
        EXPECT_EQ(item->rewardText->text, m.reward.rewardDescription);
        const int shown = i == 0 ? 2 : 0;  // the current task shows its counter
        EXPECT_EQ(item->statusText->text, std::to_string(shown) + "/" + std::to_string(m.neededAmount));
        // The bar runs from 0 to 10 and keeps its fraction, unlike the page bar: 2 of a goal of 16
        // would read 1.25.
        EXPECT_FLOAT_EQ(item->progressBar->value, 10.0f * static_cast<float>(shown) / static_cast<float>(m.neededAmount));
        // The marker goes by level and not by the task being counted: each level 1 row has it,
        // though only the first row shows a count.
        EXPECT_EQ(item->currentMarker->activeSelf(), m.level == 1) << n;
        EXPECT_TRUE(item->barGroup->activeSelf());
        // No task has reached its goal, so no row offers a claim.
        EXPECT_FALSE(item->claimButton->object().activeSelf());
    }
}

}  // namespace
