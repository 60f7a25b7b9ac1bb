#include "attractions/AttractionComponents.h"

#include "engine/ComponentRegistry.h"

namespace fp {

void registerAttractionComponents(eng::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace fp
