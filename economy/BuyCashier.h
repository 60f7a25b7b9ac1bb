#pragma once
// BuyCashier: the cashier's hire zone. Hiring sends the scene's cashier (`server`, a CashierServer
// placed in the level) to the register's playerArea, which it then serves, and hides that spot, so
// the player no longer works the register.
//
// Stored: "CashierSold", a plain preference-store int (not level-scoped: it is never wiped), 1 once
// the cashier is hired. So every later level with a cashier zone starts with the zone finished and
// hidden and its cashier walking to the register. Restored only by the game manager's Check() at
// scene start (this zone's own start does not call it).
// Event: "CashierHired1" when hired; eventName "HireCashier".
#include <string>

#include "economy/IAction.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class CashierServer;
class CashRegister;
class Purchase;

class BuyCashier : public eng::ComponentOf<BuyCashier>, public IAction {
public:
    static inline const std::string kEventString = "HireCashier";

    eng::Ref<CashierServer> server;          // the level's cashier (scene)
    eng::Ref<CashRegister> cashRegister;     // the level's register, found when unset
    eng::Ref<Purchase> purchase;             // the zone on this object, taken by Check()
    int type = 2;                            // the worker type counted by the hire hook

    // "server", "cashRegister", "type"
    void fields(eng::FieldVisitor& v) override;
    void start() override;   // eventName; the register

    // ---- IAction ----
    // When "CashierSold" is 1: finishes the zone, sends the cashier to the register, hides the
    // register's playerArea and this zone. Silent.
    void Check() override;
    // Stores the hire, sends the cashier, counts the hire (hook), hides this zone and the
    // playerArea, then sends the event.
    void Result() override;
    const std::string& eventName() const override { return eventName_; }

private:
    void SendCashier();
    std::string eventName_ = kEventString;
};

}  // namespace fp
