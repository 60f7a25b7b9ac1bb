#include "progression/ProgressionComponents.h"

#include "engine/ComponentRegistry.h"
#include "progression/BuyLevel.h"
#include "progression/WinScreen.h"

namespace fp {

void registerProgressionComponents(eng::ComponentRegistry& r) {
    r.add<BuyLevel>("BuyLevel");
    r.add<WinScreen>("WinScreen");
}

}  // namespace fp
