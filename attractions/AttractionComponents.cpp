#include "attractions/AttractionComponents.h"

#include "attractions/cannon/CannonConsumer.h"
#include "attractions/cannon/CannonController.h"
#include "attractions/cannon/CannonManager.h"
#include "attractions/dropslide/DropSlideConsumer.h"
#include "attractions/dropslide/DropSlideController.h"
#include "attractions/dropslide/DropSlideManager.h"
#include "attractions/icecream/IceCreamConsumer.h"
#include "attractions/icecream/IceCreamStand.h"
#include "attractions/pool/PlayerPool.h"
#include "engine/ComponentRegistry.h"
#include "frame/GameRegistry.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"

namespace fp {

void registerAttractionComponents(eng::ComponentRegistry& registry) {
    registry.add<CannonController>("CannonController");
    registry.add<CannonConsumer>("CannonConsumer");
    registry.add<CannonManager>("CannonManager");
    registry.add<DropSlideController>("DropSlideController");
    registry.add<DropSlideConsumer>("DropSlideConsumer");
    registry.add<DropSlideManager>("DropSlideManager");
    registry.add<IceCreamStand>("IceCreamStand");
    registry.add<IceCreamConsumer>("IceCreamConsumer");
    registry.add<PlayerPool>("PlayerPool");
}

void installAttractionSceneChecks(eng::SceneManager& scenes) {
    addSceneCheck(scenes, [](const std::vector<eng::Object*>& roots, const std::string& file) {
        PlayerPool::CheckRideEndsOutsideZone(roots, file);
        IceCreamStand::CheckPileLimit(roots, file);
    });
}

}  // namespace fp
