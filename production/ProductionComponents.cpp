/*
 * Ties each production component type to the name by which scene files ask for it, in one function
 * that fills the registry it is given.
 */
#include "production/ProductionComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "production/BoxzoneManager.h"
#include "production/ConveyerMaterialOffset.h"
#include "production/MaterialOffsetter.h"
#include "production/Producer.h"
#include "production/ProductSkinManager.h"
#include "production/PumpManager.h"
#include "production/PumpObject.h"
#include "production/RawManager.h"
#include "production/Trash.h"
#include "production/VipFloatProducer.h"

namespace fp {

void registerProductionComponents(eng::ComponentRegistry& registry) {
    // The string, not the C++ type, is what a scene file is matched against, so renaming a class
    // must leave its string unchanged or existing scenes no longer find the component. A new
    // component needs its own line here.
    registry.add<BoxzoneManager>("BoxzoneManager");
    registry.add<Trash>("Trash");
    registry.add<RawManager>("RawManager");
    registry.add<ConveyerMaterialOffset>("ConveyerMaterialOffset");
    registry.add<MaterialOffsetter>("MaterialOffsetter");
    registry.add<Producer>("Producer");
    registry.add<PumpObject>("PumpObject");
    registry.add<ProductSkinManager>("ProductSkinManager");
    registry.add<PumpManager>("PumpManager");
    registry.add<VipFloatProducer>("VipFloatProducer");

    // Pumps that are inactive at the manager's wake-up (not yet bought) are not found.
}

}  // namespace fp
