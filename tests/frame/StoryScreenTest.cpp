// The story screens of the shipped levels: once per level, twice as fast on level 1, none after
// level 13 or in a bonus level, skipped by its button; the banner once the story is over.
#include <string>

#include <gtest/gtest.h>

#include "engine/UIImage.h"
#include "engine/UIText.h"
#include "frame/GameManager.h"
#include "progression/StoryManager.h"
#include "tests/frame/ScreensRig.h"

namespace {

using screenstest::LevelRun;

fp::StoryManager& story(LevelRun& l) {
    return *l.s->world().findObjectOfType<fp::StoryManager>(true);
}
std::string sentence(LevelRun& l) { return story(l).sentenceText->text; }

TEST(StoryScreen, ShowsOncePerLevelAndTheNextLevelsStoryAfterTheLevelIsCompleted) {
    LevelRun l;
    ASSERT_TRUE(l.start(1));
    ASSERT_TRUE(l.shown("StoryPanel"));
    EXPECT_EQ(l.s->prefs().getInt("StoryShown", 0), 1);
    EXPECT_EQ(story(l).levelText->text, "Level 1");
    EXPECT_EQ(story(l).currentStory(), &story(l).storyObjects[0]);
    EXPECT_EQ(story(l).uiImage->sprite, story(l).storyObjects[0].storyImage);
    // Told to its end, the panel hides by itself.
    const std::size_t n = story(l).storyObjects[0].sentences.size();
    ASSERT_TRUE(l.runUntil([&] { return !l.shown("StoryPanel"); }, 1.5 * 1.2 * n + 1));

    ASSERT_TRUE(l.start(0));  // the unfinished level again: no story
    l.run(1);
    EXPECT_FALSE(l.shown("StoryPanel"));

    l.gm().DeleteAllDeletableData();  // what completing the level does to its keys
    l.s->prefs().setInt("PlayerLevel", 2);
    ASSERT_TRUE(l.start(0));
    ASSERT_TRUE(l.shown("StoryPanel"));
    EXPECT_EQ(story(l).levelText->text, "Level 2");
    EXPECT_EQ(sentence(l), story(l).storyObjects[1].sentences[0]);
}

// Seconds from the first sentence to the second: 1.5 × sentenceSpeed × (1 on level 1, else 2).
double secondSentenceAfter(int level) {
    LevelRun l;
    if (!l.start(level)) return -1;
    const std::string first = sentence(l);
    const double shownAt = l.s->clock();
    if (!l.runUntil([&] { return sentence(l) != first; }, 10)) return -1;
    return l.s->clock() - shownAt;
}

TEST(StoryScreen, FirstLevelSentencesLastHalfAsLongAsThoseOfLaterLevels) {
    const double first = secondSentenceAfter(1), later = secondSentenceAfter(3);
    EXPECT_NEAR(first, 1.5 * 1.2, 0.05);
    EXPECT_NEAR(later, 1.5 * 1.2 * 2, 0.05);
}

TEST(StoryScreen, SkippingHidesItAtOnceAndBringsTheBannerFromLevelTwoOn) {
    LevelRun l;
    ASSERT_TRUE(l.start(2));
    ASSERT_TRUE(l.shown("StoryPanel"));
    EXPECT_FALSE(l.services().bannerShown());
    ASSERT_TRUE(l.press("StorySkip"));
    EXPECT_FALSE(l.shown("StoryPanel"));
    EXPECT_TRUE(l.services().bannerShown());
    l.run(8);  // the story's routine ended with it: nothing comes back
    EXPECT_FALSE(l.shown("StoryPanel"));

    LevelRun first;
    ASSERT_TRUE(first.start(1));
    ASSERT_TRUE(first.press("StorySkip"));
    EXPECT_FALSE(first.services().bannerShown());  // level 1 shows no banner
}

TEST(StoryScreen, AfterLevelThirteenNoStoryShowsAndTheBannerComesAtOnce) {
    LevelRun l;
    ASSERT_TRUE(l.start(14));
    EXPECT_FALSE(l.shown("StoryPanel"));
    EXPECT_EQ(story(l).currentStory(), nullptr);
    EXPECT_TRUE(l.services().bannerShown());
    EXPECT_EQ(l.s->prefs().getInt("StoryShown", 0), 0);
}

TEST(StoryScreen, ABonusLevelShowsNoStoryAndGoesOn) {
    LevelRun l;
    // The first scene takes a pending bonus level in this cohort.
    l.beforeFirstFrame = [](eng::PreferenceStore& p) { p.setString("BonusLevel", "0"); };
    ASSERT_TRUE(l.start(3, {"--cohort", "BundleNewLevels - iOS"}));
    ASSERT_TRUE(l.gm().isBonusLevel);
    l.run(1);
    EXPECT_FALSE(l.shown("StoryPanel"));
    EXPECT_EQ(story(l).currentStory(), nullptr);
    EXPECT_EQ(story(l).levelText->text, "Bonus Level");
    EXPECT_TRUE(l.services().bannerShown());
    EXPECT_EQ(l.s->prefs().getInt("StoryShown", 0), 0);
}

}  // namespace
