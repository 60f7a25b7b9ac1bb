/*
 * Opens a pool attraction, either bought now through Result or restored from the stored flag
 * through Check. Both go through Unlock, whose argument decides whether the purchase is stored and
 * reported.
 */
#include "economy/BuyAmusementPool.h"

#include <algorithm>

#include "economy/OpenZones.h"
#include "economy/Purchase.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "production/LevelStore.h"

namespace fp {

void BuyAmusementPool::fields(eng::FieldVisitor& v) {
    v.field("id", id);
    v.field("resultObj", resultObj);
    v.field("body", body);
}

void BuyAmusementPool::start() {
    eventName_ = eventString;
    if (!isCheck) Check();
}

std::string BuyAmusementPool::Key() const { return std::string(keys::AmusementPoolSold.name) + std::to_string(id); }

void BuyAmusementPool::Check() {
    // Set even when the pool is not sold, so start does not repeat the lookup. The separate
    // unlocked_ flag is what still lets Result run later.
    isCheck = true;
    if (unlocked_) return;
    purchase = get<Purchase>();
    if (production::readLevelInt(engine(), Key(), keys::AmusementPoolSold.def) != 1) return;
    Unlock(false);
}

void BuyAmusementPool::Result() {
    if (unlocked_) return;
    purchase = get<Purchase>();
    Unlock(true);
}

void BuyAmusementPool::Unlock(bool bought) {
    // Set first, so neither Check nor Result can unlock the pool a second time.
    unlocked_ = true;
    Purchase* zone = purchase.get();
    finishZone(zone);
    if (bought) production::writeLevelInt(engine(), Key(), 1);
    revealSold(engine(), resultObj.get(), body.get(), kPopIn);
    // Comes after revealSold has detached the pool; hiding the zone earlier would hide its child
    // with it.
    object().setActive(false);
    if (bought)
        if (CustomEventManager* events = CustomEventManager::SharedInstance)
            events->SendCustomEvent("Unlock-AmusementPool" + std::to_string(id), true);
}

}  // namespace fp
