/*
 * Connects the attractions to scene loading in two separate steps. The first function gives the
 * component registry a name for each attraction type, so that scene files can create them. The
 * second adds a check that hands the root objects of a scene to the rules kept by the player pool
 * and the ice cream stand. Neither function keeps state of its own; everything they set up lives
 * in the registry or the scene manager passed in.
 */
#include "attractions/AttractionComponents.h"

#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/amusement/AmusementPool.h"
#include "attractions/amusement/TicketControlPoint.h"
#include "attractions/amusement/TicketProducer.h"
#include "attractions/cannon/CannonConsumer.h"
#include "attractions/cannon/CannonController.h"
#include "attractions/cannon/CannonManager.h"
#include "attractions/dolphinpool/DolphinController.h"
#include "attractions/dolphinpool/DolphinPoolConsumer.h"
#include "attractions/dolphinpool/DolphinPoolController.h"
#include "attractions/dropslide/DropSlideConsumer.h"
#include "attractions/dropslide/DropSlideController.h"
#include "attractions/dropslide/DropSlideManager.h"
#include "attractions/icecream/IceCreamConsumer.h"
#include "attractions/icecream/IceCreamStand.h"
#include "attractions/pool/PlayerPool.h"
#include "attractions/poolcar/PoolCarConsumer.h"
#include "attractions/poolcar/PoolCarController.h"
#include "attractions/poolcar/PoolCarMainManager.h"
#include "attractions/river/CanoeCustomer.h"
#include "attractions/river/CanoeManager.h"
#include "attractions/river/RiverSlideManager.h"
#include "attractions/whirlwind/WhirlwindConsumer.h"
#include "attractions/whirlwind/WhirlwindConsumerManager.h"
#include "attractions/whirlwind/WhirlwindController.h"
#include "attractions/whirlwind/WhirlwindManager.h"
#include "engine/ComponentRegistry.h"
#include "frame/GameRegistry.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"

namespace fp {

// The quoted string is the key scene files use, and it is independent of the C++ type beside it.
// Renaming a class is harmless to content as long as its string stays, whereas changing a string
// breaks the scenes that use the old one. A new attraction component needs its own entry here
// before a scene can name it.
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
    registry.add<PoolCarMainManager>("PoolCarMainManager");
    registry.add<PoolCarController>("PoolCarController");
    registry.add<PoolCarConsumer>("PoolCarConsumer");
    registry.add<RiverSlideManager>("RiverSlideManager");
    registry.add<CanoeManager>("CanoeManager");
    registry.add<CanoeCustomer>("CanoeCustomer");
    registry.add<TicketProducer>("TicketProducer");
    registry.add<TicketControlPoint>("TicketControlPoint");
    registry.add<AmusementParkMoneyZone>("AmusementParkMoneyZone");
    registry.add<AmusementPool>("AmusementPool");
    registry.add<WhirlwindManager>("WhirlwindManager");
    registry.add<WhirlwindConsumerManager>("WhirlwindConsumerManager");
    registry.add<WhirlwindController>("WhirlwindController");
    registry.add<WhirlwindConsumer>("WhirlwindConsumer");
    registry.add<DolphinPoolController>("DolphinPoolController");
    registry.add<DolphinPoolConsumer>("DolphinPoolConsumer");
    registry.add<DolphinController>("DolphinController");
}

void installAttractionSceneChecks(eng::SceneManager& scenes) {
    // The lambda captures nothing, so it can be kept and run long after this function returns.
    // Both rules are static and work from the scene's roots, with the file name passed along.
    addSceneCheck(scenes, [](const std::vector<eng::Object*>& roots, const std::string& file) {
        PlayerPool::CheckRideEndsOutsideZone(roots, file);
        IceCreamStand::CheckPileLimit(roots, file);
    });
}

}  // namespace fp
