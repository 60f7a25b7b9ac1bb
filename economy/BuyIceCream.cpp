#include "economy/BuyIceCream.h"

#include <algorithm>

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
    if (zone) zone->isFinish = true;
    if (GameManager* gm = GameManager::gm) std::erase(gm->purchaseList, eng::Ref<Purchase>(zone));
    if (bought) production::writeLevelInt(engine(), keys::IceCreamStandSold.name, 1);
    if (eng::Object* stand = resultObj.get()) {
        stand->setParent(nullptr);
        stand->setActive(true);
    }
    if (eng::Object* model = body.get()) {
        const eng::Vec3 size = model->localScale();
        model->setLocalScale(eng::Vec3(0));
        engine().tweens().scale(model, size, kPopIn).ease(eng::Ease::OutElastic);
    }
    object().setActive(false);
    if (bought)
        if (CustomEventManager* events = CustomEventManager::SharedInstance)
            events->SendCustomEvent("UnlockIceCreamStand", true);
}

}  // namespace fp
