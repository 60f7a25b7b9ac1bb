// Interstitial pacing on the shipped levels: the intervals of each cohort, the timer alone, the
// one interstitial a player action may bring per level, never over another advertisement or an
// open screen, and the timer kept across a quit.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/CustomEventManager.h"
#include "progression/StoryManager.h"
#include "tests/CaseName.h"
#include "tests/frame/ScreensRig.h"

namespace {

using screenstest::LevelRun;

const std::vector<std::string> kFill = {"--ads", "fill"};

std::vector<std::string> withCohort(const std::string& cohort, const std::vector<std::string>& more = kFill) {
    std::vector<std::string> out = {"--cohort", cohort};
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

// ---- the cohort table ---------------------------------------------------------------------------

struct CohortCase {
    const char* cohort;
    int withoutAction, withAction;
    bool checkAction;
};
void PrintTo(const CohortCase& c, std::ostream* os) { *os << '"' << c.cohort << '"'; }

class AdPacingCohort : public ::testing::TestWithParam<CohortCase> {};

TEST_P(AdPacingCohort, TakesTheIntervalsOfItsCohortWhenTheLevelStarts) {
    const CohortCase& c = GetParam();
    LevelRun l;
    ASSERT_TRUE(l.start(2, withCohort(c.cohort, {})));
    ASSERT_NE(l.ads(), nullptr);
    EXPECT_EQ(l.ads()->withoutActionAdtimer, c.withoutAction);
    EXPECT_EQ(l.ads()->withActionAdTimer, c.withAction);
    EXPECT_EQ(l.ads()->checkAction, c.checkAction);
}

INSTANTIATE_TEST_SUITE_P(
    AdPacing, AdPacingCohort,
    ::testing::Values(CohortCase{"", 60, 60, false}, CohortCase{"45_SecondAd - iOS", 45, 60, false},
                      CohortCase{"45_SecondAd - Android", 45, 60, false}, CohortCase{"45_SecondAd", 60, 60, false},
                      CohortCase{"80_SecondAd", 80, 60, false}, CohortCase{"80_SecondAd - Android", 80, 60, false},
                      CohortCase{"80_SecondAd - iOS", 60, 60, false}, CohortCase{"30_60_SecondAd", 60, 30, true},
                      CohortCase{"30_60_SecondAd - iOS", 60, 30, true},
                      CohortCase{"30_60_SecondAd - Android", 60, 30, true}, CohortCase{"30_80_SecondAd", 80, 30, true},
                      CohortCase{"30_80_SecondAd - Android", 80, 30, true},
                      CohortCase{"30_80_SecondAd - iOS", 60, 60, false}),
    [](const ::testing::TestParamInfo<CohortCase>& i) {
        return fptest::caseName(std::string(i.param.cohort), "DefaultCohort");
    });

// ---- the timer ----------------------------------------------------------------------------------

class AdPacingTimer : public ::testing::TestWithParam<CohortCase> {};

// The tick counts one second on the level's first frame, and then one every 60 or 61 frames of
// 1/60 s (the fraction beyond the second is dropped), so the interval is reached interval − 1 ticks
// after the level started.
TEST_P(AdPacingTimer, TheTimerAloneAsksForTheFirstInterstitialAtTheCohortsInterval) {
    const CohortCase& c = GetParam();
    LevelRun l;
    ASSERT_TRUE(l.start(2, withCohort(c.cohort)));
    const double levelStart = l.s->clock();
    ASSERT_TRUE(l.runUntil([&] { return l.ads()->interstitialShowing(); }, c.withoutAction + 5.0));
    const double ticks = c.withoutAction - 1.0;
    EXPECT_GE(l.s->clock() - levelStart, ticks - 0.05);
    EXPECT_LE(l.s->clock() - levelStart, ticks * 61 / 60 + 0.05);
    EXPECT_TRUE(l.gm().isPaused);
    EXPECT_FALSE(l.gm().canAdTimerIncrease);
    EXPECT_EQ(l.gm().adTimer, 0.0f);
    // It closes after the test advertisement's two seconds; the clock and the timer run again.
    ASSERT_TRUE(l.runUntil([&] { return !l.ads()->interstitialShowing(); }, 5));
    EXPECT_FALSE(l.gm().isPaused);
    EXPECT_TRUE(l.gm().canAdTimerIncrease);
    EXPECT_FALSE(l.gm().adShowing);
    EXPECT_EQ(l.events("interstitial"), 1);
}

INSTANTIATE_TEST_SUITE_P(AdPacing, AdPacingTimer,
                         ::testing::Values(CohortCase{"", 60, 60, false}, CohortCase{"45_SecondAd - Android", 45, 60, false}),
                         [](const ::testing::TestParamInfo<CohortCase>& i) {
                             return fptest::caseName(std::string(i.param.cohort), "DefaultCohort");
                         });

TEST(AdPacing, TheFirstLevelNeverAsksOutsideTheLevel1AdCohorts) {
    LevelRun l;
    ASSERT_TRUE(l.start(1, kFill));
    l.gm().adTimer = 200;
    l.run(5);
    EXPECT_FALSE(l.ads()->interstitialShowing());
    EXPECT_EQ(l.gm().adTimer, 200.0f);  // not even counted: interstitials are not allowed here
}

// ---- a player action ----------------------------------------------------------------------------

TEST(AdPacing, APlayerActionBringsOneInterstitialPerLevelOnceTheShortIntervalIsReached) {
    LevelRun l;
    ASSERT_TRUE(l.start(2, withCohort("30_60_SecondAd")));
    auto purchase = [&] { fp::CustomEventManager::SharedInstance->SendCustomEvent("UnlockSlide2", true); };
    ASSERT_TRUE(l.runUntil([&] { return l.gm().adTimer >= 20; }, 30));
    purchase();  // 20 counted seconds: too early, and the action trigger is not used up
    EXPECT_FALSE(l.ads()->interstitialShowing());
    EXPECT_FALSE(l.ads()->checkingForAd);
    ASSERT_TRUE(l.runUntil([&] { return l.gm().adTimer >= 31; }, 15));
    purchase();
    EXPECT_TRUE(l.ads()->interstitialShowing());
    ASSERT_TRUE(l.runUntil([&] { return !l.ads()->interstitialShowing(); }, 5));
    // A second purchase later in the level never brings one, even past the short interval again.
    ASSERT_TRUE(l.runUntil([&] { return l.gm().adTimer >= 35; }, 40));
    purchase();
    EXPECT_FALSE(l.ads()->interstitialShowing());
    EXPECT_TRUE(l.ads()->checkingForAd);
    // The timer alone still paces the next one.
    ASSERT_TRUE(l.runUntil([&] { return l.ads()->interstitialShowing(); }, 30));
    EXPECT_GE(l.s->clock(), 0);
}

// ---- never over another screen --------------------------------------------------------------------

TEST(AdPacing, NoInterstitialStartsWhileARewardedVideoPlays) {
    LevelRun l;
    ASSERT_TRUE(l.start(2, kFill));
    ASSERT_TRUE(l.press("StorySkip"));
    ASSERT_TRUE(l.runUntil([&] { return l.gm().adTimer >= 5; }, 10));
    l.gm().adTimer = 59;  // the interval is reached on the next tick, while the video plays
    int granted = 0;
    l.services().showRewardedVideo([&](bool done) { granted += done ? 1 : 0; });  // a gift's video, say
    ASSERT_TRUE(l.runUntil([&] { return l.services().showing().empty(); }, 5));
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(l.ads()->interstitialShowing());
    // None was started (and closed at once by the busy services) behind the video: the timer was
    // not reset, and once the video is over the next tick asks.
    EXPECT_GE(l.gm().adTimer, 60.0f);
    ASSERT_TRUE(l.runUntil([&] { return l.ads()->interstitialShowing(); }, 2));
}

TEST(AdPacing, NoInterstitialStartsWhileTheStoryIsOpen) {
    LevelRun l;
    ASSERT_TRUE(l.start(2, kFill));
    ASSERT_TRUE(l.shown("StoryPanel"));
    l.gm().adTimer = 59;
    l.run(3);
    EXPECT_TRUE(l.shown("StoryPanel"));
    EXPECT_FALSE(l.ads()->interstitialShowing());
    ASSERT_TRUE(l.press("StorySkip"));
    ASSERT_TRUE(l.runUntil([&] { return l.ads()->interstitialShowing(); }, 2));
}

// ---- the timer across runs ----------------------------------------------------------------------

TEST(AdPacing, TheCarriedTimerIsKeptAcrossAQuitInTheBundleNewLevelsCohorts) {
    LevelRun l;
    const auto options = withCohort("BundleNewLevels - iOS", {});
    ASSERT_TRUE(l.start(2, options));
    ASSERT_TRUE(l.runUntil([&] { return l.gm().adTimer >= 12; }, 20));
    const float atQuit = l.gm().adTimer;
    l.s->quit();
    EXPECT_EQ(l.s->prefs().getFloat("AdTimer", -1), atQuit);
    ASSERT_TRUE(l.start(0, options));
    EXPECT_GE(l.gm().adTimer, atQuit);
    EXPECT_LE(l.gm().adTimer, atQuit + 1);  // the new level's first tick may have counted one
}

TEST(AdPacing, GoingToTheBackgroundStillStoresZero) {
    LevelRun l;
    ASSERT_TRUE(l.start(2, withCohort("BundleNewLevels - Android", {}), ""));
    ASSERT_TRUE(l.runUntil([&] { return l.gm().adTimer >= 5; }, 10));
    l.s->engine().goToBackground();
    EXPECT_EQ(l.s->prefs().getFloat("AdTimer", -1), 0.0f);
    l.s->engine().comeBack();
}

}  // namespace
