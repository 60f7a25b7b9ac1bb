/*
 * Turns the stored level and the finished level's bonus choice into the next scene load, all
 * within start. The bonus comes from the live GameManager, not the preference store; without a
 * manager those inputs keep their SceneChoiceInput defaults.
 */
#include "frame/LevelLoader.h"

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/PreferenceStore.h"
#include "engine/PublishingServices.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/SceneChoice.h"

namespace fp {

void LevelLoader::fields(eng::FieldVisitor& v) { v.field("level", level); }

void LevelLoader::start() {
    level = engine().prefs().getInt(keys::PlayerLevel.name, keys::PlayerLevel.def);
    SceneChoiceInput in;
    in.storedLevel = level;
    in.fromFirstScene = false;
    in.cohort = engine().services().cohort();
    if (const GameManager* gm = GameManager::gm) {
        in.isNextLevelBonus = gm->isNextLevelBonus;
        in.bonusLevelIndex = gm->bonusLevelIndex;
    }
    loadChosenScene(engine(), in);
}

}  // namespace fp
