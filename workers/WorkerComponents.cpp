/*
 * Ties each worker component class to the name scene files use for it. The strings are scene data:
 * renaming a class in C++ must leave its string alone, or existing scenes no longer find the type.
 */
#include "workers/WorkerComponents.h"

#include "engine/ComponentRegistry.h"
#include "workers/CarrierServer.h"
#include "workers/CarrierSkinManager.h"
#include "workers/CashierServer.h"
#include "workers/CashierSkinManager.h"
#include "workers/PumperServer.h"
#include "workers/PumperSkinManager.h"
#include "workers/ServerStats.h"

namespace fp {

void registerWorkerComponents(eng::ComponentRegistry& registry) {
    registry.add<ServerStats>("ServerStats");
    registry.add<CarrierSkinManager>("CarrierSkinManager");
    registry.add<PumperSkinManager>("PumperSkinManager");
    registry.add<CashierSkinManager>("CashierSkinManager");
    registry.add<CarrierServer>("CarrierServer");
    registry.add<PumperServer>("PumperServer");
    registry.add<CashierServer>("CashierServer");
}

}  // namespace fp
