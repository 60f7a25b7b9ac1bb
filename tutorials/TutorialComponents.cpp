#include "tutorials/TutorialComponents.h"

#include "engine/ComponentRegistry.h"

namespace fp {

void registerTutorialComponents(eng::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace fp
