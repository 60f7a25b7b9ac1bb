/*
 * Measures a worker's distance to its agent's destination and reads its stack, changing nothing.
 */
#include "workers/WorkerMotion.h"

#include "engine/Math.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "player/PlayerInventory.h"

namespace fp {

float distanceToDestination(const eng::Object& worker, const eng::NavAgent* agent) {
    return agent ? glm::length(worker.position() - agent->destination()) : 0.0f;
}

bool nearDestination(const eng::Object& worker, const eng::NavAgent* agent, float reach) {
    // The agent test comes first because a missing agent measures as distance 0, which would pass
    // for arrival. With stoppingDistance 0.5 and `reach` 0.2, a worker at 0.6 is near, one at
    // exactly 0.7 is not.
    return agent && agent->hasDestination() && distanceToDestination(worker, agent) < agent->stoppingDistance + reach;
}

bool runningToDestination(const eng::Object& worker, const eng::NavAgent* agent, float beyond) {
    return agent && agent->hasDestination() && distanceToDestination(worker, agent) > agent->stoppingDistance + beyond;
}

int carriedCount(const PlayerInventory* inventory) {
    return inventory ? static_cast<int>(inventory->items.size()) : 0;
}

int carryCapacity(const PlayerInventory* inventory) { return inventory ? inventory->maxItem : 0; }

}  // namespace fp
