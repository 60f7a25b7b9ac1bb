#pragma once
// CashierColliderArea: the trigger by the cash register that notices the player. While an object
// tagged "Player" stands in it, the register's customers may pay.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class CashRegister;

class CashierColliderArea : public eng::ComponentOf<CashierColliderArea> {
public:
    eng::Ref<CashRegister> mainCash;  // the register it reports to (scene)

    void fields(eng::FieldVisitor& v) override;  // "mainCash"
    void onTriggerEnter(eng::Collider& other) override;  // the player: mainCash.isPlayerNearby
    void onTriggerExit(eng::Collider& other) override;   // the player left: cleared
};

}  // namespace fp
