/*
 * Reacts to the player entering and leaving the pad's trigger by resizing two things: the pad's
 * own scale through a tween, and the zone's box collider at once. start() must run first, because
 * it records the normal sizes that both handlers calculate from. The handlers also tell the zone
 * when to open its bubble and when it has been left.
 */
#include "economy/PurchaseScaler.h"

#include "economy/Purchase.h"
#include "engine/BoxCollider.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "player/PlayerManager.h"

namespace fp {

void PurchaseScaler::fields(eng::FieldVisitor& v) {
    v.field("isDropSlideBuyArea", isDropSlideBuyArea);
    v.field("isCannonBuyArea", isCannonBuyArea);
}

void PurchaseScaler::start() {
    eng::Object* up = object().parent();
    parrentPurchase = up ? up->getInParent<Purchase>() : nullptr;
    if (Purchase* z = parrentPurchase.get()) {
        // A flag set on either the pad or the zone is enough.
        isDropSlideBuyArea = isDropSlideBuyArea || z->isDropSlideBuyArea;
        isCannonBuyArea = isCannonBuyArea || z->isCannonBuyArea;
        boxCollider = z->object().get<eng::BoxCollider>();
    }
    if (eng::Object* p = world().findWithTag("Player")) playerManager = p->get<PlayerManager>();
    if (eng::BoxCollider* c = boxCollider.get()) collStartSize = c->size;
    originalScale = object().localScale();
    // A normal scale of (2, 1, 1) becomes (2.6, 1, 1.3) on a cannon zone and (2.6, 1.3, 1) on a
    // plain one.
    bigScale = eng::Vec3(originalScale.x * kGrowth, isCannonBuyArea ? originalScale.y : originalScale.y * kGrowth,
                         isDropSlideBuyArea || isCannonBuyArea ? originalScale.z * kGrowth : originalScale.z);
}

void PurchaseScaler::onTriggerEnter(eng::Collider& other) {
    if (other.object().tag != "Player" || object().localScale() == bigScale) return;
    if (Purchase* z = parrentPurchase.get()) z->OpenPopUp();
    engine().tweens().scale(&object(), bigScale, kGrowSeconds);
    // Multiplies the start size, not the current one, so a repeated enter cannot compound the
    // growth.
    if (eng::BoxCollider* c = boxCollider.get()) c->size = collStartSize * kGrowth;
}

void PurchaseScaler::onTriggerExit(eng::Collider& other) {
    if (other.object().tag != "Player") return;
    if (Purchase* z = parrentPurchase.get()) z->ExitBuyArea();
    eng::TweenManager& tweens = engine().tweens();
    // Stops a growth still in progress, which would otherwise compete with the shrink over the
    // same scale.
    tweens.cancel(&object());
    tweens.scale(&object(), originalScale, kGrowSeconds);
    if (eng::BoxCollider* c = boxCollider.get()) c->size = collStartSize;
}

}  // namespace fp
