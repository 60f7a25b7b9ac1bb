// The level list from a fresh install, in the real game: each level is completed through its own
// level zone (the zone's purchase is the one short cut), its victory ride plays, and the level
// loader picks the next scene. Per cohort the scenes must follow the list rules: the amusement
// cohorts play level 1, then the amusement scenes 14 to 25, then the wrapped ones; the bundle
// cohorts put the announced bonus level after each announcing level, and the stored level does not
// advance on the way into it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "progression/BuyLevel.h"
#include "tests/scenario/ParkSession.h"

namespace {

using scenario::ParkSession;
using scenario::RunFolder;

constexpr double kPerLevel = 20;  // run seconds a scene load plus a victory ride may take

struct Visit {
    std::string scene;
    int storedLevel;         // "PlayerLevel" while the scene plays
    std::string bonusLevel;  // "BonusLevel" while it plays
};

// Plays `count` scenes from a fresh data folder in `cohort`, completing each through its level zone.
std::vector<Visit> playThrough(const std::string& cohort, int count) {
    RunFolder folder;
    ParkSession s(folder, "", "run", {"--cohort", cohort});
    std::vector<Visit> out;
    if (!s.ok()) return out;
    std::string last = "Intro";
    while (static_cast<int>(out.size()) < count) {
        const bool loaded = s.runUntil([&] { return s.sceneName() != last; }, s.clock() + kPerLevel);
        if (!loaded || s.failed()) {
            ADD_FAILURE() << "no scene came after " << last;
            break;
        }
        last = s.sceneName();
        s.frame();  // the scene's starts
        out.push_back({last, s.prefs().getInt("PlayerLevel", 1), s.prefs().getString("BonusLevel", "empty")});
        fp::BuyLevel* level = s.world().findObjectOfType<fp::BuyLevel>(true);
        if (!level) {
            ADD_FAILURE() << last << " has no level zone";
            break;
        }
        level->Result();
    }
    return out;
}

std::vector<std::string> scenesOf(const std::vector<Visit>& visits) {
    std::vector<std::string> out;
    for (const Visit& v : visits) out.push_back(v.scene);
    return out;
}

std::vector<std::string> levels(std::initializer_list<int> numbers) {
    std::vector<std::string> out;
    for (int n : numbers) out.push_back(n < 0 ? "Bonus" + std::to_string(-n) : "Level" + std::to_string(n));
    return out;
}

TEST(LevelList, TheAmusementCohortPlaysLevel1ThenTheAmusementScenesThenTheWrappedOnes) {
    const auto visits = playThrough("AmusementPark - iOS", 16);
    // Stored levels 14 and 15 wrap to scenes 6 and 7, shifted into the amusement copies.
    EXPECT_EQ(scenesOf(visits), levels({1, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 18, 19, 20}));
    for (std::size_t i = 0; i < visits.size(); ++i)
        EXPECT_EQ(visits[i].storedLevel, static_cast<int>(i) + 1) << visits[i].scene;
}

TEST(LevelList, TheBundleCohortPlaysTheAnnouncedBonusLevelsInBetweenWithoutAdvancingTheStoredLevel) {
    const auto visits = playThrough("BundleNewLevels - iOS", 13);
    // Levels 3 and 6 announce bonus scene 0 (Bonus1); no amusement scene is ever played.
    EXPECT_EQ(scenesOf(visits), levels({1, 2, 3, -1, 4, 5, 6, -1, 7, 8, 9, -1, 10}));
    int expected = 1;
    for (const Visit& v : visits) {
        if (v.scene == "Bonus1") {
            EXPECT_EQ(v.storedLevel, expected - 1) << "the stored level stays on the announcing level";
            EXPECT_EQ(v.bonusLevel, "0");
            continue;
        }
        EXPECT_EQ(v.storedLevel, expected) << v.scene;
        EXPECT_EQ(v.bonusLevel, "empty") << v.scene;
        ++expected;
    }
}

}  // namespace
