#pragma once
// WorkerMotion: the measures every hired worker (CarrierServer, PumperServer, CashierServer) takes
// of its walk and its stack each frame. They live here, once, so that "arrived" and "running" mean
// the same for every worker and the animation never disagrees with the worker's own choice.
//
// Distances are world units from the worker's object to its NavAgent's destination. A missing
// agent or inventory reads as nothing (distance 0, nothing carried, no room), never a crash.
namespace eng {
class NavAgent;
class Object;
}  // namespace eng

namespace fp {

class PlayerInventory;

// World units from `worker` to the destination of `agent`; 0 without an agent.
float distanceToDestination(const eng::Object& worker, const eng::NavAgent* agent);

// Within `reach` beyond the stopping distance of a destination the agent accepted (an agent off the
// navigation mesh has none, and is nowhere near it).
bool nearDestination(const eng::Object& worker, const eng::NavAgent* agent, float reach);

// Farther than `beyond` past the stopping distance of a destination the agent accepted: what the
// animator's "isRunning" shows.
bool runningToDestination(const eng::Object& worker, const eng::NavAgent* agent, float beyond);

// Items on the worker's stack; 0 without an inventory.
int carriedCount(const PlayerInventory* inventory);
// Items the worker's stack holds at most (its maxItem); 0 without an inventory.
int carryCapacity(const PlayerInventory* inventory);

}  // namespace fp
