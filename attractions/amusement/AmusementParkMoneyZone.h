#pragma once
// AmusementParkMoneyZone: a ride's money pile. Rides put their pay on it (SpawnMoney) and the player
// empties it by standing in its zone (tagged "AmusementMoneyZone").
//
// Sections: tuning · state · lifecycle · operations · layout and keys.
//
// Layout: pickup n (0-based) at moneySpawnPos − forward × (n mod 2) × 0.85 − right × ⌊n ÷ 2⌋ × 0.45
// + right × ⌊n ÷ 6⌋ × 1.35 + up × ⌊n ÷ 6⌋ × 0.17 (moneySpawnPos's axes): layers of six, two columns by
// three rows, each layer 0.17 higher. With more than maxMoney pickups on the pile a new one vanishes at
// the pile instead and adds its value to a random pickup other than the top one, so the pile never
// shows more than maxMoney + 1 pickups.
//
// Stored: "OldMoney" + P (P the zone's world position text), the money value of the pile; a
// level-scoped key (read through the game manager, which registers it, so completing the level
// wipes it), written to the preference store at every change. At start the pile is rebuilt unit
// by unit: a pickup per unit while the pile holds at most maxMoney, after that each unit adds 1 to a
// random pickup other than the top one (beyond kSpreadByUnit such units, a damaged value, the lower
// pickups first get equal shares).
//
// Timings (seconds of game time): moveTimer = GameManager::objectMoveTime × 3 (0.3 s), a new pickup's
// move onto the pile; SpawnMoney adds one pickup per frame. Emptying: each GetItem call starts a run
// that sends the top pickup to the player every 0.1 s until the pile is empty (a hop of 0.5 s, then
// the flight to the player); runs overlap, so a player standing there takes about one per frame.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace fp {

class MoneyMover;
class PlayerInventory;

class AmusementParkMoneyZone : public eng::ComponentOf<AmusementParkMoneyZone> {
public:
    static constexpr int kPerLayer = 6;
    static constexpr float kRowStep = 0.85f;      // units along −forward between the two columns
    static constexpr float kColumnStep = 0.45f;   // units along −right between rows
    static constexpr float kLayerShift = 1.35f;   // units along right per layer
    static constexpr float kLayerStep = 0.17f;    // units up per layer
    static constexpr float kDrainStep = 0.1f;     // seconds between pickups of one emptying run
    static constexpr int kSpreadByUnit = 100000;  // restored units spread one by one at most (then in shares)

    // ---- tuning (scene) ----
    eng::Ref<eng::Object> moneySpawnPos;      // the corner of the pile (the zone itself when unset)
    int maxMoney = 30;                        // pickups shown before new pay is folded into the pile

    // ---- state ----
    std::vector<eng::Ref<MoneyMover>> moneys; // the pile, in placing order
    float moveTimer = 0.3f;                   // seconds, set at start
    int currentMoney = 0;                     // pickups on the pile
    int oldMoney = 0;                         // the stored money value of the pile

    // "moneySpawnPos", "maxMoney"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    // moveTimer; oldMoney from "OldMoney" + P; the pile rebuilt for it.
    void start() override;

    // ---- operations ----
    // Adds `amount` pickups of value 1, one per frame, each appearing one unit above `spawnPos`
    // (where `spawnPos` stands now) and going onto the pile; the stored value grows with each.
    void SpawnMoney(const eng::Object& spawnPos, int amount);
    // The player's zone handling on every step inside "AmusementMoneyZone": starts an emptying run.
    void GetItem(PlayerInventory& player);
    // Money value of the pickups on the pile now.
    int PileValue() const;

    // ---- layout and keys ----
    // World position of pile slot `n`.
    eng::Vec3 Slot(int n) const;
    // "OldMoney" + P.
    std::string Key() const;

private:
    void rebuild(int amount);
    void putOnPile(MoneyMover& m, bool atOnce);
    void foldUnit();
    void store();
    eng::Routine Spawn(eng::Vec3 at, int amount);
    eng::Routine Drain(eng::Ref<eng::Object> player);

    std::string key_;   // fixed at start (piles do not move)
};

}  // namespace fp
