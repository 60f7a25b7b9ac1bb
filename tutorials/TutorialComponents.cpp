#include "tutorials/TutorialComponents.h"

#include "engine/ComponentRegistry.h"
#include "tutorials/EndLevelTut.h"
#include "tutorials/Tutorial.h"

namespace fp {

void registerTutorialComponents(eng::ComponentRegistry& registry) {
    registry.add<Tutorial>("Tutorial");
    registry.add<EndLevelTut>("EndLevelTut");
}

}  // namespace fp
