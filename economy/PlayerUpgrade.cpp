/*
 * Keeps the player's level, the stored record and the zone's display in step. Check loads the
 * record and Result adds one level; both end in LevelUp, which rewrites the record, has the player
 * recompute its limit and chooses between the next price and the top display.
 */
#include "economy/PlayerUpgrade.h"

#include "economy/Purchase.h"
#include "economy/UpgradeTable.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "frame/Keys.h"
#include "player/PlayerManager.h"

namespace fp {

void PlayerUpgrade::fields(eng::FieldVisitor& v) {
    commonFields(v);
    v.field("capacity", capacity);
    v.field("cost", cost);
}

void PlayerUpgrade::Check() {
    TakeZone();
    if (eng::Object* p = world().findWithTag("Player")) player = p->get<PlayerManager>();
    PlayerManager* pm = player.get();
    // Without a player nothing is loaded and isCheck is left as it was.
    if (!pm) return;
    const UpgradeRecord record = LoadRecord(engine(), RecordScope::Plain, keys::Player.name, keys::Player.def, 2,
                                            UpgradeTable(capacity).size());
    // The player reads its capacity from the record itself: a damaged one is replaced first.
    if (record.damaged) StoreRecord(engine(), RecordScope::Plain, keys::Player.name, keys::Player.def);
    pm->level = record.level();
    pm->UpdateMaxItemAmount();
    LevelUp(pm->level, true);
    isCheck = true;
}

void PlayerUpgrade::Result() {
    PlayerManager* pm = player.get();
    if (!pm) return;
    pm->level += 1;
    LevelUp(pm->level, false);
}

void PlayerUpgrade::LevelUp(int L, bool isStarting) {
    PlayerManager* pm = player.get();
    if (!pm) return;
    const UpgradeTable capacities(capacity), costs(cost);
    // With the default tables, level 3 gives "3_6", and the price shown for the step to level 4 is
    // 800.
    const std::string record = JoinRecord({L, capacities.at(L)});
    StoreRecord(engine(), RecordScope::Plain, keys::Player.name, record);
    pm->UpdateMaxItemAmount();
    // Both limits count: with maxLevel 3, level 3 is already the top although the cost table still
    // holds a price for it.
    if (costs.has(L) && pm->level < pm->maxLevel) {
        ShowNextLevel(costs.at(L), L);
    } else {
        ShowTopLevel();
        if (Purchase* zone = purchase.get())
            if (eng::Object* bubble = zone->bubbleText.get()) bubble->setActive(false);
    }
    StoreRecord(engine(), RecordScope::Plain, keys::Player.name, record);
    if (!isStarting) SendEvent("UpgradePlayer");
}

}  // namespace fp
