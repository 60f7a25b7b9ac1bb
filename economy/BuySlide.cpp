#include "economy/BuySlide.h"

#include <algorithm>

#include "customers/SlideController.h"
#include "customers/SlideManager.h"
#include "economy/OpenZones.h"
#include "economy/Purchase.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"

namespace fp {

namespace {

template <class T>
void addOnce(std::vector<eng::Ref<T>>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), eng::Ref<T>(item)) == list.end()) list.push_back(item);
}

}  // namespace

void BuySlide::fields(eng::FieldVisitor& v) {
    v.field("id", id);
    v.field("slideObj", slideObj);
    v.field("slideController", slideController);
    v.field("pool", pool);
    v.field("newPoolTransform", newPoolTransform);
}

void BuySlide::start() {
    eventName_ = eventString;
    Check();
}

std::string BuySlide::SoldKey() const { return std::to_string(id) + "SlideisSold"; }

void BuySlide::findCollaborators() {
    purchase = get<Purchase>();
    // The manager whose chain holds this zone; the level's first one otherwise.
    slideManager = nullptr;
    for (SlideManager* m : world().findObjectsOfType<SlideManager>(true))
        if (m->ChainIndexOf(purchase.get()) >= 0) {
            slideManager = m;
            break;
        }
    if (!slideManager) slideManager = world().findObjectOfType<SlideManager>();
    if (SlideManager* m = slideManager.get())
        if (const int k = m->ChainIndexOf(purchase.get()); k >= 0) id = k + 1;
}

void BuySlide::Check() {
    if (unlocking_) return;
    findCollaborators();
    GameManager* gm = GameManager::gm;
    if (!gm || gm->GetDeletableInt(SoldKey(), 0) != 1) return;
    unlocking_ = true;
    startRoutine(Unlock(false));
}

void BuySlide::Result() {
    if (unlocking_) return;
    findCollaborators();
    unlocking_ = true;
    startRoutine(Unlock(true));
}

eng::Routine BuySlide::Unlock(bool bought) {
    GameManager* gm = GameManager::gm;
    Purchase* zone = purchase.get();
    // 1. The zone is done; a purchase is stored at once, so that nothing paid is lost.
    finishZone(zone);
    if (bought && gm) gm->AddDeletableInt(SoldKey(), 1);
    // 2. The basin grows into its new place.
    if (eng::Object* basin = pool.get(); basin && newPoolTransform) {
        eng::TweenManager& tweens = engine().tweens();
        tweens.scale(basin, newPoolTransform->localScale(), kPoolGrowth).ease(eng::Ease::OutElastic);
        tweens.move(basin, newPoolTransform->position(), kPoolGrowth).ease(eng::Ease::OutElastic);
        co_await eng::seconds(kSlideAfter);
        gm = GameManager::gm;
    }
    // 3. Stored (again, on a restore).
    if (gm) gm->AddDeletableInt(SoldKey(), 1);
    // 4. The slide shows beside the zone.
    if (eng::Object* s = slideObj.get()) {
        s->setActive(true);
        s->setParent(object().parent());
    }
    // 5. The manager and the level take the slide; the next zone of the chain opens.
    SlideManager* m = slideManager.get();
    SlideController* slide = slideController.get();
    if (m) addOnce(m->slides, slide);
    if (bought) {
        if (m) m->UnlockSlide(zone);
        if (gm) addOnce(gm->slideControllers, slide);
    } else {
        if (gm) addOnce(gm->slideControllers, slide);
        if (m) m->UnlockSlide(zone);
    }
    if (bought)
        if (CustomEventManager* e = CustomEventManager::SharedInstance)
            e->SendCustomEvent(eventString + std::to_string(id), true);
    // 6. The zone goes.
    object().setActive(false);
}

}  // namespace fp
