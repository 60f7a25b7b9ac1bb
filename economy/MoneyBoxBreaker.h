#pragma once
// MoneyBoxBreaker: the piggy bank (zone tag "PigVault"). Walking into it breaks it (PlayerManager
// fires the player's "Breaking" trigger and calls Destroy): 0.3 s later the broken model
// `afterBreak` is detached and shown, every piece is pushed away with (rx × force, force, rz × force)
// (rx, rz uniform in −1…1), shrinks to nothing over 1 s after a 1 s delay and is hidden at 2 s, the
// piggy bank hides, and the saved money scatters as pickups (Money::SpawnManuel on `moneySpawner`)
// of moneyValuePerObject each: money ÷ 50 (integer division) when above 50, else 1. So 120 gives 60
// notes of 2, 40 gives 40 notes of 1, 0 gives none. It breaks once per scene.
//
// Stored: the level-scoped "DepositMoney" (the deposit's content; reading it here registers the key
// for wiping when the level is completed). The amount is the content at the moment of breaking, and
// breaking empties the box (0 stored, the deposit emptied), so the money comes out once: a reload
// after the break does not pay it again.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class Collider;
class Rigidbody;
}  // namespace eng

namespace fp {

class Money;

class MoneyBoxBreaker : public eng::ComponentOf<MoneyBoxBreaker> {
public:
    static constexpr float kBreakAfter = 0.3f;    // seconds from the contact to the break
    static constexpr float kShrinkDelay = 1.0f;   // seconds before a piece starts shrinking
    static constexpr float kShrinkTime = 1.0f;    // seconds of its shrinking; hidden at the end
    static constexpr int kNotesAtMost = 50;       // above this much money, notes are worth money ÷ 50

    eng::Ref<eng::Object> afterBreak;                     // the broken model, inactive until the break (scene)
    eng::Ref<Money> moneySpawner;                         // a pile that spawns only on request (scene)
    std::vector<eng::Ref<eng::Object>> breakableObjects;  // the pieces, each with a collider and a body (scene)
    float force = 0;                                      // push of a piece (scene)
    int money = 0;                                        // money to scatter
    int moneyValuePerObject = 1;                          // value of one scattered note
    bool isDestroyed = false;                             // broken already

    // "afterBreak", "moneySpawner", "breakableObjects", "force"
    void fields(eng::FieldVisitor& v) override;
    // The pieces' colliders and bodies; money and note value from "DepositMoney".
    void wake() override;

    // Breaks the piggy bank (see above); nothing once broken.
    void Destroy();

private:
    eng::Routine Break();
    void readMoney();
    void breakPieces();
    std::vector<eng::Ref<eng::Collider>> colliders_;
    std::vector<eng::Ref<eng::Rigidbody>> bodies_;
};

}  // namespace fp
