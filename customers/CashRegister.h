#pragma once
// CashRegister: where customers queue after their ride and pay in money notes (one per level).
//
// Sections: fields · lifecycle · exchanges · layout.
//
// The notes pile up on the counter until the player walks into the register's zone (tagged
// "CashRegister") and collects them: each collection call starts a draining run that sends the top
// note to the player every 0.1 s until the pile is empty, so the longer the player stands there, the
// faster it empties. Customers only pay while the player is near (CashierColliderArea) or a hired
// cashier works here.
//
// Pile layout, note k from 0: layer L = k ÷ 6, row k mod 2, column (k mod 6) ÷ 2, at moneySpawnPos
// − forward × 0.85 × row − right × 0.45 × column + up × 0.17 × L (world units, moneySpawnPos's axes):
// layers of two rows of three. With maxVisibleMoney M above 0, at most M notes show; a later note
// vanishes at the pile and adds its value to one of the first M − 1 shown notes.
//
// Stored: "RegisterMoney", the pile's total value, read as a level-scoped key and written straight
// to the preference store at every change. At start the pile is rebuilt for that amount: A notes of
// 1 while A ≤ M, else M notes of A ÷ (M + 1) and one more holding the rest.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace fp {

class Consumer;
class MoneyMover;
class PlayerInventory;

class CashRegister : public eng::ComponentOf<CashRegister> {
public:
    static constexpr int kNotesPerLayer = 6;
    static constexpr float kRowStep = 0.85f;     // world units between the two rows
    static constexpr float kColumnStep = 0.45f;  // world units between the three columns
    static constexpr float kLayerStep = 0.17f;   // world units between layers
    static constexpr float kSnapDistance = 0.1f; // a note farther than this from its slot is tweened there
    static constexpr float kDrainStep = 0.1f;    // seconds between notes of one draining run

    // ---- fields ----
    int currentMoney = 0;                        // notes in the visible pile
    int maxVisibleMoney = 0;                     // most notes shown; 0: no limit (scene)
    eng::Ref<eng::Object> playerArea;            // where the player works the register; the cashier hire hides it (scene)
    std::vector<eng::Ref<MoneyMover>> moneys;    // the pile, in placement order
    eng::Ref<eng::Object> moneySpawnPos;         // origin of the pile layout (scene)
    eng::Ref<eng::Object> queueLoc;              // the queue point; the queue runs along its −forward (scene)
    std::vector<eng::Ref<Consumer>> consumerList;  // the queue, head first
    float moveTimer = 0.1f;                      // seconds, GameManager::objectMoveTime, taken at start
    bool isPlayerNearby = false;                 // the player stands in the register's trigger
    bool hasCashier = false;                     // a cashier works here
    int oldMoney = 0;                            // total value of the pile; stored

    // "maxVisibleMoney", "playerArea", "moneySpawnPos", "queueLoc", "hasCashier"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    // moveTimer; oldMoney := "RegisterMoney" (default 0); the pile rebuilt for it.
    void start() override;

    // ---- exchanges ----
    // One note joins the pile (or, with the pile full, adds its value to a shown note). Unless
    // `isOldMoney` (the restore at start), its value is added to oldMoney and stored.
    void AddMoneyToStack(MoneyMover& moneyMover, bool isOldMoney);
    // The player's zone handling every physics step in "CashRegister": starts a draining run that
    // sends the pile to `player`, top note first, one every 0.1 s, each credited on arrival.
    void GetItem(PlayerInventory& player);
    // Customers may pay now: the player is near or a cashier works here.
    bool CanTakeMoney() const { return isPlayerNearby || hasCashier; }
    // Rebuilds the pile for `amount` from pool notes (as the restore at start does).
    void RebuildPile(int amount);
    // Value of the notes in the pile now.
    int PileValue() const;
    // Leaves the queue (nothing when `c` is not in it).
    void RemoveFromQueue(const Consumer* c);

    // ---- layout ----
    // World position of pile slot k.
    eng::Vec3 SlotOf(int k) const;

private:
    eng::Routine Drain(eng::Ref<eng::Object> player);
    void store();
    void placeInSlot(MoneyMover& note, int k);
};

}  // namespace fp
