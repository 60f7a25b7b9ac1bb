/*
 * Opens a cannon slide after a purchase or from its stored flag, and passes the zone to the
 * CannonManager so the chain moves on. Check and Result share Unlock, which stores and reports
 * only a real purchase.
 */
#include "economy/BuyCannonSlide.h"

#include "attractions/cannon/CannonManager.h"
#include "economy/OpenZones.h"
#include "economy/Purchase.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/CustomEventManager.h"
#include "frame/Keys.h"
#include "production/LevelStore.h"

namespace fp {

void BuyCannonSlide::fields(eng::FieldVisitor& v) {
    v.field("id", id);
    v.field("resultObj", resultObj);
    v.field("body", body);
    v.field("isCheck", isCheck);
}

std::string BuyCannonSlide::Key() const { return keys::compose(keys::CannonSold.name, std::to_string(id)); }

void BuyCannonSlide::start() {
    eventName_ = eventString;
    if (!isCheck) Check();
}

void BuyCannonSlide::Check() {
    // isCheck turns true only in Unlock, so an unsold zone can be checked repeatedly; each call
    // just reads the key again.
    if (isCheck) return;
    purchase = get<Purchase>();
    if (production::readLevelInt(engine(), Key(), keys::CannonSold.def) != 1) return;
    Unlock(false);
}

void BuyCannonSlide::Result() {
    if (isCheck) return;
    purchase = get<Purchase>();
    Unlock(true);
}

void BuyCannonSlide::Unlock(bool bought) {
    isCheck = true;
    Purchase* zone = purchase.get();
    finishZone(zone);
    if (bought) production::writeLevelInt(engine(), Key(), 1);
    revealSold(engine(), resultObj.get(), body.get(), kPopIn);
    // Runs for restores as well as purchases, so the chain reaches the same zone after a reload.
    // It is skipped when the level has no manager.
    if (CannonManager* manager = world().findObjectOfType<CannonManager>(true)) manager->UnlockCannon(zone);
    object().setActive(false);
    // A restore stays silent; buying the zone with id 2 sends "Unlock-Cannon2".
    if (bought)
        if (CustomEventManager* events = CustomEventManager::SharedInstance)
            events->SendCustomEvent("Unlock-Cannon" + std::to_string(id), true);
}

}  // namespace fp
