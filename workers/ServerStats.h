#pragma once
// ServerStats: a worker's walking speed and carrying capacity, loaded from the worker upgrade
// record of its kind. On every carrier and pumper (and, with type cashier, loading nothing).
//
// Stored (level-scoped, written by the worker upgrade ServerUpgrade):
//   "ServerCarrier"  "level_speed_capacity", read with the default "0_20_1_0"
//   "ServerPumper"   the same, read with the default "0_20_1_0_1"
// Only the first three fields are read: walking speed = speed × 0.1 × GameManager::serverSpeedBonus
// (1.25) world units per second, capacity = items. A new worker thus walks at 2.5 and carries 1, or
// takes the values of the level already bought. A damaged field keeps the default's value.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class NavAgent;
}

namespace fp {

class PlayerInventory;

class ServerStats : public eng::ComponentOf<ServerStats> {
public:
    enum class ServerType : int { carrier = 0, pumper = 1, cashier = 2 };

    static constexpr float kSpeedUnit = 0.1f;  // a speed table value of 20 is 2 units per second before the bonus

    ServerType type = ServerType::carrier;  // which record this worker reads (worker template)
    int level = 0;                          // worker upgrade level last applied
    eng::Ref<eng::NavAgent> agent;          // its speed is the walking speed (on the same object when unset)
    eng::Ref<PlayerInventory> inventory;    // its maxItem is the capacity (on the same object when unset)

    // "type", "level", "agent", "inventory"
    void fields(eng::FieldVisitor& v) override;

    void onEnable() override;  // CheckStats()
    void start() override;     // CheckStats()

    // Loads the record of this worker's kind into level, speed and capacity; nothing in a staged
    // scene (the game manager's isAdScene) or for a cashier.
    void CheckStats();
    // Applies one level: `level` = `newLevel`, speed = `speedValue` × 0.1 × the worker bonus,
    // capacity = `capacity`.
    void Apply(int newLevel, float speedValue, int capacity);

private:
    void findParts();
};

}  // namespace fp
