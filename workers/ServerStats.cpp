/*
 * Turns a worker's saved upgrade record into a walking speed on its NavAgent and a carrying limit
 * on its inventory. CheckStats picks the key by `type`, reads and splits the record, and passes
 * the numbers to Apply, which finds the two components before writing to them.
 */
#include "workers/ServerStats.h"

#include <string>

#include "engine/Fields.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "player/PlayerInventory.h"
#include "production/LevelStore.h"

namespace fp {

void ServerStats::fields(eng::FieldVisitor& v) {
    v.field("type", type);
    v.field("level", level);
    v.field("agent", agent);
    v.field("inventory", inventory);
}

// Loading on both hooks is harmless, since Apply overwrites values instead of adding to them.
void ServerStats::onEnable() { CheckStats(); }
void ServerStats::start() { CheckStats(); }

void ServerStats::findParts() {
    if (!agent) agent = get<eng::NavAgent>();
    if (!inventory) inventory = get<PlayerInventory>();
}

void ServerStats::CheckStats() {
    if (production::isAdScene()) return;
    keys::StringKey key{};
    if (type == ServerType::pumper)
        key = keys::ServerPumper;
    else if (type == ServerType::carrier)
        key = keys::ServerCarrierStats;
    else
        return;
    const std::string record = production::readLevelString(engine(), key.name, key.def);
    const auto f = production::recordFields(record);
    const auto d = production::recordFields(key.def);
    // Each field falls back on its own: first to the same field of the key's default, then to the
    // literal 0, 20 or 1.
    Apply(production::recordInt(f, 0, production::recordInt(d, 0, 0)),
          production::recordFloat(f, 1, production::recordFloat(d, 1, 20)),
          production::recordInt(f, 2, production::recordInt(d, 2, 1)));
}

void ServerStats::Apply(int newLevel, float speedValue, int capacity) {
    findParts();
    level = newLevel;
    const float bonus = GameManager::gm ? GameManager::gm->serverSpeedBonus : GameManager::kServerSpeedBonus;
    // Computed from the table value, not the agent's current speed, so the bonus never compounds:
    // 28 × 0.1 × 1.25 gives 3.5 however often it runs.
    if (eng::NavAgent* a = agent.get()) a->setSpeed(speedValue * kSpeedUnit * bonus);
    if (PlayerInventory* inv = inventory.get()) inv->maxItem = capacity;
}

}  // namespace fp
