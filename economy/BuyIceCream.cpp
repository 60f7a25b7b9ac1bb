/*
 * Unlocks the ice cream stand once, either from the stored level value or from a payment. Check
 * leaves unlocked_ false when the value is not 1, which keeps the way open for Result; both fetch
 * the Purchase before Unlock needs it.
 */
#include "economy/BuyIceCream.h"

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

void BuyIceCream::fields(eng::FieldVisitor& v) {
    v.field("id", id);
    v.field("resultObj", resultObj);
    v.field("body", body);
}

void BuyIceCream::start() { eventName_ = eventString; }

void BuyIceCream::Check() {
    if (unlocked_) return;
    purchase = get<Purchase>();
    if (production::readLevelInt(engine(), keys::IceCreamStandSold.name, keys::IceCreamStandSold.def) != 1) return;
    Unlock(false);
}

void BuyIceCream::Result() {
    if (unlocked_) return;
    purchase = get<Purchase>();
    Unlock(true);
}

void BuyIceCream::Unlock(bool bought) {
    unlocked_ = true;
    Purchase* zone = purchase.get();
    finishZone(zone);
    // A restore skips the write, since the value it has just read is already 1.
    if (bought) production::writeLevelInt(engine(), keys::IceCreamStandSold.name, 1);
    revealSold(engine(), resultObj.get(), body.get(), kPopIn);
    // Comes after the reveal, which has taken the stand out from under the zone; a child would
    // vanish with it.
    object().setActive(false);
    if (bought)
        if (CustomEventManager* events = CustomEventManager::SharedInstance)
            events->SendCustomEvent("UnlockIceCreamStand", true);
}

}  // namespace fp
