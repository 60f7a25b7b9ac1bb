/*
 * Carries out the one-time unlock of a drop slide zone. Check and Result both pick up the Purchase
 * on the same object and end in Unlock; its argument tells a restore from a fresh payment, and
 * only the payment writes the key and sends the event. The two share unlocked_, so whichever
 * unlocks first shuts out the other.
 */
#include "economy/BuyDropSlide.h"

#include "attractions/dropslide/DropSlideManager.h"
#include "economy/OpenZones.h"
#include "economy/Purchase.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"

namespace fp {

void BuyDropSlide::fields(eng::FieldVisitor& v) {
    v.field("id", id);
    v.field("resultObj", resultObj);
    v.field("body", body);
}

void BuyDropSlide::start() { eventName_ = eventString; }

std::string BuyDropSlide::SoldKey() const { return std::string(keys::DropSlideSold.name) + std::to_string(id); }

void BuyDropSlide::Check() {
    if (unlocked_) return;
    purchase = get<Purchase>();
    GameManager* gm = GameManager::gm;
    // Without a game manager nothing is restored and unlocked_ stays false, so a later Check or
    // Result can still do the work.
    if (!gm || gm->GetDeletableInt(SoldKey(), keys::DropSlideSold.def) != 1) return;
    Unlock(false);
}

void BuyDropSlide::Result() {
    if (unlocked_) return;
    purchase = get<Purchase>();
    Unlock(true);
}

DropSlideManager* BuyDropSlide::findManager() {
    const std::vector<DropSlideManager*> all = world().findObjectsOfType<DropSlideManager>(true);
    for (DropSlideManager* m : all)
        if (m->HoldsZone(purchase.get())) return m;
    return all.empty() ? nullptr : all.front();
}

void BuyDropSlide::Unlock(bool bought) {
    // Set before the other steps, so that a Check or Result reached from within them returns at
    // once.
    unlocked_ = true;
    Purchase* zone = purchase.get();
    finishZone(zone);
    if (bought)
        if (GameManager* gm = GameManager::gm) gm->AddDeletableInt(SoldKey(), 1);
    revealSold(engine(), resultObj.get(), body.get(), kPopIn);
    if (DropSlideManager* m = findManager()) m->UnlockDropSlide(zone);
    object().setActive(false);
    if (bought)
        if (CustomEventManager* events = CustomEventManager::SharedInstance)
            events->SendCustomEvent(kEventPrefix + std::to_string(id), true);
}

}  // namespace fp
