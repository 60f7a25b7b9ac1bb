// Claiming a finished task: the completion pop-up and the task rows of the rewards window play a
// rewarded video and pay the reward; each kind of reward takes effect, and the claim (like the
// completion before it) is in the save file on the disk at once.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "customers/ConsumerManager.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/UIButton.h"
#include "engine/World.h"
#include "frame/AutoSave.h"
#include "frame/BackButton.h"
#include "frame/GameManager.h"
#include "player/PlayerInventory.h"
#include "player/SkinManager.h"
#include "progression/ProgressGiftMenu.h"
#include "progression/ProgressItem.h"
#include "progression/ProgressionManager.h"
#include "progression/RewardedAdUIManager.h"
#include "progression/RewardedNotify.h"
#include "progression/RewardedPopup.h"
#include "tests/CaseName.h"
#include "tests/progression/TaskPark.h"

namespace {

using fp::ProgressItemState;
using fp::RewardType;
using tasktest::RunFolder;
using tasktest::TaskPark;

constexpr double kVideo = 4;  // run seconds a test video needs, with margin

// Looks at the kind alone, so the caller must pass the right list: player skins and float skins
// are kept apart and `kind` does not tell them apart.
bool hasSkin(const std::vector<fp::SkinData>& owned, int kind) {
    return std::any_of(owned.begin(), owned.end(), [&](const fp::SkinData& s) { return s.skinType == kind; });
}

// Returns the event names in the order they were logged. The file holds one JSON object per line;
// entries of another type are left out, and an event without a name gives an empty string.
std::vector<std::string> loggedNames(const RunFolder& folder) {
    std::vector<std::string> names;
    std::istringstream in(clitest::readText(folder.data() / "events.jsonl"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) {
            const auto e = nlohmann::json::parse(line);
            // `e` is const, so indexing needs the key to exist: each line in the log must have a
            // `type`.
            if (e["type"] == "event") names.push_back(e.value("name", ""));
        }
    return names;
}

// Level 1's first task done (its customers served) and its completion pop-up open.
void finishFirstTask(TaskPark& park) {
    park.serve(park.tasks()->currentMission.neededAmount);
    ASSERT_EQ(park.state(0), ProgressItemState::completed);
    ASSERT_TRUE(park.shown("TaskPopup"));
}

TEST(TaskReward, MoneyRewardsCompoundFrom100To110To121AndLastARestart) {
    RunFolder folder;
    {
        TaskPark park(folder, 1);
        ASSERT_TRUE(park.ready);
        fp::ProgressionManager* tasks = park.tasks();
        // The amounts below rest on the shipped table, so the kinds and sizes of rewards 1 and 4
        // are checked first. A changed table then stops the test here and not at a puzzling sum.
        ASSERT_EQ(tasks->MissionById(1)->reward.rewardType, RewardType::MONEY);
        ASSERT_EQ(tasks->MissionById(4)->reward.rewardType, RewardType::MONEY);
        ASSERT_EQ(tasks->MissionById(1)->reward.withAdAmount, 10);
        ASSERT_EQ(tasks->MissionById(4)->reward.withAdAmount, 10);
        fp::ConsumerManager* customers = fp::GameManager::gm->consumerManager.get();
        ASSERT_NE(customers, nullptr);
        EXPECT_EQ(customers->moneyMultiplier, 100);
        // Pays directly, with no video and without the task being done; the second argument marks
        // the claim as made with an advertisement.
        tasks->GiveReward(1, true);
        EXPECT_EQ(customers->moneyMultiplier, 110);
        tasks->GiveReward(4, true);
        // Each reward adds 10 percent of the current value: 100 + 10 = 110, then 110 + 11 = 121.
        // Adding 10 twice would give only 120.
        EXPECT_EQ(customers->moneyMultiplier, 121);
        EXPECT_EQ(park.s.prefs().getInt("MoneyMultiplierFromTask", 0), 121);
        // Claimed ids are joined by a dash in the order they were claimed.
        EXPECT_EQ(park.s.prefs().getString("ClaimedTasksWithAd", ""), "1-4");
    }
    // Starts on the same folder after the first session has ended, so the values can come only
    // from what was stored.
    TaskPark again(folder, 1, "none", "", {}, "again");
    ASSERT_TRUE(again.ready);
    // The stored total is taken as it is. Applying the two claims to it again would raise it above
    // 121.
    EXPECT_EQ(fp::GameManager::gm->consumerManager->moneyMultiplier, 121);
    EXPECT_EQ(again.tasks()->claimedMissionIDWithAd, (std::vector<int>{1, 4}));
}

TEST(TaskReward, CapacityAndSkinRewardsTakeEffectAndAreOnTheDiskAtOnce) {
    RunFolder folder;
    TaskPark park(folder, 1);
    ASSERT_TRUE(park.ready);
    fp::ProgressionManager* tasks = park.tasks();
    ASSERT_EQ(tasks->MissionById(2)->reward.rewardType, RewardType::CAPACITY);
    ASSERT_EQ(tasks->MissionById(3)->reward.rewardType, RewardType::SKIN);
    auto* inventory = park.s.find("Player")->get<fp::PlayerInventory>();
    // The bonus is measured against the starting capacity, so the test does not depend on what
    // that is.
    const int carried = inventory->maxItem;
    tasks->GiveReward(2, true);
    EXPECT_EQ(inventory->maxItem, carried + tasks->MissionById(2)->reward.withAdAmount);
    EXPECT_EQ(park.s.prefs().getInt("CarryBonusFromTask", 0), tasks->MissionById(2)->reward.withAdAmount);

    const int skin = tasks->MissionById(3)->reward.skinInfo;
    // The skin must be missing beforehand, or finding it later would prove nothing about the
    // reward.
    ASSERT_FALSE(hasSkin(fp::AutoSave::instance->_playerSkins, skin));
    tasks->GiveReward(3, true);
    EXPECT_TRUE(hasSkin(fp::AutoSave::instance->_playerSkins, skin));
    // Nothing has gone to the background or quit: the file on the disk has both claims already.
    fp::LoadedSave onDisk;
    ASSERT_TRUE(fp::parseGameSave(clitest::readText(folder.data() / "test"), onDisk, nullptr));
    EXPECT_TRUE(hasSkin(onDisk.save.playerSkins, skin));
    // Records are counted from 0 and task ids from 1, so rows 1 and 2 hold tasks 2 and 3.
    EXPECT_EQ(tasktest::stateOnDisk(folder, 1), ProgressItemState::claimWithAd);
    EXPECT_EQ(tasktest::stateOnDisk(folder, 2), ProgressItemState::claimWithAd);
}

// A game killed right after a completion or a claim keeps it: both are written at once.
TEST(TaskRecords, ACompletionAndItsClaimReachTheSaveFileAtOnce) {
    RunFolder folder;
    TaskPark park(folder, 1, "fill");
    ASSERT_TRUE(park.ready);
    // Holds whether or not a save has been written yet, since `stateOnDisk` reads a missing record
    // as not completed.
    EXPECT_EQ(tasktest::stateOnDisk(folder, 0), ProgressItemState::notcompleted);
    finishFirstTask(park);
    EXPECT_EQ(tasktest::stateOnDisk(folder, 0), ProgressItemState::completed);
    ASSERT_TRUE(park.press("TaskPopupClaim"));
    // The pop-up going away is the sign that the claim went through. The file is read right after
    // that, with no more run time in which a later save could hide a late write.
    ASSERT_TRUE(park.within(kVideo, [&] { return !park.shown("TaskPopup"); }));
    EXPECT_EQ(tasktest::stateOnDisk(folder, 0), ProgressItemState::claimWithAd);
}

// ---- the completion pop-up ------------------------------------------------------------------------

struct PopUpCase {
    const char* ads;
    bool claimed;            // the reward is paid
    bool popUpStays;         // the completion pop-up is still open afterwards
    bool unavailableShown;   // the video-unavailable pop-up showed
};

std::string popUpCaseName(const ::testing::TestParamInfo<PopUpCase>& info) {
    return fptest::caseName(std::string("ads ") + info.param.ads);
}

class TaskPopUpClaim : public ::testing::TestWithParam<PopUpCase> {};

TEST_P(TaskPopUpClaim, PaysOnlyForAVideoWatchedToItsEnd) {
    const PopUpCase& c = GetParam();
    RunFolder folder;
    TaskPark park(folder, 1, c.ads);
    ASSERT_TRUE(park.ready);
    finishFirstTask(park);
    // Makes a restart visible: after the few seconds of the run, a timer left alone would still be
    // far from the values under 10 that are checked below.
    fp::GameManager::gm->adTimer = 40;
    ASSERT_TRUE(park.press("TaskPopupClaim"));
    bool unavailable = false;
    // Watched on every frame and remembered, so the unavailable pop-up is noticed even if it
    // closes again before the run ends.
    park.s.onFrame = [&] {
        if (fp::RewardedAdUIManager* u = fp::RewardedAdUIManager::instance; u && u->isOpen) unavailable = true;
    };
    // Runs a fixed time and does not wait for a change, because in two of the three cases the
    // reward must stay unpaid and there is no change to wait for.
    park.s.runTo(park.s.clock() + kVideo);
    // The callback refers to the local `unavailable`, which goes out of scope before `park` does,
    // so it is taken off once the run is over.
    park.s.onFrame = nullptr;
    EXPECT_EQ(fp::GameManager::gm->consumerManager->moneyMultiplier, c.claimed ? 110 : 100);
    EXPECT_EQ(park.state(0), c.claimed ? ProgressItemState::claimWithAd : ProgressItemState::completed);
    EXPECT_EQ(park.s.prefs().getString("ClaimedTasksWithAd", ""), c.claimed ? "1" : "");
    EXPECT_EQ(park.shown("TaskPopup"), c.popUpStays);
    EXPECT_EQ(unavailable, c.unavailableShown);
    if (c.claimed) {
        EXPECT_LT(fp::GameManager::gm->adTimer, 10) << "the interstitial timer starts again";
    }
}

// Only "fill" pays and closes the pop-up. A cancelled video and a missing one both leave it open
// for another try, and only the missing one shows the unavailable pop-up.
INSTANTIATE_TEST_SUITE_P(Ads, TaskPopUpClaim,
                         ::testing::Values(PopUpCase{"fill", true, false, false},
                                           PopUpCase{"cancel", false, true, false},
                                           PopUpCase{"none", false, true, true}),
                         popUpCaseName);

TEST(TaskPopUp, TheBackKeyClosesItAsItsCloseButtonDoes) {
    RunFolder folder;
    TaskPark park(folder, 1, "fill");
    ASSERT_TRUE(park.ready);
    // Dismissed first, because the back key acts on the topmost open screen and that would
    // otherwise be the story.
    park.press("StorySkip");  // the level's story, drawn above it
    park.s.frame();
    finishFirstTask(park);
    fp::ClosableScreen* popUp = park.s.world().findObjectOfType<fp::RewardedPopup>();
    // Shows that the key press below will reach the completion pop-up and no other screen.
    EXPECT_EQ(fp::BackButton::topOpenScreen(park.s.world()), popUp);
    ASSERT_TRUE(fp::BackButton::press(park.s.world()));
    EXPECT_FALSE(park.shown("TaskPopup"));
    EXPECT_EQ(park.state(0), ProgressItemState::completed) << "still to be claimed";
}

// ---- the rows of the rewards window -----------------------------------------------------------------

TEST(TaskRow, AClosedPopUpLeavesTheTaskClaimableFromItsRowWhileTheNoticeShows) {
    RunFolder folder;
    TaskPark park(folder, 1, "fill");
    ASSERT_TRUE(park.ready);
    finishFirstTask(park);
    ASSERT_TRUE(park.press("TaskPopupClose"));
    EXPECT_FALSE(park.shown("TaskPopup"));
    fp::RewardedNotify* notice = park.s.world().findObjectOfType<fp::RewardedNotify>(true);
    ASSERT_NE(notice, nullptr);
    // Closing without claiming must leave the notice waiting, as the reward is still due.
    EXPECT_TRUE(notice->waiting(fp::LastReward::ProgressGift));

    ASSERT_TRUE(park.press("RewardsButton"));
    // The window, and then its tab, each get half a second before the next button is pressed.
    park.s.runTo(park.s.clock() + 0.5);
    ASSERT_TRUE(park.press("TasksTab"));
    park.s.runTo(park.s.clock() + 0.5);
    EXPECT_FALSE(park.shown("TaskClaim2")) << "a task not done has no claim button";
    ASSERT_TRUE(park.press("TaskClaim1"));
    // The pop-up is already closed, so the record itself is what tells that the video has ended
    // and the reward is paid.
    ASSERT_TRUE(park.within(kVideo, [&] { return park.state(0) == ProgressItemState::claimWithAd; }));
    EXPECT_EQ(fp::GameManager::gm->consumerManager->moneyMultiplier, 110);
    EXPECT_FALSE(park.shown("TaskClaim1"));
    // The only reward due has been claimed, so the notice has nothing of this kind left to wait
    // for.
    EXPECT_FALSE(notice->waiting(fp::LastReward::ProgressGift));
    const auto names = loggedNames(folder);
    // The logged names carry the level in front and the task's id, and the completion and the
    // claim are separate events.
    EXPECT_NE(std::find(names.begin(), names.end(), "level1-Progress 1 Completed"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "level1-Progress 1 Claimed with Ad"), names.end());
}

// Level 2's tasks, never done, are passed at level 3 and can still be claimed with a video.
TEST(TaskRow, AnEarlierLevelsTaskIsPassedAndClaimableWithAVideo) {
    RunFolder folder;
    {
        // Plays no task; it is there to leave a level 2 save in the folder. It ends with the
        // block, before the level 3 session reads that folder.
        TaskPark first(folder, 2);
        ASSERT_TRUE(first.ready);
    }
    TaskPark park(folder, 3, "fill", "", {}, "level3");
    ASSERT_TRUE(park.ready);
    fp::ProgressionManager* tasks = park.tasks();
    // Stays 0 if the table has no level 2 skin task; the check of `skinType` after the loop then
    // looks at the first task's reward.
    std::size_t floatSkinRow = 0;
    for (std::size_t i = 0; i < tasks->allMissions.size(); ++i) {
        const fp::ProgressMission& m = tasks->allMissions[i];
        // Level 1 was never played here, yet its tasks are passed too: what counts is that a
        // task's level lies below the current one.
        EXPECT_EQ(park.state(i), m.level < 3 ? ProgressItemState::passed : ProgressItemState::notcompleted) << i;
        if (m.level == 2 && m.reward.rewardType == RewardType::SKIN) floatSkinRow = i;
    }
    const fp::Reward& reward = tasks->allMissions[floatSkinRow].reward;
    ASSERT_EQ(reward.skinType, fp::SkinType::FLOAT);
    EXPECT_EQ(tasks->progressGiftMenu->GetCurrentLine(), 0) << "the first passed row";

    ASSERT_TRUE(park.press("RewardsButton"));
    park.s.runTo(park.s.clock() + 0.5);
    // Button names count from 1, so the row at index 4 would have `TaskClaim5`.
    const std::string button = "TaskClaim" + std::to_string(floatSkinRow + 1);
    ASSERT_TRUE(park.press(button));
    ASSERT_TRUE(park.within(kVideo, [&] { return park.state(floatSkinRow) == ProgressItemState::claimWithAd; }));
    // A skin of type `FLOAT` goes to the list of float skins and not to the player's, which the
    // level 1 skin reward fills.
    EXPECT_TRUE(hasSkin(fp::AutoSave::instance->_floatSkins, reward.skinInfo));
    EXPECT_FALSE(park.shown(button));
}

}  // namespace
