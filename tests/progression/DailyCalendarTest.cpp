// The daily calendar on the device clock, played on the first level: the day that opens, the days
// that pass, claims free and with a video, the notice, and what a damaged save makes of it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/UIButton.h"
#include "frame/GameManager.h"
#include "tests/CaseName.h"
#include "tests/progression/DailyRig.h"

namespace {

using namespace daily;

bool shown(ParkSession& s, const std::string& name) { return s.find(name) != nullptr; }

// Returns null when the session finds no object of that name, so callers assert the result before
// they read `interactable`.
eng::UIButton* button(ParkSession& s, const std::string& name) {
    eng::Object* o = s.find(name);
    return o ? o->get<eng::UIButton>() : nullptr;
}

// Lines of the run's event log that name `name`.
int eventCount(const RunFolder& folder, const std::string& name) {
    // The name is matched together with its quotes, so "level1-Daily Reward Day 1 Claimed" does
    // not also count a line for the same day "Claimed with Ad". A line counts once however often
    // it holds the name, and a log that cannot be opened gives 0.
    std::ifstream in(folder.data() / "events.jsonl");
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"" + name + "\"") != std::string::npos) ++n;
    return n;
}

TEST(DailyCalendar, AFirstStartOpensDayOneForFreeWithTheNoticeUpAndDayTwoForTomorrow) {
    RunFolder folder;
    ParkSession s(folder, "3 press RewardsButton\n", "run", options("2026-03-01T20:00:00"));
    ASSERT_TRUE(toLevel(s));
    // The states are read before the script's press at 3 s, so the calendar has to be worked out
    // when the level starts and not when its window opens.
    EXPECT_EQ(stateOf(s, 1), State::current);
    for (int d = 2; d <= 14; ++d) EXPECT_EQ(stateOf(s, d), State::locked) << "day " << d;
    EXPECT_TRUE(dotShown(s));
    s.runTo(3.5);
    ASSERT_TRUE(shown(s, "RewardsWindow"));
    EXPECT_TRUE(shown(s, "DayClaim1"));
    EXPECT_FALSE(shown(s, "DayClaimAd1"));
    EXPECT_FALSE(shown(s, "DayClaim2"));
    fp::RewardedItem* row2 = s.find("DayRow2")->get<fp::RewardedItem>();
    ASSERT_NE(row2, nullptr);
    EXPECT_TRUE(row2->tomorrowMarker->activeSelf());
}

TEST(DailyCalendar, AFreeClaimIsSavedAtOnceLowersTheNoticeAndCannotBeRepeated) {
    RunFolder folder;
    // The second press at 4 s comes when the button should already be gone. The run goes on to 4.5
    // s before the event log is counted, so a repeated claim would show there as 2.
    ParkSession s(folder, "3 press RewardsButton\n3.5 press DayClaim1\n4 press DayClaim1\n", "run",
                  options("2026-03-01T20:00:00"));
    ASSERT_TRUE(toLevel(s));
    s.runTo(3.7);
    EXPECT_EQ(stateOf(s, 1), State::claimed);
    EXPECT_FALSE(shown(s, "DayClaim1"));
    EXPECT_TRUE(s.find("DayRow1")->get<fp::RewardedItem>()->claimImage->activeSelf());
    EXPECT_FALSE(dotShown(s)) << "nothing else waits";
    // On the disk before any pause or quit: a kill now keeps the claim.
    const fp::GameSave onDisk = savedOnDisk(folder);
    ASSERT_EQ(onDisk.dailyRewards.size(), 14u);
    EXPECT_EQ(onDisk.dailyRewards[0].state, State::claimed);
    EXPECT_EQ(onDisk.lastRewardedDayData.claimedDay, 1);
    // Thirteen characters keep the date and the hour, "03/01/2026 20". The minutes and seconds are
    // left out because the claim falls a few seconds of play after the 20:00:00 start.
    EXPECT_EQ(onDisk.lastRewardedDayData.lastClaimTime.substr(0, 13), "03/01/2026 20");
    s.runTo(4.5);
    EXPECT_EQ(eventCount(folder, "level1-Daily Reward Day 1 Claimed"), 1);
    // Day 1 is stored under index 0, and this text has dots where the save file has slashes. The
    // month still comes first: 1 March reads "03.01.2026".
    EXPECT_EQ(s.prefs().getString("RewardTime0").substr(0, 10), "03.01.2026");
}

// The next day opens 24 h after the claim, whatever the midnights between.
struct Reopen {
    const char* name;
    const char* restartAt;  // the claim is at 2026-03-01 20:00 and a few seconds
    // The state expected of day 2 after the restart. It also decides the notice: with day 1
    // claimed, the dot may show only if day 2 is current.
    State dayTwo;
};

class DailyReopen : public ::testing::TestWithParam<Reopen> {};

TEST_P(DailyReopen, TheNextDayOpensADayAfterTheClaimNotAtMidnight) {
    RunFolder folder;
    {
        // The first run lives in its own block and quits there, so its session is gone before the
        // second one starts on the same folder. What the second run knows of the claim can then
        // come only from the files.
        ParkSession s(folder, "3 press RewardsButton\n3.5 press DayClaim1\n", "first", options("2026-03-01T20:00:00"));
        ASSERT_TRUE(toLevel(s));
        s.runTo(4);
        ASSERT_EQ(stateOf(s, 1), State::claimed);
        s.quit();
    }
    ParkSession again(folder, "", "again", options(GetParam().restartAt));
    ASSERT_TRUE(toLevel(again));
    EXPECT_EQ(stateOf(again, 1), State::claimed);
    EXPECT_EQ(stateOf(again, 2), GetParam().dayTwo);
    EXPECT_EQ(stateOf(again, 3), State::locked);
    EXPECT_EQ(dotShown(again), GetParam().dayTwo == State::current);
}

// Counted from a claim just after 20:00 on 1 March, the restarts come about 4 h, just under 24 h
// and just over 24 h later. The last one comes about 32 h before the claim, and a negative wait
// must not open day 2 either.
INSTANTIATE_TEST_SUITE_P(Restart, DailyReopen,
                         ::testing::Values(Reopen{"JustAfterMidnight", "2026-03-02T00:05:00", State::locked},
                                           Reopen{"AMinuteShortOfADay", "2026-03-02T19:59:00", State::locked},
                                           Reopen{"ADayLater", "2026-03-02T20:01:00", State::current},
                                           Reopen{"TheClockSetBack", "2026-02-28T12:00:00", State::locked}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DailyCalendar, ThreeDaysAwayGivesTwoPassedDaysWithOnlyTheVideoButtonAndTheThirdCurrent) {
    RunFolder folder;
    writeSave(folder, playedSave(1, "03/01/2026 20:00:00"));
    // From 20:00 on 1 March to 20:30 on 4 March is 72.5 h, three whole days. Day 1 was the last
    // claimed, so 1 + 3 = 4 is current and the days between, 2 and 3, have passed.
    ParkSession s(folder, "3 press RewardsButton\n", "run", options("2026-03-04T20:30:00"));
    ASSERT_TRUE(toLevel(s));
    std::vector<State> expected(14, State::locked);
    // The vector counts from zero and the days from one, so `expected[0]` is day 1 and
    // `expected[3]` is day 4.
    expected[0] = State::claimed;
    expected[1] = expected[2] = State::passed;
    expected[3] = State::current;
    EXPECT_EQ(states(s), expected);
    s.runTo(3.5);
    for (int d : {2, 3}) {
        EXPECT_TRUE(shown(s, "DayClaimAd" + std::to_string(d))) << d;
        EXPECT_FALSE(shown(s, "DayClaim" + std::to_string(d))) << d;
    }
    EXPECT_TRUE(shown(s, "DayClaim4"));
    // With day 4 current the line is 3, one less than the day's number.
    EXPECT_EQ(menu(s)->GetCurrentLine(), 3);
    EXPECT_TRUE(dotShown(s));
}

TEST(DailyCalendar, WithoutAVideoThePassedDayOpensTheNoticePopUpOnceForTwoSecondsAndStaysPassed) {
    RunFolder folder;
    writeSave(folder, playedSave(1, "03/01/2026 20:00:00"));
    // The first press at 3.5 s opens the pop-up until 5.5 s. Had the press at 4.5 s started the
    // time again, it would last until 6.5 s, so the checks at 5.4 s and 5.6 s stand close on both
    // sides of the right end.
    ParkSession s(folder, "3 press RewardsButton\n3.5 press DayClaimAd2\n4.5 press DayClaimAd2\n", "run",
                  options("2026-03-04T20:30:00", "none"));
    ASSERT_TRUE(toLevel(s));
    s.runTo(3.55);
    EXPECT_TRUE(shown(s, "NoVideoPopup"));
    s.runTo(5.4);
    EXPECT_TRUE(shown(s, "NoVideoPopup")) << "the second press does not start the 2 s again, nor end them";
    s.runTo(5.6);
    EXPECT_FALSE(shown(s, "NoVideoPopup"));
    EXPECT_EQ(stateOf(s, 2), State::passed);
}

// A passed day claimed with a video: completed, or closed early.
struct VideoClaim {
    const char* name;
    // The mode handed to `--ads`, which settles how the video ends. Both runs of the test use it.
    const char* ads;
    bool claimed;
};

class DailyVideoClaim : public ::testing::TestWithParam<VideoClaim> {};

// The row is followed from the press, through the video, to a restart a day later. Both outcomes
// must leave the last claim at day 1, because the turn of the later days is counted from it.
TEST_P(DailyVideoClaim, APassedDayIsClaimedOnlyByAVideoWatchedToItsEndAndKeepsTheLastClaim) {
    RunFolder folder;
    const std::string lastClaim = "03/01/2026 20:00:00";
    writeSave(folder, playedSave(1, lastClaim));
    {
        ParkSession s(folder, "3 press RewardsButton\n3.5 press DayClaimAd2\n", "run",
                      options("2026-03-04T20:30:00", GetParam().ads));
        ASSERT_TRUE(toLevel(s));
        // Set well above the limit of 10 checked below, so that check can pass only if the
        // completed video starts the timer over. The few seconds played until 7 s stay under the
        // limit.
        fp::GameManager::gm->adTimer = 25;
        s.runTo(3.6);
        // At 3.6 s, a tenth of a second after the press, the video is still on: the button has to
        // exist but refuse presses. By 7 s the video has ended or been closed.
        ASSERT_NE(button(s, "DayClaimAd2"), nullptr);
        EXPECT_FALSE(button(s, "DayClaimAd2")->interactable) << "no second video while one plays";
        s.runTo(7);
        EXPECT_EQ(stateOf(s, 2), GetParam().claimed ? State::claimed : State::passed);
        EXPECT_EQ(eventCount(folder, "level1-Daily Reward Day 2 Claimed with Ad"), GetParam().claimed ? 1 : 0);
        if (GetParam().claimed) {
            EXPECT_LT(fp::GameManager::gm->adTimer, 10) << "the interstitial timer starts over";
            EXPECT_TRUE(boosts(s)->boostRunning(2));
            EXPECT_EQ(stateOf(s, 4), State::current) << "today's day is still free";
        } else {
            ASSERT_NE(button(s, "DayClaimAd2"), nullptr);
            EXPECT_TRUE(button(s, "DayClaimAd2")->interactable);
        }
        // The last claim did not move: the days after it keep their turn.
        const fp::GameSave onDisk = savedOnDisk(folder);
        EXPECT_EQ(menu(s)->lastRewardedDayData.lastClaimTime, lastClaim);
        EXPECT_EQ(menu(s)->lastRewardedDayData.claimedDay, 1);
        if (GetParam().claimed) {
            EXPECT_EQ(onDisk.lastRewardedDayData.lastClaimTime, lastClaim);
            EXPECT_EQ(onDisk.dailyRewards[1].state, State::claimed);
        }
        s.quit();
    }
    // A day later day 4 has passed too and day 5 is current, as without the video claim.
    ParkSession again(folder, "", "again", options("2026-03-05T20:30:00", GetParam().ads));
    ASSERT_TRUE(toLevel(again));
    // The claim of 1 March 20:00 is now 96.5 h old, four whole days, so day 1 + 4 = 5 is current.
    // Had the video claim become the last claim, day 2 on 4 March, this restart would show day 3
    // as current instead.
    EXPECT_EQ(stateOf(again, 3), State::passed);
    EXPECT_EQ(stateOf(again, 4), State::passed);
    EXPECT_EQ(stateOf(again, 5), State::current);
}

INSTANTIATE_TEST_SUITE_P(Ads, DailyVideoClaim,
                         ::testing::Values(VideoClaim{"Fill", "fill", true}, VideoClaim{"Cancel", "cancel", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DailyCalendar, ASavedCalendarShorterThanTheTableReadsTheMissingDaysAsLocked) {
    RunFolder folder;
    // Three rows, all claimed, against a table of fourteen days. The start is 24.5 h after the
    // last claim, so the day that must open, day 4, has no row in the save at all.
    writeSave(folder, playedSave(3, "03/01/2026 20:00:00", 3));
    ParkSession s(folder, "", "run", options("2026-03-02T20:30:00"));
    ASSERT_TRUE(toLevel(s));
    std::vector<State> expected(14, State::locked);
    expected[0] = expected[1] = expected[2] = State::claimed;
    expected[3] = State::current;
    EXPECT_EQ(states(s), expected);
    s.quit();
    // Quitting writes the calendar at its full length, so the short list does not outlive one run.
    EXPECT_EQ(savedOnDisk(folder).dailyRewards.size(), 14u);
}

// A last-claim time that is no date reads as a day ago: the calendar opens where it stands.
class DailyUnreadableClaimTime : public ::testing::TestWithParam<const char*> {};

TEST_P(DailyUnreadableClaimTime, FallsBackToADayAgo) {
    RunFolder folder;
    writeSave(folder, playedSave(2, GetParam()));
    // A day before this start is 20:30 on 1 March. With days 1 and 2 claimed, that makes day 3
    // current, and the date "03/01/2026" is what the last check expects.
    ParkSession s(folder, "", "run", options("2026-03-02T20:30:00"));
    ASSERT_TRUE(toLevel(s));
    EXPECT_EQ(stateOf(s, 2), State::claimed);
    EXPECT_EQ(stateOf(s, 3), State::current);
    EXPECT_EQ(stateOf(s, 4), State::locked);
    const fp::RewardedMenu* m = menu(s);
    // The fallback must also replace the damaged text in the menu's record by a time that parses,
    // not merely be used for one calculation.
    ASSERT_TRUE(eng::DeviceClock::parse(m->lastRewardedDayData.lastClaimTime).has_value())
        << m->lastRewardedDayData.lastClaimTime;
    EXPECT_EQ(m->lastRewardedDayData.lastClaimTime.substr(0, 10), "03/01/2026");
}

INSTANTIATE_TEST_SUITE_P(Texts, DailyUnreadableClaimTime, ::testing::Values("", "13/45/2026 25:00:00", "yesterday"),
                         [](const auto& info) { return fptest::caseName(info.param); });

TEST(DailyNotice, TheDotStaysWhileEitherKindWaitsAndGoesWithTheLast) {
    RunFolder folder;
    ParkSession s(folder, "", "run", options("2026-03-01T20:00:00"));
    ASSERT_TRUE(toLevel(s));
    fp::RewardedNotify* n = notice(s);
    ASSERT_NE(n, nullptr);
    ASSERT_TRUE(n->waiting(fp::LastReward::Daily));
    // Adding the same kind twice keeps one entry: `rewards` holds Daily, waiting since the start,
    // and one ProgressGift. A single removal below is therefore enough to clear the gift.
    n->AddRewards(fp::LastReward::ProgressGift);
    n->AddRewards(fp::LastReward::ProgressGift);
    EXPECT_EQ(n->rewards.size(), 2u);
    s.runTo(s.clock() + 1);
    n->RemoveRewards(fp::LastReward::ProgressGift);
    EXPECT_TRUE(dotShown(s));
    EXPECT_TRUE(n->isWiggleEffectActive);
    n->RemoveRewards(fp::LastReward::Daily);
    EXPECT_FALSE(dotShown(s));
    // The wiggle does not stop on the frame the last reward goes, so it gets 6 s to wind down
    // before the trophy's scale is compared with its resting value.
    s.runTo(s.clock() + 6);
    EXPECT_FALSE(n->isEffectPlaying);
    EXPECT_FLOAT_EQ(n->trophy->localScale().x, fp::RewardedNotify::kRestScale);
}

TEST(DailyNotice, ARewardThatComesWhileTheWiggleWindsDownKeepsItGoing) {
    RunFolder folder;
    ParkSession s(folder, "", "run", options("2026-03-01T20:00:00"));
    ASSERT_TRUE(toLevel(s));
    fp::RewardedNotify* n = notice(s);
    ASSERT_NE(n, nullptr);
    s.runTo(s.clock() + 1);
    ASSERT_TRUE(n->isEffectPlaying);
    // No frame runs between the removal and the new reward, so the reward arrives while the wiggle
    // is still playing. The 12 s that follow are twice what the test above allows for winding
    // down, enough for a wrong stop to show.
    n->RemoveRewards(fp::LastReward::Daily);
    n->AddRewards(fp::LastReward::ProgressGift);
    s.runTo(s.clock() + 12);
    EXPECT_TRUE(n->isEffectPlaying) << "a reward waits: the trophy goes on wiggling";
    EXPECT_TRUE(dotShown(s));
}

TEST(DailyWindow, TheTrophyOpensTheWindowOnTheDailyPageAndTheCloseButtonHidesIt) {
    RunFolder folder;
    ParkSession s(folder, "3 press RewardsButton\n3.5 press TasksTab\n4.2 press RewardsClose\n", "run",
                  options("2026-03-01T20:00:00"));
    ASSERT_TRUE(toLevel(s));
    EXPECT_FALSE(shown(s, "RewardsWindow"));
    // This falls between the press that opens the window and the tab's press at 3.5 s: the window
    // must have reached full size with the daily page still in the middle.
    s.runTo(3.45);
    ASSERT_TRUE(shown(s, "RewardsWindow"));
    EXPECT_FLOAT_EQ(s.find("RewardsWindow")->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(s.find("DailyPage")->localPosition().x, 0.0f);
    s.runTo(4.1);
    // The tab moves the pages sideways: the daily page ends 1200 units to the left while the
    // progress page takes the place at x = 0.
    EXPECT_FLOAT_EQ(s.find("DailyPage")->localPosition().x, -1200.0f);
    EXPECT_FLOAT_EQ(s.find("ProgressPage")->localPosition().x, 0.0f);
    s.runTo(4.7);
    EXPECT_FALSE(shown(s, "RewardsWindow"));
}

}  // namespace
