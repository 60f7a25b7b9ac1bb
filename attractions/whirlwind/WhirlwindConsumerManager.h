#pragma once
// WhirlwindConsumerManager: brings the whirlwind's customers in through the amusement area's second
// entrance (the object tagged "SecondSpawnPos") and feeds the ride's queue; they leave through the
// second exit ("SecondExitPos").
//
// Every spawnDelay seconds of game time, while the ride is open and until the level is finished:
//   1  with fewer customers known than consumerInputCapacity, one is spawned (pool index 16) at the
//      spawn point, in state NOTHING;
//   2  with fewer than consumerInputCapacity in the queue, the first known customer standing idle
//      (NOTHING) joins it (MOVE); with none idle, one is spawned to join at a later pass.
// The ride is open while its WhirlwindManager is enabled, which the park zone does when the park
// opens: the spawn clock stands still before that, so no ride customer shows up in a closed park.
// A recycled customer is known once: the list holds each pooled customer at most once.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace fp {

class WhirlwindConsumer;
class WhirlwindManager;

class WhirlwindConsumerManager : public eng::ComponentOf<WhirlwindConsumerManager> {
public:
    // ---- scene ----
    eng::Ref<WhirlwindManager> whirlwindManager;   // found when left out
    float spawnDelay = 2.0f;                       // seconds between passes

    // ---- state ----
    std::vector<eng::Ref<WhirlwindConsumer>> whirlwindConsumers;  // every known ride customer
    eng::Ref<eng::Object> spawnPos;                // tagged "SecondSpawnPos"
    eng::Ref<eng::Object> exitLoc;                 // tagged "SecondExitPos"

    // "whirlwindManager", "spawnDelay"
    void fields(eng::FieldVisitor& v) override;
    // Finds the points and the manager, lists the ride customers already in the scene, starts the passes.
    void start() override;

    // One pass (see the file comment).
    void Pass();
    // The ride is open: its manager is enabled on an active object.
    bool RideOpen() const;

private:
    WhirlwindConsumer* Spawn();
    void Know(WhirlwindConsumer& c);
    eng::Routine Feed();
};

}  // namespace fp
