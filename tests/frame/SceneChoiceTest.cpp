/*
 * Tests the rule that turns a stored level, a cohort and a pending bonus into a build index,
 * without an engine or files. Its main part is a table with one row per situation, each seen from
 * the first scene or from the level loader, which take the bonus from different inputs and wrap
 * high levels by different moduli. The other tests sweep many levels, try lists too short for the
 * rule, and check how scene names are split into the two lists that positions refer to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/SceneChoice.h"
#include "tests/CaseName.h"

namespace {

using fp::SceneChoiceInput;

// The shipped layout: the first scene, 25 level scenes (n = 26), then two bonus scenes.
constexpr int kLevels = 26;
// Bonus scenes come after the 26 level scenes, so bonus 0 is build index 26 and bonus 1 is 27.
constexpr int kBonuses = 2;

// Rows fill these fields by position, so a new field in the middle means changing each row.
struct Case {
    // Names the generated test as well as the failure message, so two rows must not share a text.
    const char* what;
    int storedLevel;
    bool fromFirstScene;
    const char* cohort;
    // "empty" is the stored text for no pending bonus. Text that is not a number, such as "x7",
    // still counts as pending and gives bonus 0.
    const char* bonusLevel;   // the stored string (read by the first scene)
    bool isNextLevelBonus;    // the finished level's flags (read by the level loader)
    // A position in the list of bonus scenes, not a build index.
    int bonusLevelIndex;
    int expectedBuildIndex;
};

// Readable values for the fromFirstScene column.
constexpr bool kIntro = true;
constexpr bool kLoader = false;

// With n = 26, levels up to 13 play their own scene, and the amusement cohort adds 12 from level 2
// on: 2 gives 14, 13 gives 25. Higher levels wrap. From the first scene, level 40 gives 40 % 26 =
// 14, 14 % 8 = 6, 6 + 6 = 12; from the loader, 40 % 14 = 12, 12 % 8 = 4, 4 + 6 = 10. In the
// amusement cohort the last step adds 18 instead of 6.
const Case kCases[] = {
    {"level 1, default cohort", 1, kIntro, "", "empty", false, 0, 1},
    {"level 1 is never shifted by the amusement cohort", 1, kIntro, "AmusementPark - iOS", "empty", false, 0, 1},
    {"level 1 from the loader, amusement cohort", 1, kLoader, "AmusementPark - Android", "empty", false, 0, 1},
    {"level 1, bundle cohort without a pending bonus", 1, kIntro, "BundleNewLevels - iOS", "empty", false, 0, 1},
    {"levels up to n - 13 play in order", 5, kIntro, "", "empty", false, 0, 5},
    {"n - 13 plays its own scene", 13, kIntro, "", "empty", false, 0, 13},
    {"n - 13 in the amusement cohort is scene n - 1", 13, kIntro, "AmusementPark - Android", "empty", false, 0, 25},
    {"n - 13 from the loader", 13, kLoader, "", "empty", false, 0, 13},
    {"n - 12 from the first scene wraps modulo n", 14, kIntro, "", "empty", false, 0, (14 % 26) % 8 + 6},
    {"n - 12 from the loader wraps modulo n - 12", 14, kLoader, "", "empty", false, 0, 6},
    {"n - 12 from the loader, amusement cohort", 14, kLoader, "AmusementPark - iOS", "empty", false, 0, 18},
    {"a high level from the first scene", 40, kIntro, "", "empty", false, 0, (40 % 26) % 8 + 6},
    {"a high level from the loader", 40, kLoader, "", "empty", false, 0, (40 % 14) % 8 + 6},
    {"a high level, amusement cohort", 40, kIntro, "AmusementPark - iOS", "empty", false, 0, (40 % 26) % 8 + 18},
    {"the amusement shift applies to 2..n-13", 2, kIntro, "AmusementPark - iOS", "empty", false, 0, 14},
    {"a cohort that only looks alike is the default", 2, kIntro, "AmusementPark", "empty", false, 0, 2},
    {"stored bonus 3 of two bonus scenes loads bonus 0", 4, kIntro, "BundleNewLevels - iOS", "3", false, 0, 26},
    {"stored bonus 1 loads bonus 1", 4, kIntro, "BundleNewLevels - Android", "1", false, 0, 27},
    {"stored bonus, default cohort: ignored", 4, kIntro, "", "1", false, 0, 4},
    {"stored bonus, amusement cohort: ignored", 4, kIntro, "AmusementPark - iOS", "1", false, 0, 16},
    {"a damaged bonus string loads bonus 0", 4, kIntro, "BundleNewLevels - iOS", "x7", false, 0, 26},
    {"the first scene ignores the manager's flags", 4, kIntro, "BundleNewLevels - iOS", "empty", true, 1, 4},
    {"loader: next level bonus 1", 4, kLoader, "BundleNewLevels - iOS", "empty", true, 1, 27},
    {"loader: a bonus index past the list loads bonus 0", 4, kLoader, "BundleNewLevels - Android", "empty", true, 5, 26},
    {"loader: next level bonus, default cohort: ignored", 4, kLoader, "", "empty", true, 1, 4},
    {"loader: the stored string is not read", 4, kLoader, "BundleNewLevels - iOS", "1", false, 0, 4},
    {"a stored level below 1 reads as 1", 0, kIntro, "", "empty", false, 0, 1},
};

class SceneChoiceTable : public ::testing::TestWithParam<Case> {};

TEST_P(SceneChoiceTable, ChoosesTheBuildIndexOfTheRule) {
    const Case& c = GetParam();
    SceneChoiceInput in;
    in.storedLevel = c.storedLevel;
    in.fromFirstScene = c.fromFirstScene;
    in.cohort = c.cohort;
    // Both sources of a bonus are passed for each row, so that a row can also show that the wrong
    // one is ignored.
    in.bonusLevel = c.bonusLevel;
    in.isNextLevelBonus = c.isNextLevelBonus;
    in.bonusLevelIndex = c.bonusLevelIndex;
    in.levelCount = kLevels;
    in.bonusCount = kBonuses;
    EXPECT_EQ(fp::chooseBuildIndex(in), c.expectedBuildIndex) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Rule, SceneChoiceTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return fptest::caseName(info.param.what); });

// No bonus is set, so each result must lie in 1..25: 0 would be the first scene again, and 26 and
// up are bonus scenes.
TEST(SceneChoice, EveryStoredLevelLandsOnAnExistingSceneOfTheShippedLayout) {
    for (const char* cohort : {"", "AmusementPark - iOS", "BundleNewLevels - Android"})
        for (bool intro : {true, false})
            for (int level = 1; level <= 500; ++level) {
                SceneChoiceInput in;
                in.storedLevel = level;
                in.fromFirstScene = intro;
                in.cohort = cohort;
                in.levelCount = kLevels;
                in.bonusCount = kBonuses;
                const int index = fp::chooseBuildIndex(in);
                // An ASSERT, so that a broken rule stops at the first bad level instead of
                // reporting up to 3000 combinations.
                ASSERT_GE(index, 1) << cohort << " level " << level;
                ASSERT_LT(index, kLevels) << cohort << " level " << level;
            }
}

TEST(SceneChoice, APendingBonusWithoutBonusScenesFallsBackToTheLevelList) {
    SceneChoiceInput in;
    in.storedLevel = 4;
    in.cohort = "BundleNewLevels - iOS";
    in.bonusLevel = "0";
    in.levelCount = kLevels;
    // Bonus 0 has no scene to go to, so level 4 is chosen as if nothing were pending.
    in.bonusCount = 0;
    EXPECT_EQ(fp::chooseBuildIndex(in), 4);
}

TEST(SceneChoice, AListTooShortForTheRuleGivesNoBuildIndex) {
    SceneChoiceInput in;
    in.storedLevel = 3;
    in.fromFirstScene = false;
    in.levelCount = 5;  // 3 > n - 13, and n - 12 is not a usable modulus
    in.bonusCount = 0;
    const fp::SceneChoice c = fp::chooseScene(in);
    EXPECT_FALSE(c.bonus);
    // The modulus falls back to n = 5: 3 % 5 = 3, 3 % 8 = 3, 3 + 6 = 9. chooseScene returns this
    // position unchecked; chooseBuildIndex finds no ninth entry among five scenes and returns -1.
    EXPECT_EQ(c.index, (3 % 5) % 8 + 6);
    EXPECT_EQ(fp::chooseBuildIndex(in), -1);
}

TEST(SceneChoice, SplitsTheBuildListByTheWordBonusKeepingBuildOrder) {
    // The bonus scenes stand between the levels, so a position in a list and a build index differ.
    // "LevelBonusX" shows that the word counts anywhere in the name.
    const std::vector<std::string> names = {"Intro", "Level1", "Bonus1", "Level2", "LevelBonusX", "Level3"};
    const fp::SceneLists l = fp::splitSceneLists(names);
    EXPECT_EQ(l.levels, (std::vector<int>{0, 1, 3, 5}));
    EXPECT_EQ(l.bonuses, (std::vector<int>{2, 4}));
    // Position 2 among the levels is Level2, at build index 3. Past the end of a list the answer
    // is -1.
    EXPECT_EQ(fp::buildIndexOf({false, 2}, l), 3);
    EXPECT_EQ(fp::buildIndexOf({true, 1}, l), 4);
    EXPECT_EQ(fp::buildIndexOf({true, 2}, l), -1);
}

}  // namespace
