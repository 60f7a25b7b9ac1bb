/*
 * Unlocks the money box once and keeps its upgrade zone on the same id. start hands over the id
 * and then tries a restore through Check, while a payment comes in through Result; both lead to
 * Unlock, guarded by unlocked_.
 */
#include "economy/BuyMoneyBox.h"

#include <algorithm>

#include "economy/MoneyBoxUpgrade.h"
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

void BuyMoneyBox::fields(eng::FieldVisitor& v) {
    v.field("id", id);
    v.field("result", result);
    v.field("body", body);
    v.field("upgradeScript", upgradeScript);
}

void BuyMoneyBox::start() {
    eventName_ = eventString;
    // Done before Check and whether or not the box is bought, so the upgrade zone has its id even
    // while the box is still locked.
    if (MoneyBoxUpgrade* up = upgradeScript.get()) up->id = id;
    Check();
}

void BuyMoneyBox::Check() {
    if (unlocked_) return;
    purchase = get<Purchase>();
    if (production::readLevelInt(engine(), keys::MoneyBoxisSold.name, keys::MoneyBoxisSold.def) != 1) return;
    Unlock(false);
}

void BuyMoneyBox::Result() {
    if (unlocked_) return;
    purchase = get<Purchase>();
    Unlock(true);
}

void BuyMoneyBox::Unlock(bool bought) {
    unlocked_ = true;
    Purchase* zone = purchase.get();
    if (zone) zone->isFinish = true;
    if (GameManager* gm = GameManager::gm) std::erase(gm->purchaseList, eng::Ref<Purchase>(zone));
    if (bought) production::writeLevelInt(engine(), keys::MoneyBoxisSold.name, 1);
    // Repeated here because Check or Result can be called before start has handed the id over.
    if (MoneyBoxUpgrade* up = upgradeScript.get()) up->id = id;
    if (eng::Object* box = result.get()) box->setActive(true);
    if (eng::Object* model = body.get()) {
        // Zero first, so the tween grows from nothing; it ends at 1 whatever scale the scene gave
        // the model.
        model->setLocalScale(eng::Vec3(0));
        engine().tweens().scale(model, 1.0f, kPopIn).ease(eng::Ease::OutElastic);
    }
    // Must precede hiding the zone, or the box would disappear along with its parent.
    if (eng::Object* box = result.get()) box->setParent(nullptr);
    object().setActive(false);
    if (bought)
        if (CustomEventManager* events = CustomEventManager::SharedInstance)
            events->SendCustomEvent("UnlockMoneyBox" + std::to_string(id), true);
}

}  // namespace fp
