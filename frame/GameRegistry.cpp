#include "frame/GameRegistry.h"

#include "attractions/AttractionComponents.h"
#include "customers/CustomerComponentsA.h"
#include "customers/CustomerComponentsB.h"
#include "economy/EconomyComponents.h"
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
}

void installGameSceneChecks(eng::SceneManager& scenes) {
    installEconomySceneChecks(scenes);
    installAttractionSceneChecks(scenes);
}

}  // namespace fp
