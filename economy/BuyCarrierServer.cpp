/*
 * Supplies the carrier-specific part of the shared hire: preparing a new worker and listing it
 * with the game manager.
 */
#include "economy/BuyCarrierServer.h"

#include "engine/Fields.h"
#include "engine/Object.h"
#include "frame/GameManager.h"
#include "economy/ServerUpgrade.h"
#include "workers/CarrierServer.h"

namespace fp {

void BuyCarrierServer::fields(eng::FieldVisitor& v) {
    hireFields(v);
    v.field("serverUpgrade", serverUpgrade);
}

// Returns false, changing nothing, when the worker has no CarrierServer; a missing game manager
// still counts as success.
bool BuyCarrierServer::Enlist(eng::Object& worker) {
    CarrierServer* server = worker.get<CarrierServer>();
    if (!server) return false;
    server->state = CarrierServer::State::WAIT;
    if (GameManager* gm = GameManager::gm) gm->carrierServer.push_back(server);
    return true;
}

}  // namespace fp
