/*
 * Keeps a register's takings as a pile of money notes and as one saved total. At start the total
 * is loaded and turned back into notes; after that AddMoneyToStack raises it and Drain lowers it,
 * and both save it at once. The list of notes also gives the layout, since a note's index decides
 * its slot. When the pile is full, a new note's value goes into one already shown, so the pile's
 * worth can grow while its size does not.
 */
#include "customers/CashRegister.h"

#include <algorithm>

#include "customers/Consumer.h"
#include "economy/MoneyMover.h"
#include "engine/Saturating.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/ObjectPool.h"
#include "player/PlayerInventory.h"

namespace fp {

// The running total is not among these fields; it is kept in the preference store through store().
void CashRegister::fields(eng::FieldVisitor& v) {
    v.field("maxVisibleMoney", maxVisibleMoney);
    v.field("playerArea", playerArea);
    v.field("moneySpawnPos", moneySpawnPos);
    v.field("queueLoc", queueLoc);
    v.field("hasCashier", hasCashier);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void CashRegister::start() {
    // Must be set before RebuildPile, whose notes already use it as the duration of their moves.
    moveTimer = GameManager::objectMoveTime;
    oldMoney = GameManager::gm ? GameManager::gm->GetDeletableInt(keys::RegisterMoney)
                               : engine().prefs().getInt(keys::RegisterMoney.name, keys::RegisterMoney.def);
    RebuildPile(oldMoney);
}

void CashRegister::store() { engine().prefs().setInt(keys::RegisterMoney.name, oldMoney); }

// Splits amount over at most maxVisibleMoney + 1 notes. With 107 and a limit of 9, v is 10: nine
// notes hold 90 and the tenth holds 10 + 7, which AddMoneyToStack merges into a shown note because
// the pile is full by then. With 4, the division gives 0, v is raised to 1 and the loop ends after
// four notes.
void CashRegister::RebuildPile(int amount) {
    ObjectPool* pool = ObjectPool::SharedInstance;
    if (!pool || amount <= 0) return;
    const int m = std::max(0, maxVisibleMoney);
    // 1. Every shown note is worth v; the note after the M-th carries the rest as well.
    const int v = std::max(1, amount / (m + 1));
    // 2.
    for (int i = 1; i - 1 < amount; ++i) {
        eng::Object* o = pool->GetMoney(0);
        MoneyMover* note = o ? o->get<MoneyMover>() : nullptr;
        if (!note) return;
        o->setPosition(object().position() + eng::kUp);
        o->setActive(true);
        if (i == m + 1) {
            note->moneyValue = v + amount % (m + 1);
            AddMoneyToStack(*note, true);
            break;
        }
        note->moneyValue = v;
        // Passing true keeps the loaded total from being counted a second time.
        AddMoneyToStack(*note, true);
    }
}

// ---- exchanges ----------------------------------------------------------------------------------

void CashRegister::AddMoneyToStack(MoneyMover& moneyMover, bool isOldMoney) {
    eng::Object& o = moneyMover.object();
    eng::TweenManager& tw = engine().tweens();
    const int value = moneyMover.moneyValue;
    // Dead references go first, so that the size check and the indices below count live notes.
    moneys.erase(std::remove_if(moneys.begin(), moneys.end(), [](const eng::Ref<MoneyMover>& r) { return !r; }),
                 moneys.end());

    // A limit of 0 or less means no limit here: every note is stacked.
    if (maxVisibleMoney > 0 && static_cast<int>(moneys.size()) >= maxVisibleMoney) {
        // 1. The pile is full: the note vanishes at it and one of the first M − 1 shown notes grows.
        o.setLocalRotation(eng::Quat(1, 0, 0, 0));
        const eng::Vec3 at = (moneySpawnPos ? moneySpawnPos->position() : object().position()) + eng::kUp;
        // A tween completes only while its target lives, so the note itself is safe to name in the
        // callback; a plain pointer also keeps the callback small enough to need no heap block.
        eng::Object* gone = &o;
        tw.move(gone, at, moveTimer).onComplete([gone] { gone->setActive(false); });
        const int pick = engine().random().range(0, maxVisibleMoney - 1);
        if (MoneyMover* shown = moneys[static_cast<std::size_t>(pick)].get()) shown->moneyValue = eng::saturatedAdd(shown->moneyValue, value);
    } else {
        // 2.
        o.setParent(&object());
        o.setLocalRotation(eng::Quat(1, 0, 0, 0));
        o.setLocalScale(eng::Vec3(1));
        moneys.push_back(&moneyMover);
        ++currentMoney;
        placeInSlot(moneyMover, static_cast<int>(moneys.size()) - 1);
    }
    // 3.
    if (!isOldMoney) {
        oldMoney += value;
        store();
    }
}

void CashRegister::GetItem(PlayerInventory& player) { startRoutine(Drain(&player.object())); }

// Takes notes from the end of the list, so the last one stacked leaves first. The list is checked
// again after each wait, so notes added meanwhile are drained too.
eng::Routine CashRegister::Drain(eng::Ref<eng::Object> player) {
    eng::TweenManager& tw = engine().tweens();
    while (!moneys.empty()) {
        // Copied because pop_back destroys the list's own entry.
        const eng::Ref<MoneyMover> note = moneys.back();
        --currentMoney;
        moneys.pop_back();
        MoneyMover* m = note.get();
        if (!m) continue;
        eng::Object& o = m->object();
        o.setParent(nullptr);
        oldMoney -= m->moneyValue;
        store();
        // Stops a move to the slot that may still be running, before the note is sent to the
        // player.
        tw.cancel(&o);
        m->HopThenFlyTo(player);
        co_await eng::seconds(kDrainStep);
    }
}

int CashRegister::PileValue() const {
    int s = 0;
    for (const auto& r : moneys)
        if (r) s += r->moneyValue;
    return s;
}

// Compares addresses only, and drops dead entries along the way; the order of the others is kept.
void CashRegister::RemoveFromQueue(const Consumer* c) {
    consumerList.erase(std::remove_if(consumerList.begin(), consumerList.end(),
                                      [c](const eng::Ref<Consumer>& r) { return !r || r.get() == c; }),
                       consumerList.end());
}

// ---- layout -------------------------------------------------------------------------------------

eng::Vec3 CashRegister::SlotOf(int k) const {
    const eng::Object& s = moneySpawnPos ? *moneySpawnPos.get() : object();
    const int layer = k / kNotesPerLayer;
    const int row = k % 2;
    const int column = (k % kNotesPerLayer) / 2;
    return s.position() - s.forward() * (kRowStep * static_cast<float>(row)) -
           s.right() * (kColumnStep * static_cast<float>(column)) + s.up() * (kLayerStep * static_cast<float>(layer));
}

void CashRegister::placeInSlot(MoneyMover& note, int k) {
    eng::Object& o = note.object();
    const eng::Vec3 slot = SlotOf(k);
    // A note already within kSnapDistance gets no tween and stays where it is.
    if (glm::length(o.position() - slot) > kSnapDistance) engine().tweens().move(&o, slot, moveTimer);
    // Only the yaw follows the register; the note keeps its own pitch and roll.
    const eng::Vec3 e = o.euler();
    o.setEuler(eng::Vec3(e.x, object().euler().y, e.z));
}

}  // namespace fp
