/*
 * Raises the money box's capacity level by level. Check finds the saver and deposit, loads the
 * stored level and runs LevelUp silently; Result adds one level and runs it with its event.
 * LevelUp is the common path: it updates the zone's display, takes the capacity from the table,
 * hands it to saver and deposit and stores the record.
 */
#include "economy/MoneyBoxUpgrade.h"

#include "economy/MoneyBoxDeposit.h"
#include "economy/MoneySaver.h"
#include "economy/UpgradeTable.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/World.h"
#include "frame/Keys.h"

namespace fp {

void MoneyBoxUpgrade::fields(eng::FieldVisitor& v) {
    commonFields(v);
    v.field("id", id);
    v.field("moneySaver", moneySaver);
    v.field("moneyBoxDeposit", moneyBoxDeposit);
    v.field("animator", animator);
    v.field("capacity", capacity);
    v.field("cost", cost);
}

// Needs a saver: it is used without a test here, so callers must check it first. The deposit may
// be absent.
void MoneyBoxUpgrade::giveCapacity(int value) {
    MoneySaver* saver = moneySaver.get();
    saver->capacity = value;
    if (MoneyBoxDeposit* deposit = moneyBoxDeposit.get()) deposit->UpgradeCapacity(value);
    saver->UpdateCapacityText();
}

void MoneyBoxUpgrade::Check() {
    TakeZone();
    if (!moneySaver) moneySaver = world().findObjectOfType<MoneySaver>(true);
    if (!moneyBoxDeposit) moneyBoxDeposit = world().findObjectOfType<MoneyBoxDeposit>(true);
    MoneySaver* saver = moneySaver.get();
    if (!saver) return;
    const UpgradeRecord r = LoadRecord(engine(), RecordScope::Level, keys::MoneySaver.name, keys::MoneySaver.def, 2,
                                       UpgradeTable(capacity).size());
    saver->level = r.level();
    // A passing value: LevelUp replaces it with the table's entry for the level. The default
    // record "0_300" gives 300 here, then 500 with the default table.
    giveCapacity(static_cast<int>(r.field(1)));
    LevelUp(saver->level, true);
    isCheck = true;
}

void MoneyBoxUpgrade::Result() {
    MoneySaver* saver = moneySaver.get();
    if (!saver) return;
    saver->level += 1;
    LevelUp(saver->level, false);
}

void MoneyBoxUpgrade::LevelUp(int L, bool isStarting) {
    MoneySaver* saver = moneySaver.get();
    if (!saver) return;
    const UpgradeTable capacities(capacity), costs(cost);
    saver->level = L;
    // The default price list ends at level 8, so level 9 counts as the top; a maxLevel of 5
    // already makes level 5 the top.
    if (costs.has(L) && saver->level < saver->maxLevel) {
        if (eng::Animator* a = animator.get()) a->setTrigger("LevelUp");
        ShowNextLevel(costs.at(L), L);
    } else {
        ShowTopLevel();
    }
    // Outside the branches, because the top level needs its capacity too.
    giveCapacity(capacities.at(L));
    StoreRecord(engine(), RecordScope::Level, keys::MoneySaver.name, JoinRecord({L, saver->capacity}));
    if (!isStarting) SendEvent("MoneyBoxUpgrade" + std::to_string(id));
}

}  // namespace fp
