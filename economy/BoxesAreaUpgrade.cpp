/*
 * Applies the box supply's upgrade level to the level's box area. Check loads the stored level and
 * Result adds one; both end in LevelUp, which sets the delay, updates the zone's price display and
 * stores the record. Result relies on the area Check found and does nothing without it.
 */
#include "economy/BoxesAreaUpgrade.h"

#include "economy/Purchase.h"
#include "economy/UpgradeTable.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/World.h"
#include "frame/Keys.h"
#include "production/BoxzoneManager.h"

namespace fp {

void BoxesAreaUpgrade::fields(eng::FieldVisitor& v) {
    commonFields(v);
    v.field("boxzoneManager", boxzoneManager);
    v.field("speed", speed);
    v.field("cost", cost);
}

void BoxesAreaUpgrade::Check() {
    const Purchase* zone = get<Purchase>();
    TakeZone(!(zone && zone->dontCheck));
    if (!boxzoneManager) boxzoneManager = world().findObjectOfType<BoxzoneManager>(true);
    BoxzoneManager* area = boxzoneManager.get();
    if (!area) return;
    const UpgradeRecord r = LoadRecord(engine(), RecordScope::Level, keys::BoxesArea.name, keys::BoxesArea.def, 2,
                                       UpgradeTable(speed).size());
    area->level = r.level();
    // Provisional: LevelUp below sets the delay again from the speed table, so the table wins over
    // the stored hundredths.
    area->gettinObjectDelay = r.field(1) * 0.01f;
    LevelUp(area->level, true);
    isCheck = true;
}

void BoxesAreaUpgrade::Result() {
    BoxzoneManager* area = boxzoneManager.get();
    if (!area) return;
    area->level += 1;
    LevelUp(area->level, false);
}

void BoxesAreaUpgrade::LevelUp(int L, bool isStarting) {
    BoxzoneManager* area = boxzoneManager.get();
    if (!area) return;
    const UpgradeTable speeds(speed), costs(cost);
    area->level = L;
    area->gettinObjectDelay = static_cast<float>(speeds.at(L)) * 0.01f;
    // Level 2 gives 95 × 0.01 = 0.95 s and a next price of 200. Level 4 has no cost entry, so the
    // top display appears even if maxLevel is higher.
    if (costs.has(L) && area->level < area->maxLevel)
        ShowNextLevel(costs.at(L), L);
    else
        ShowTopLevel();
    StoreRecord(engine(), RecordScope::Level, keys::BoxesArea.name, JoinRecord({L, speeds.at(L)}));
    // A restore also rewrites the record but sends no event, so events count purchases only.
    if (!isStarting) SendEvent("UpgradeSupply");
}

}  // namespace fp
