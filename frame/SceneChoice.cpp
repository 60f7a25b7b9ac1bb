/*
 * Turns the stored level and the cohort into a scene to load. loadChosenScene splits the build
 * list into level and bonus scenes, lets chooseScene pick a position in one of the two, and has
 * buildIndexOf translate it back to a build index. chooseScene does not check level positions
 * against the list, so the index functions do that and answer -1.
 */
#include "frame/SceneChoice.h"

#include <charconv>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/SceneManager.h"

#include "frame/Cohorts.h"
#include "frame/Keys.h"

namespace fp {

SceneLists splitSceneLists(const std::vector<std::string>& names) {
    SceneLists l;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        if (names[static_cast<std::size_t>(i)].find("Bonus") != std::string::npos)
            l.bonuses.push_back(i);
        else
            l.levels.push_back(i);
    }
    return l;
}

namespace {

// The decimal integer in `s` (blanks around it allowed, as the phone's parser does), or 0 when
// it holds none: a damaged string then still leads to a bonus scene that exists.
int parseBonusIndex(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int k = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), k);
    // Trailing characters count as damage too: "3x" gives 0, not 3.
    if (ec != std::errc() || end != s.data() + s.size()) return 0;
    return k;
}

}  // namespace

SceneChoice chooseScene(const SceneChoiceInput& in) {
    const int n = in.levelCount;
    if (cohorts::isBundleNewLevels(in.cohort) && in.bonusCount > 0) {
        bool pending = false;
        int k = 0;
        if (in.fromFirstScene) {
            pending = in.bonusLevel != keys::kNoBonusLevel;
            if (pending) k = parseBonusIndex(in.bonusLevel);
        } else {
            pending = in.isNextLevelBonus;
            k = in.bonusLevelIndex;
        }
        // A position outside the bonus list falls back to the first bonus scene.
        if (pending) return {true, (k >= 0 && k < in.bonusCount) ? k : 0};
    }

    int level = in.storedLevel < 1 ? 1 : in.storedLevel;
    // With n = 30, levels up to 17 play as they are, and after the cohort shift below 17 + 12 = 29
    // is still the last position in the list.
    if (level > n - 13) {
        int modulus = in.fromFirstScene ? n : n - 12;
        if (modulus <= 0) modulus = n;
        // The result lies in 6 to 13. With n = 30, stored level 20 gives 20 % 30 = 20, 20 % 8 = 4,
        // so scene 10 from the first scene; from the level loader 20 % 18 = 2 gives scene 8.
        if (modulus > 0) level = ((level % modulus) % 8) + 6;
    }
    if (level == 1) return {false, 1};
    if (cohorts::isAmusementPark(in.cohort)) level += 12;
    return {false, level};
}

int buildIndexOf(const SceneChoice& c, const SceneLists& lists) {
    const std::vector<int>& list = c.bonus ? lists.bonuses : lists.levels;
    if (c.index < 0 || c.index >= static_cast<int>(list.size())) return -1;
    return list[static_cast<std::size_t>(c.index)];
}

// Works from the counts alone: bonus position 2 after 30 level scenes is build index 32.
int chooseBuildIndex(const SceneChoiceInput& in) {
    const SceneChoice c = chooseScene(in);
    const int count = c.bonus ? in.bonusCount : in.levelCount;
    if (c.index < 0 || c.index >= count) return -1;
    return c.bonus ? in.levelCount + c.index : c.index;
}

int loadChosenScene(eng::Engine& engine, SceneChoiceInput in) {
    eng::SceneManager& scenes = engine.scenes();
    const SceneLists lists = splitSceneLists(scenes.buildList().names());
    in.levelCount = static_cast<int>(lists.levels.size());
    in.bonusCount = static_cast<int>(lists.bonuses.size());
    const SceneChoice c = chooseScene(in);
    int index = buildIndexOf(c, lists);
    if (index < 0) {
        std::fprintf(stderr,
                     "floatpark: error: stored level %d chooses %s scene %d, but the build list holds %d level "
                     "and %d bonus scenes; loading level scene 1 instead\n",
                     in.storedLevel, c.bonus ? "bonus" : "level", c.index, in.levelCount, in.bonusCount);
        // With fewer than two level scenes this fails as well, and no scene is asked for.
        index = buildIndexOf(SceneChoice{false, 1}, lists);
        if (index < 0) return -1;
    }
    return scenes.loadScene(index) ? index : -1;
}

}  // namespace fp
