#include "economy/BuyAmusementPool.h"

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
    unlocked_ = true;
    Purchase* zone = purchase.get();
    if (zone) zone->isFinish = true;
    if (GameManager* gm = GameManager::gm) std::erase(gm->purchaseList, eng::Ref<Purchase>(zone));
    if (bought) production::writeLevelInt(engine(), Key(), 1);
    if (eng::Object* pool = resultObj.get()) {
        pool->setParent(nullptr);
        pool->setActive(true);
    }
    if (eng::Object* model = body.get()) {
        const eng::Vec3 size = model->localScale();
        model->setLocalScale(eng::Vec3(0));
        engine().tweens().scale(model, size, kPopIn).ease(eng::Ease::OutElastic);
    }
    object().setActive(false);
    if (bought)
        if (CustomEventManager* events = CustomEventManager::SharedInstance)
            events->SendCustomEvent("Unlock-AmusementPool" + std::to_string(id), true);
}

}  // namespace fp
