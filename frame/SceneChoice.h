#pragma once
// Which scene plays for the stored level: the rule shared by the first scene (Intro) and the end
// of a level (LevelLoader). Pure functions of their inputs, so the rule can be checked in a table.
//
// Levels 1 to n − 13 (n = the level list's length, the first scene included) play in order;
// beyond that a level maps into scenes 6 to 13 (the first scene wraps modulo n, the level loader
// modulo n − 12), shifted by 12 in the amusement-park cohorts except for level 1. In the
// bundle-new-levels cohorts a pending bonus level (the stored "BonusLevel" string in the first
// scene, the finished level's flags in the level loader) wins over all of that.
#include <string>
#include <string_view>
#include <vector>

namespace fp {

// The build list split the way the level flow reads it: build indices, in build order.
struct SceneLists {
    std::vector<int> levels;   // every scene whose name lacks "Bonus", the first scene at index 0
    std::vector<int> bonuses;  // every scene whose name contains "Bonus"
};
SceneLists splitSceneLists(const std::vector<std::string>& namesByBuildIndex);

struct SceneChoiceInput {
    int storedLevel = 1;             // "PlayerLevel"; values below 1 read as 1
    bool fromFirstScene = true;      // Intro (wrap modulo n) or LevelLoader (wrap modulo n − 12)
    std::string_view cohort;         // the publishing services' cohort
    std::string_view bonusLevel = "empty";  // first scene: the stored "BonusLevel"
    bool isNextLevelBonus = false;   // level loader: the finished level's flags
    int bonusLevelIndex = 0;
    int levelCount = 0;              // n, the level list's length
    int bonusCount = 0;              // the bonus list's length
};

struct SceneChoice {
    bool bonus = false;  // index is into the bonus list, else into the level list
    int index = 0;
};

// The rule itself. With a bonus list that is empty, a pending bonus level is ignored; a wrap whose
// modulus would not be positive (a list shorter than 13 scenes) wraps modulo n instead. The index
// may still fall outside its list when the list is too short for the rule: see buildIndexOf.
SceneChoice chooseScene(const SceneChoiceInput& in);

// The build index of a choice, or -1 when the choice lies outside its list.
int buildIndexOf(const SceneChoice& c, const SceneLists& lists);

// The build index under the build list's layout (the first scene, the level scenes, then the
// bonus scenes last), or -1 when the choice lies outside its list.
int chooseBuildIndex(const SceneChoiceInput& in);

}  // namespace fp

namespace eng {
class Engine;
}

namespace fp {

// Applies the rule to the engine's build list and asks the scene manager for the chosen scene at
// the end of the frame; `in`'s counts are taken from the build list. A choice outside its list
// (a build list too short for the rule) is reported on standard error and level scene 1 is loaded
// instead. Returns the build index asked for, or -1 when none could be.
int loadChosenScene(eng::Engine& engine, SceneChoiceInput in);

}  // namespace fp
