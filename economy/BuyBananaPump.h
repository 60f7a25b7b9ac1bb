#pragma once
// BuyBananaPump: the unlock zone of the banana pump (the shared steps: economy/PumpUnlock.h).
// Buying it lets customer groups wish for its floats (ConsumerManager::isBananaRing).
//
// Stored (level-scoped): "BananaPumpisSold", 1 when bought. Event "UnlockPump" + id;
// eventName "UnlockPump".
#include "economy/PumpUnlock.h"

namespace fp {

class BuyBananaPump : public eng::ComponentOf<BuyBananaPump, PumpUnlock> {
public:
    // "id", "result", "body", "upgradeScript"
    void fields(eng::FieldVisitor& v) override { pumpFields(v, "result"); }
    const keys::IntKey& SoldKey() const override { return keys::BananaPumpisSold; }

protected:
    void SetRingSwitch(ConsumerManager& customers) const override;
};

}  // namespace fp
