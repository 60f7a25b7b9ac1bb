#include "attractions/amusement/AmusementParkMoneyZone.h"

#include <algorithm>

#include "economy/MoneyMover.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/ObjectPool.h"
#include "frame/PositionText.h"
#include "player/PlayerInventory.h"

namespace fp {

void AmusementParkMoneyZone::fields(eng::FieldVisitor& v) {
    v.field("moneySpawnPos", moneySpawnPos);
    v.field("maxMoney", maxMoney);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void AmusementParkMoneyZone::start() {
    moveTimer = GameManager::objectMoveTime * 3;
    key_ = Key();
    // Read through the manager so the pile is registered with the level and wiped when it is
    // completed; otherwise the next level would find this level's money on a pile at the same spot.
    oldMoney = GameManager::gm ? GameManager::gm->GetDeletableInt(key_, keys::OldMoney.def)
                               : engine().prefs().getInt(key_, keys::OldMoney.def);
    oldMoney = std::max(0, oldMoney);
    rebuild(oldMoney);
}

void AmusementParkMoneyZone::rebuild(int amount) {
    ObjectPool* pool = ObjectPool::SharedInstance;
    const int shown = std::min(amount, std::max(0, maxMoney) + 1);
    for (int i = 0; i < shown; ++i) {
        eng::Object* o = pool ? pool->GetMoney(0) : nullptr;
        MoneyMover* m = o ? o->get<MoneyMover>() : nullptr;
        if (!m) break;  // no money template: the stored value stays, nothing shows
        o->setPosition(object().position() + eng::kUp);
        o->setActive(true);
        m->moneyValue = 1;
        putOnPile(*m, true);
    }
    // The value beyond the shown pickups goes onto the lower ones, a unit at a time to one drawn at
    // random. A damaged value in the millions would cost a draw per unit, so past kSpreadByUnit
    // units each lower pickup first gets an equal share: the same total, in bounded time.
    int extra = amount - currentMoney;
    if (extra <= 0 || moneys.empty()) return;
    if (extra > kSpreadByUnit) {
        const int lower = std::max(1, static_cast<int>(moneys.size()) - 1);
        const int share = (extra - kSpreadByUnit) / lower + 1;
        for (int i = 0; i < lower; ++i)
            if (MoneyMover* m = moneys[static_cast<std::size_t>(i)].get()) m->moneyValue += share;
        extra -= share * lower;
    }
    for (; extra > 0; --extra) foldUnit();
}

// ---- operations ---------------------------------------------------------------------------------

void AmusementParkMoneyZone::SpawnMoney(const eng::Object& spawnPos, int amount) {
    if (amount <= 0) return;
    startRoutine(Spawn(spawnPos.position() + spawnPos.up(), amount));
}

eng::Routine AmusementParkMoneyZone::Spawn(eng::Vec3 at, int amount) {
    eng::TweenManager& tw = engine().tweens();
    for (int i = 0; i < amount; ++i) {
        ObjectPool* pool = ObjectPool::SharedInstance;
        eng::Object* o = pool ? pool->GetMoney(0) : nullptr;
        MoneyMover* m = o ? o->get<MoneyMover>() : nullptr;
        if (m) {
            o->setParent(nullptr);
            o->setPosition(at);
            o->setActive(true);
            m->moneyValue = 1;
            ++oldMoney;
            store();
            if (static_cast<int>(moneys.size()) > std::max(0, maxMoney)) {
                // The pile is full: the pickup vanishes at it and its unit goes to a lower pickup.
                const eng::Object& anchor = moneySpawnPos ? *moneySpawnPos : object();
                eng::Object* gone = o;
                tw.move(gone, anchor.position() + anchor.up(), moveTimer).onComplete([gone] { gone->setActive(false); });
                foldUnit();
            } else {
                putOnPile(*m, false);
            }
        }
        co_await eng::nextFrame();
    }
}

void AmusementParkMoneyZone::GetItem(PlayerInventory& player) {
    if (moneys.empty()) return;
    startRoutine(Drain(&player.object()));
}

eng::Routine AmusementParkMoneyZone::Drain(eng::Ref<eng::Object> player) {
    eng::TweenManager& tw = engine().tweens();
    while (!moneys.empty()) {
        const eng::Ref<MoneyMover> top = moneys.back();
        moneys.pop_back();
        --currentMoney;
        if (MoneyMover* m = top.get()) {
            eng::Object& o = m->object();
            o.setParent(nullptr);
            tw.cancel(&o);
            oldMoney = std::max(0, oldMoney - m->moneyValue);
            store();
            m->HopThenFlyTo(player);
        }
        co_await eng::seconds(kDrainStep);
    }
}

int AmusementParkMoneyZone::PileValue() const {
    int sum = 0;
    for (const auto& r : moneys)
        if (const MoneyMover* m = r.get()) sum += m->moneyValue;
    return sum;
}

// ---- layout and keys ----------------------------------------------------------------------------

eng::Vec3 AmusementParkMoneyZone::Slot(int n) const {
    const eng::Object& a = moneySpawnPos ? *moneySpawnPos : object();
    const float column = static_cast<float>(n % 2);
    const float row = static_cast<float>(n / 2);
    const float layer = static_cast<float>(n / kPerLayer);
    return a.position() - a.forward() * (column * kRowStep) - a.right() * (row * kColumnStep) +
           a.right() * (layer * kLayerShift) + a.up() * (layer * kLayerStep);
}

std::string AmusementParkMoneyZone::Key() const { return keys::compose(keys::OldMoney.name, positionText(object())); }

void AmusementParkMoneyZone::putOnPile(MoneyMover& m, bool atOnce) {
    const int n = static_cast<int>(moneys.size());
    eng::Object& o = m.object();
    o.setParent(moneySpawnPos ? moneySpawnPos.get() : &object());
    if (atOnce) {
        o.setPosition(Slot(n));
        o.setLocalRotation(eng::Quat(1, 0, 0, 0));
    } else {
        eng::TweenManager& tw = engine().tweens();
        tw.move(&o, Slot(n), moveTimer);
        tw.localRotate(&o, eng::Vec3(0), moveTimer);
    }
    moneys.emplace_back(&m);
    ++currentMoney;
}

void AmusementParkMoneyZone::foldUnit() {
    // A pickup drawn among all but the top one (the top one itself on a pile of one).
    if (moneys.empty()) return;
    const int below = static_cast<int>(moneys.size()) - 1;
    const int pick = below > 0 ? engine().random().range(0, below) : 0;
    if (MoneyMover* to = moneys[static_cast<std::size_t>(pick)].get()) to->moneyValue += 1;
}

void AmusementParkMoneyZone::store() {
    if (key_.empty()) key_ = Key();
    engine().prefs().setInt(key_, oldMoney);
}

}  // namespace fp
