#include "customers/CustomerComponentsA.h"

#include "customers/ConsumerDatabase.h"
#include "customers/ConsumerGroup.h"
#include "customers/ConsumerManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"

namespace fp {

void registerCustomerComponentsA(eng::ComponentRegistry& registry) {
    registry.add<ConsumerDatabase>("ConsumerDatabase");
    registry.add<ConsumerManager>("ConsumerManager");
    registry.add<ConsumerGroup>("ConsumerGroup");

    // The spawner sits on the manager's own object, disabled until the first pump is bought.
}

}  // namespace fp
