#include "frame/GameRegistry.h"

#include "frame/FrameComponents.h"
#include "production/ProductionComponents.h"

namespace fp {

void registerGameComponents(eng::ComponentRegistry& registry) {
    registerFrameComponents(registry);
    registerProductionComponents(registry);
}

}  // namespace fp
