/*
 * Gathers the subsystems' component registrations and scene checks into two calls, and provides
 * the chain the checks hang on. Each added check wraps the hook already in the loader, so checks
 * run in the order they were added, and an exception from one keeps the later ones from running.
 */
#include "frame/GameRegistry.h"

#include "ads_settings/AdsSettingsComponents.h"
#include "attractions/AttractionComponents.h"
#include "customers/CustomerComponentsA.h"
#include "customers/CustomerComponentsB.h"
#include "economy/EconomyComponents.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"
#include "frame/FrameComponents.h"
#include "player/PlayerComponents.h"
#include "production/ProductionComponents.h"
#include "progression/ProgressionComponents.h"
#include "tutorials/TutorialComponents.h"
#include "workers/WorkerComponents.h"

namespace fp {

void registerGameComponents(eng::ComponentRegistry& registry) {
    registerFrameComponents(registry);
    registerPlayerComponents(registry);
    registerEconomyComponents(registry);
    registerProductionComponents(registry);
    registerCustomerComponentsA(registry);
    registerCustomerComponentsB(registry);
    registerWorkerComponents(registry);
    registerProgressionComponents(registry);
    registerAttractionComponents(registry);
    registerTutorialComponents(registry);
    registerAdsSettingsComponents(registry);
}

void installGameSceneChecks(eng::SceneManager& scenes) {
    installFrameSceneChecks(scenes);
    installEconomySceneChecks(scenes);
    installAttractionSceneChecks(scenes);
}

void addSceneCheck(eng::SceneManager& scenes, SceneCheck check) {
    eng::SceneLoader& loader = scenes.loader();
    // Copied out before the hook is replaced; without it the new check would silence the earlier
    // ones.
    auto before = loader.beforeWake;
    // The hook keeps a reference to the scene manager, which must therefore outlive the loader's
    // use of it. The scene's name is asked for when a scene loads, not when the check is added.
    loader.beforeWake = [before, check = std::move(check), &scenes](const std::vector<eng::Object*>& roots) {
        if (before) before(roots);
        const std::string& name = scenes.currentName();
        check(roots, name.empty() ? std::string("the scene being loaded") : scenes.loader().scenePath(name).string());
    };
}

}  // namespace fp
