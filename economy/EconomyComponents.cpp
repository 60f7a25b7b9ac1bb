#include "economy/EconomyComponents.h"

#include "economy/Money.h"
#include "economy/MoneyMover.h"
#include "engine/ComponentRegistry.h"

namespace fp {

void registerEconomyComponents(eng::ComponentRegistry& r) {
    r.add<Money>("Money");
    r.add<MoneyMover>("MoneyMover");
}

}  // namespace fp
