/*
 * Turns a pile's amount into pooled notes scattered around it, then hides the pile. start,
 * onEnable and SpawnMoney go through the SpawnDelay routine, while SpawnManuelMoney and
 * SpawnVipMoney lay their notes within the call. Each spawner raises the pool's activeMoneyCount
 * itself, as the cap in SpawnDelay depends on it. Start money is laid until a stored flag says
 * that it has been collected.
 */
#include "economy/Money.h"

#include <algorithm>

#include "economy/MoneyMover.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/ObjectPool.h"
#include "player/PlayerInventory.h"

namespace fp {

void Money::fields(eng::FieldVisitor& v) {
    v.field("money", money);
    v.field("moneyValuePerObject", moneyValuePerObject);
    v.field("isStartMoney", isStartMoney);
    v.field("manuelspawn", manuelspawn);
}

void Money::findPlayer() {
    if (eng::Object* p = world().findWithTag("Player")) {
        player = p;
        inventory = p->get<PlayerInventory>();
    }
}

void Money::start() {
    findPlayer();
    // Leaves before isFirst is set below, so start does not arm onEnable to spawn for a manual
    // pile.
    if (manuelspawn) return;
    if (!isStartMoney) {
        spawning_ = startRoutine(SpawnDelay(false));
    } else {
        const int willSpawn = GameManager::gm ? GameManager::gm->GetDeletableInt(keys::WillMoneySpawn)
                                              : engine().prefs().getInt(keys::WillMoneySpawn.name, 0);
        if (willSpawn == 0) {
            // Marks where this run's notes begin in moneys. SpawnDelay(true) never waits, and the
            // slice below relies on its notes being there once startRoutine returns: with 3
            // earlier entries and 10 new ones, first is 3 and entries 3 to 12 are watched.
            const std::size_t first = moneys.size();
            spawning_ = startRoutine(SpawnDelay(true));
            spawnedStart_ = true;
            if (ObjectPool* pool = ObjectPool::SharedInstance) {
                std::vector<eng::Ref<eng::Object>> notes(moneys.begin() + static_cast<std::ptrdiff_t>(first),
                                                         moneys.end());
                pool->WhenCollected(std::move(notes), [self = eng::Ref<Money>(this)] {
                    if (Money* m = self.get()) m->StartMoneyCollected();
                });
            }
        }
    }
    // Set last, so that onEnable ignores the first showing and leaves that spawn to start.
    isFirst = true;
}

void Money::StartMoneyCollected() {
    startCollected_ = true;
    // The flag covers the whole level, so it waits for the last pile that laid start money: with
    // two such piles, the first to be emptied returns here and the second stores it. Piles that
    // laid none do not hold it back.
    for (Money* m : world().findObjectsOfType<Money>(true))
        if (m->spawnedStart_ && !m->startCollected_) return;
    if (GameManager* gm = GameManager::gm)
        gm->AddDeletableInt(keys::WillMoneySpawn.name, 1);
    else
        engine().prefs().setInt(keys::WillMoneySpawn.name, 1);
}

void Money::onEnable() {
    object().tag = "Money";
    if (isFirst && !spawning_.running()) spawning_ = startRoutine(SpawnDelay(isStartMoney));
}

// Start money is a one-time mode: a later plain showing through onEnable lays its notes one by
// one.
void Money::onDisable() { isStartMoney = false; }

void Money::SpawnMoney(bool isStart) {
    // Set before the object is shown, because onEnable reads it to choose between all at once and
    // one by one.
    isStartMoney = isStart;
    object().setActive(true);
    // Showing a pile that has started once already spawns it (onEnable); one spawn per showing.
    if (!spawning_.running()) spawning_ = startRoutine(SpawnDelay(isStart));
}

// Scatters the note up to half a unit sideways and 1 to 1.5 units above the pile, and records it
// in moneys, whose growth start uses to find the new notes.
void Money::place(eng::Object& note) {
    eng::Random& rnd = engine().random();
    const float x = rnd.range(-0.5f, 0.5f);
    const float y = rnd.range(1.0f, 1.5f);
    const float z = rnd.range(-0.5f, 0.5f);
    note.setPosition(object().position() + eng::Vec3(x, y, z));
    note.setActive(true);
    moneys.push_back(&note);
}

// Lays one unit of money per pass. With money 5, 48 notes shown and a cap of 50, two passes take
// fresh notes and the other three each add 1 to a note already shown, so the count stays at 50.
eng::Routine Money::SpawnDelay(bool allAtOnce) {
    ObjectPool* pool = ObjectPool::SharedInstance;
    for (int unit = 0; pool && unit < money; ++unit) {
        // 1. A fresh note while few are shown; above the cap the oldest shown one, worth one more.
        eng::Object* note = nullptr;
        if (pool->activeMoneyCount < pool->maxVisibleMoney) {
            note = pool->GetPooledObject(ObjectPool::kMoney);
            if (note) pool->activeMoneyCount += 1;
        } else {
            note = pool->GetPooledActiveObject(ObjectPool::kMoney);
            if (note) {
                // Taking it back hid it (leaving the shown count); it is shown again at once.
                pool->activeMoneyCount += 1;
                if (MoneyMover* m = note->get<MoneyMover>()) m->moneyValue += 1;
            }
        }
        // 2. Around the pile.
        if (note) place(*note);
        // 3. One by one, or all in this frame.
        if (!allAtOnce) co_await eng::seconds(kOneByOneDelay);
    }
    object().setActive(false);
}

void Money::SpawnManuel(int amount, int valuePerObject) {
    money = amount;
    moneyValuePerObject = valuePerObject;
    SpawnManuelMoney();
}

// Splits the amount into notes of equal value plus one for the remainder: 25 at 10 each gives
// notes of 10, 10 and 5. It ignores the cap on visible notes.
void Money::SpawnManuelMoney() {
    ObjectPool* pool = ObjectPool::SharedInstance;
    // A value of 0 would never reduce left, and the loop would not end.
    const int value = std::max(1, moneyValuePerObject);  // a note is worth at least 1
    int left = money;
    while (pool && left >= value) {
        eng::Object* note = pool->GetPooledObject(ObjectPool::kMoney);
        if (!note) break;
        MoneyMover* m = note->get<MoneyMover>();
        if (m) m->moneyValue = value;
        place(*note);
        pool->activeMoneyCount += 1;
        if (m) m->startRoutine(m->PickupChangeDelay());
        left -= value;
    }
    if (pool && left > 0)
        if (eng::Object* note = pool->GetPooledObject(ObjectPool::kMoney)) {
            if (MoneyMover* m = note->get<MoneyMover>()) m->moneyValue = left;
            place(*note);
            pool->activeMoneyCount += 1;
        }
    object().setActive(false);
}

void Money::SpawnVipMoney() {
    ObjectPool* pool = ObjectPool::SharedInstance;
    // Lays one note for each step begun, so an amount one above kVipNoteStep gives two notes.
    for (int m = money; pool && m > 0; m -= kVipNoteStep)
        if (eng::Object* note = pool->GetPooledObject(ObjectPool::kVipMoney)) {
            place(*note);
            pool->activeMoneyCount += 1;
        }
    object().setActive(false);
}

}  // namespace fp
