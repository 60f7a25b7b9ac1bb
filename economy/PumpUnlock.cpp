/*
 * Reveals a pump for a zone that has been bought, now or in an earlier session. start hands out
 * the id and calls Check, which restores a stored sale, while Result handles a fresh one; both
 * lead to Unlock, and unlocked_ lets only the first through. Subclasses supply the stored key and
 * the customer switch.
 */
#include "economy/PumpUnlock.h"

#include <algorithm>

#include "customers/ConsumerManager.h"
#include "economy/ProducerUpgrade.h"
#include "economy/Purchase.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "production/LevelStore.h"
#include "production/ProductSkinManager.h"
#include "production/Producer.h"
#include "production/PumpManager.h"

namespace fp {

namespace {

// A null item is ignored and one already listed is not added again.
template <class T>
void addOnce(std::vector<eng::Ref<T>>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), eng::Ref<T>(item)) == list.end()) list.push_back(item);
}

template <class T>
T* onOrUnder(eng::Object& o) {
    if (T* t = o.get<T>()) return t;
    return o.getInChildren<T>(true);
}

}  // namespace

void PumpUnlock::pumpFields(eng::FieldVisitor& v, const char* resultName) {
    v.field("id", id);
    v.field(resultName, result);
    v.field("body", body);
    v.field("upgradeScript", upgradeScript);
}

void PumpUnlock::start() {
    // eventName() returns this copy, so it is empty until start has run.
    eventName_ = eventString;
    // A zone still for sale does not reach Unlock, so its upgrade zones get their id here.
    GiveId();
    Check();
}

void PumpUnlock::GiveId() {
    if (ProducerUpgrade* up = upgradeScript.get()) up->id = id;
    if (eng::Object* pump = result.get())
        for (ProducerUpgrade* up : pump->getAllInChildren<ProducerUpgrade>(true)) up->id = id;
}

void PumpUnlock::Check() {
    if (unlocked_) return;
    purchase = get<Purchase>();
    // The zone reference is taken before this return, so an unsold zone has it too.
    if (production::readLevelInt(engine(), SoldKey().name, SoldKey().def) != 1) return;
    Unlock(false);
}

void PumpUnlock::Result() {
    if (unlocked_) return;
    purchase = get<Purchase>();
    Unlock(true);
}

void PumpUnlock::Unlock(bool bought) {
    // Set before anything else, so a Check or Result call reached during the steps below returns
    // at once.
    unlocked_ = true;
    GameManager* gm = GameManager::gm;
    Purchase* zone = purchase.get();
    // 1.
    if (zone) zone->isFinish = true;
    if (gm) std::erase(gm->purchaseList, eng::Ref<Purchase>(zone));
    if (bought) production::writeLevelInt(engine(), SoldKey().name, 1);
    // 2.
    GiveId();
    // 3.
    if (eng::Object* pump = result.get()) {
        // The ids were given first, so whatever wakes with the pump already finds its number.
        pump->setActive(true);
        if (gm) {
            // Purchase::MoneyHeldBack keeps money aside for a first pump while this list is empty;
            // joining it ends that.
            addOnce(gm->producers, onOrUnder<Producer>(*pump));
            addOnce(gm->productSkinManagers, onOrUnder<ProductSkinManager>(*pump));
        }
    }
    if (eng::Object* model = body.get()) {
        // The model grows to scale 1 whatever size it had before, unlike revealSold, which returns
        // to the old size.
        model->setLocalScale(eng::Vec3(0));
        engine().tweens().scale(model, 1.0f, kPopIn).ease(eng::Ease::OutElastic);
    }
    // 4.
    ConsumerManager* customers = gm && gm->consumerManager ? gm->consumerManager.get()
                                                            : world().findObjectOfType<ConsumerManager>(true);
    if (customers) {
        // The switch comes before the refresh, so the waiting groups are refreshed with this float
        // kind already set.
        SetRingSwitch(*customers);
        if (bought) customers->RefreshGroups();
        const bool parkOpen =
            production::readLevelInt(engine(), keys::AmusementParkUnlocked.name, keys::AmusementParkUnlocked.def) == 1;
        if (bought || !parkOpen) customers->setEnabled(true);
    }
    // 5.
    if (PumpManager* chain = world().findObjectOfType<PumpManager>()) chain->UnlockPump(zone);
    // 6.
    if (eng::Object* pump = result.get()) pump->setParent(nullptr);
    // The pump has just left the zone; hidden while still its child, it would vanish with it.
    object().setActive(false);
    // Unlock is a plain call and not a routine, so hiding the zone does not stop the event from
    // being sent.
    if (bought)
        if (CustomEventManager* events = CustomEventManager::SharedInstance)
            events->SendCustomEvent("UnlockPump" + std::to_string(id), true);
}

}  // namespace fp
