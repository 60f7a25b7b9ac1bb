/*
 * Turns physics trigger events into the register's isPlayerNearby flag, which CanTakeMoney
 * combines with hasCashier to decide whether the head of the queue may pay; other tags and an
 * unset register are ignored.
 */
#include "customers/CashierColliderArea.h"

#include "customers/CashRegister.h"
#include "engine/Collider.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace fp {

void CashierColliderArea::fields(eng::FieldVisitor& v) { v.field("mainCash", mainCash); }

void CashierColliderArea::onTriggerEnter(eng::Collider& other) {
    if (other.object().tag != "Player") return;
    if (CashRegister* r = mainCash.get()) r->isPlayerNearby = true;
}

void CashierColliderArea::onTriggerExit(eng::Collider& other) {
    if (other.object().tag != "Player") return;
    if (CashRegister* r = mainCash.get()) r->isPlayerNearby = false;
}

}  // namespace fp
