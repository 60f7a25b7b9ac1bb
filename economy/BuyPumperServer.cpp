/*
 * Fills in the pumper side of the shared hire steps: its scene fields and the enlisting of a new
 * worker.
 */
#include "economy/BuyPumperServer.h"

#include "engine/Fields.h"
#include "engine/Object.h"
#include "frame/GameManager.h"

#include "workers/PumperServer.h"

namespace fp {

void BuyPumperServer::fields(eng::FieldVisitor& v) {
    hireFields(v);
}

bool BuyPumperServer::Enlist(eng::Object& worker) {
    PumperServer* server = worker.get<PumperServer>();
    // A worker without a PumperServer is refused before any list changes.
    if (!server) return false;
    server->state = PumperServer::State::WAIT;
    if (GameManager* gm = GameManager::gm) gm->pumperServer.push_back(server);
    return true;
}

}  // namespace fp
