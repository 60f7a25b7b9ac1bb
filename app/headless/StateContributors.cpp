// The standard parts of the state dump. Each subsystem adds its part here as a contributor that sets
// the fields it owns (see StateDump.h for the names and shapes); a contributor reads the running game
// and never changes it.
#include "app/headless/StateDump.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"

namespace app {

namespace {

void sceneAndStoredValues(nlohmann::json& dump, eng::Engine& engine) {
    dump["scene"] = {{"index", engine.scenes().currentIndex()}, {"name", engine.scenes().currentName()}};
    dump["playerLevel"] = engine.prefs().getInt(fp::keys::PlayerLevel.name, fp::keys::PlayerLevel.def);
    // The stored wallet: the wallet subsystem keeps "playerMoney" equal to what the player holds.
    dump["wallet"] = engine.prefs().getInt(fp::keys::PlayerMoney.name, fp::keys::PlayerMoney.def);
}

void levelManager(nlohmann::json& dump, eng::Engine&) {
    const fp::GameManager* gm = fp::GameManager::gm;
    if (!gm) return;  // the first scene has none
    dump["time"] = gm->time;
    dump["customersServed"] = gm->consumerCounter;
}

}  // namespace

std::vector<StateContributor> standardStateContributors() {
    return {
        sceneAndStoredValues,
        levelManager,
    };
}

}  // namespace app
