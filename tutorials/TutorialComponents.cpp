/*
 * Ties each guide class to the string from which the registry can create it; the template argument
 * and the string beside it have to stay paired.
 */
#include "tutorials/TutorialComponents.h"

#include "engine/ComponentRegistry.h"
#include "tutorials/BonusLevelTut.h"
#include "tutorials/EndLevelTut.h"
#include "tutorials/Level2Tut.h"
#include "tutorials/Level3Tut.h"
#include "tutorials/Level4Tut.h"
#include "tutorials/Level5Tut.h"
#include "tutorials/Tutorial.h"

namespace fp {

void registerTutorialComponents(eng::ComponentRegistry& registry) {
    // Scene files refer to these strings, so changing one leaves the scenes that use it without
    // their component.
    registry.add<Tutorial>("Tutorial");
    registry.add<EndLevelTut>("EndLevelTut");
    registry.add<Level2Tut>("Level2Tut");
    registry.add<Level3Tut>("Level3Tut");
    registry.add<Level4Tut>("Level4Tut");
    registry.add<Level5Tut>("Level5Tut");
    registry.add<BonusLevelTut>("BonusLevelTut");
}

}  // namespace fp
