#pragma once
// Money: a money pile that bursts into physical notes (pool index 3) around itself, then hides:
// the level's start money, a broken money box, the money a VIP customer leaves.
//
// At start a pile spawns its `money` as notes one by one (0.1 s apart) or, when it is the level's
// start money, all at once and only while "willMoneySpawn" is 0; a `manuelspawn` pile waits for
// SpawnManuel. Shown again after its first start, a pile spawns again. While more than the pool's
// maxVisibleMoney notes are shown, the oldest shown note is reused and worth one more, so the money
// on the ground keeps its total value. Every note a pile shows (timed, by hand or VIP) counts in the
// pool's activeMoneyCount, which the note leaves again when it is hidden.
//
// Start money comes once per level: when every start pile that spawned in this scene has had all
// its notes collected, the level-scoped "willMoneySpawn" is stored as 1 (the tutorials store it
// too when their money step ends), so a reload does not bring the piles back. Notes still on the
// ground at a reload are not lost: the piles come back until everything was collected.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace fp {

class PlayerInventory;

class Money : public eng::ComponentOf<Money> {
public:
    static constexpr float kOneByOneDelay = 0.1f;  // seconds between notes of a one-by-one spawn
    static constexpr int kVipNoteStep = 20;         // money per VIP note

    int money = 50;                                // money to spawn (scene)
    int moneyValuePerObject = 1;                   // value of one note when spawning by hand (scene)
    std::vector<eng::Ref<eng::Object>> moneys;     // the notes this pile has spawned
    bool isStartMoney = false;                     // the level's start money (scene); cleared when hidden
    bool manuelspawn = false;                      // spawns only on request (scene)
    bool isFirst = false;                          // the pile has started once
    eng::Ref<eng::Object> player;                  // the object tagged "Player"
    eng::Ref<PlayerInventory> inventory;           // its carried stack

    // "money", "moneyValuePerObject", "isStartMoney", "manuelspawn"
    void fields(eng::FieldVisitor& v) override;
    void start() override;      // the first spawn (see above)
    void onEnable() override;   // shown again: tag "Money", and spawn again after the first start
    void onDisable() override;  // hidden: no longer start money

    // Shows the pile and spawns its money (all at once when `isStart`).
    void SpawnMoney(bool isStart);
    // Spawns `amount` at once as notes of `valuePerObject` (the last one carries the rest); the full
    // notes cannot be collected for 1 s. Used by the money box.
    void SpawnManuel(int amount, int valuePerObject);
    // Spawns one VIP note (pool index 12) per 20 of `money`, rounded up, then hides the pile.
    void SpawnVipMoney();

private:
    eng::Routine SpawnDelay(bool allAtOnce);
    void SpawnManuelMoney();
    // Puts `note` around the pile (x, z ±0.5, y +1..1.5), shows it and remembers it.
    void place(eng::Object& note);
    void findPlayer();
    // The start notes of this pile are all collected; stores "willMoneySpawn" once every start pile is.
    void StartMoneyCollected();
    eng::RoutineHandle spawning_;
    bool spawnedStart_ = false;     // this pile spawned the level's start money in this scene
    bool startCollected_ = false;   // ...and every one of those notes has been collected
};

}  // namespace fp
