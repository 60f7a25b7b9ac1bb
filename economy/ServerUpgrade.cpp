/*
 * Runs a worker upgrade zone: a stored level is loaded, turned into speed, carry capacity, price
 * and texts, and written back. Check() on load and Result() on payment both read the level from
 * the record and end in LevelUp(), which does the work. start() must fill buyServerLevels before
 * Check(), because LevelUp() searches that list to decide whether the hire zone takes over. The
 * just-hired flag links the two zones: while set, it blocks the hand-over.
 */
#include "economy/ServerUpgrade.h"

#include <algorithm>

#include "economy/Purchase.h"
#include "economy/UpgradeTable.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "frame/CustomEventManager.h"
#include "frame/Keys.h"
#include "production/LevelStore.h"
#include "workers/ServerStats.h"

namespace fp {

namespace {

// The hire zone re-opens at these worker levels, from these game levels on, at these prices.
struct HandOver {
    int workerLevel;
    int fromGameLevel;
    int price;
};
constexpr HandOver kHandOvers[] = {{2, 4, 500}, {5, 5, 800}, {8, 6, 1200}};


void show(const eng::Ref<eng::Object>& o, bool on) {
    if (eng::Object* p = o.get()) p->setActive(on);
}

}  // namespace

void ServerUpgrade::fields(eng::FieldVisitor& v) {
    v.field("type", type);
    v.field("maxLevel", maxLevel);
    v.field("buyServerArea", buyServerArea);
    v.field("moneyImage", moneyImage);
    v.field("maxText", maxText);
    v.field("levelText", levelText);
    v.field("statsText", statsText);
    v.field("bubbleText", bubbleText);
    v.field("level", level);
    v.field("isUpgraded", isUpgraded);
    v.field("isCheck", isCheck);
    v.field("gameLevel", gameLevel);
    v.field("buyServerLevels", buyServerLevels);
}

keys::StringKey ServerUpgrade::RecordKey() const { return type == 1 ? keys::ServerPumper : keys::ServerCarrier; }
std::string_view ServerUpgrade::JustBoughtKey() const {
    return type == 1 ? keys::PumperJustBought.name : keys::CarrierJustBought.name;
}

void ServerUpgrade::start() {
    eventName_ = type == 0 ? "UpgradeCarrier" : "UpgradeServer";
    gameLevel = engine().prefs().getInt(keys::PlayerLevel.name, keys::PlayerLevel.def);
    // Cleared first so that values read from the scene or an earlier start add no entries. Game
    // level 5 passes the rows from 4 and 5 but not 6, so the list becomes {2, 5}.
    buyServerLevels.clear();
    for (const HandOver& h : kHandOvers)
        if (gameLevel >= h.fromGameLevel) buyServerLevels.push_back(h.workerLevel);
    if (!isCheck) Check();
}

void ServerUpgrade::Check() {
    purchase = get<Purchase>();
    const UpgradeTable speeds(kSpeedTable);
    // The 11 speed entries limit the accepted levels to 0..10. One field is enough, so a record
    // holding just a level loads too.
    const UpgradeRecord r = LoadRecord(engine(), RecordScope::Level, RecordKey().name, RecordKey().def, 1, speeds.size());
    level = r.level();
    LevelUp(level, true);
    isCheck = true;
}

void ServerUpgrade::Result() {
    // Must come before LevelUp(), which reads the flag: left at 1, a payment reaching level 2, 5
    // or 8 would not open the hire zone.
    production::writeLevelInt(engine(), JustBoughtKey(), 0);
    isUpgraded = true;
    const UpgradeTable speeds(kSpeedTable);
    const UpgradeRecord r = LoadRecord(engine(), RecordScope::Level, RecordKey().name, RecordKey().def, 1, speeds.size());
    // From stored level 1 with the default maxLevel this applies level 2: speed 24, capacity 2,
    // next price 200, text "LV3", record "2_24_2".
    LevelUp(r.level() + 1, false);
}

void ServerUpgrade::LevelUp(int L, bool isStarting) {
    const UpgradeTable capacities(kCapacityTable), speeds(kSpeedTable), costs(kCostTable);
    // Level 11 becomes 10, so the record written below stays within the range LoadRecord()
    // accepts.
    L = std::clamp(L, 0, capacities.size() - 1);
    if (!purchase) purchase = get<Purchase>();
    Purchase* zone = purchase.get();
    level = L;

    // 1. and 2. Every worker of the kind (the templates, inactive, are left alone).
    for (ServerStats* s : world().findObjectsOfType<ServerStats>())
        if (static_cast<int>(s->type) == type)
            s->Apply(L, static_cast<float>(speeds.at(L)), capacities.at(L));

    // 3.
    if (L < costs.size() && L < maxLevel) {
        if (zone) {
            zone->price = costs.at(L);
            zone->UpdatePrice(costs.at(L), true);
        }
        if (eng::TextLabel* t = levelText.get()) t->text = "LV" + std::to_string(L + 1);
    } else {
        if (zone) {
            if (eng::TextLabel* p = zone->priceText.get()) p->object().setActive(false);
            zone->isFinish = true;
        }
        show(moneyImage, false);
        if (eng::TextLabel* t = levelText.get()) t->object().setActive(false);
        show(statsText, false);
        show(maxText, true);
    }
    // 4.
    const int justBought = production::readLevelInt(engine(), JustBoughtKey(), 0);
    // 5.
    StoreRecord(engine(), RecordScope::Level, RecordKey().name, JoinRecord({L, speeds.at(L), capacities.at(L)}));
    // 6.
    if (eng::TextLabel* b = bubbleText.get()) {
        // Follows the tables: 1 to 2 raises speed from 20 to 24, 2 to 3 raises capacity from 2 to
        // 3, and so on in turn. Tables that break this rhythm need a new test here.
        const bool speedNext = level % 2 == 1 && level <= 9;
        b->text = speedNext ? "SPEED" : "CAPACITY";
        b->fontSize = speedNext ? kSpeedFontSize : kCapacityFontSize;
    }
    // 7. The hire zone takes over until the next worker is hired.
    if (justBought == 0 && std::find(buyServerLevels.begin(), buyServerLevels.end(), L) != buyServerLevels.end()) {
        eng::Object* hireArea = buyServerArea.get();
        Purchase* hire = hireArea ? hireArea->get<Purchase>() : nullptr;
        // Without a hire zone this zone stays visible, so upgrades go on. Loading gets here as
        // well: a reload at level 2 with the flag still 0 opens the hire zone again.
        if (hire) {
            hire->onCoolDown = isUpgraded;
            for (const HandOver& h : kHandOvers)
                if (h.workerLevel == L) hire->price = h.price;
            hire->isFinish = false;
            hireArea->setActive(true);
            object().setActive(false);
        }
    }
    // 8.
    if (!isStarting && (type == 0 || type == 1))
        if (CustomEventManager* events = CustomEventManager::SharedInstance)
            events->SendCustomEvent(type == 0 ? "CarrierUpgrade" : "UnloaderUpgrade", true);
}

}  // namespace fp
