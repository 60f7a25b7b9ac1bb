/*
 * Hands the cash register over to the level's cashier, on hiring or when the stored flag says it
 * was hired before. Both paths finish the zone, send the cashier and hide the player's spot; only
 * Result stores, counts and reports the hire.
 */
#include "economy/BuyCashier.h"

#include "customers/CashRegister.h"
#include "economy/OpenZones.h"
#include "economy/Purchase.h"
#include "economy/ServerHireZone.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"
#include "frame/CustomEventManager.h"
#include "frame/Keys.h"
#include "workers/CashierServer.h"

namespace fp {

void BuyCashier::fields(eng::FieldVisitor& v) {
    v.field("server", server);
    v.field("cashRegister", cashRegister);
    v.field("type", type);
}

void BuyCashier::start() {
    eventName_ = kEventString;
    if (!cashRegister) cashRegister = world().findObjectOfType<CashRegister>();
}

// The cashier gets the register and the spot where the player used to work it.
void BuyCashier::SendCashier() {
    // Looked up here as well as in start, because Check can come first.
    if (!cashRegister) cashRegister = world().findObjectOfType<CashRegister>();
    CashRegister* reg = cashRegister.get();
    CashierServer* cashier = server.get();
    if (!reg || !cashier) return;
    cashier->cashRegister = reg;
    // Without a playerArea the cashier still gets the register, but no place to walk to.
    if (eng::Object* spot = reg->playerArea.get()) cashier->SetTarget(spot->position());
}

void BuyCashier::Check() {
    purchase = get<Purchase>();
    if (engine().prefs().getInt(keys::CashierSold.name, keys::CashierSold.def) != 1) return;
    finishZone(purchase.get());
    SendCashier();
    if (CashRegister* reg = cashRegister.get())
        if (eng::Object* spot = reg->playerArea.get()) spot->setActive(false);
    object().setActive(false);
}

void BuyCashier::Result() {
    purchase = get<Purchase>();
    finishZone(purchase.get());
    engine().prefs().setInt(keys::CashierSold.name, 1);
    SendCashier();
    // Only a new hire is counted; Check leaves the hook out, so reloading does not count the
    // cashier again.
    HireServerHook::Hire(type);
    CustomEventManager* events = CustomEventManager::SharedInstance;
    object().setActive(false);
    if (CashRegister* reg = cashRegister.get())
        if (eng::Object* spot = reg->playerArea.get()) spot->setActive(false);
    if (events) events->SendCustomEvent("CashierHired1", true);
}

}  // namespace fp
