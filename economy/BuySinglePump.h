#pragma once
// BuySinglePump: the unlock zone of the single pump (the shared steps: economy/PumpUnlock.h).
// Buying it lets customer groups wish for its floats (ConsumerManager::isSingleRing).
//
// Stored (level-scoped): "SinglePumpisSold", 1 when bought. Event "UnlockPump" + id;
// eventName "UnlockPump".
#include "economy/PumpUnlock.h"

namespace fp {

class BuySinglePump : public eng::ComponentOf<BuySinglePump, PumpUnlock> {
public:
    // "id", "result", "body", "upgradeScript"
    void fields(eng::FieldVisitor& v) override { pumpFields(v, "result"); }
    const keys::IntKey& SoldKey() const override { return keys::SinglePumpisSold; }

protected:
    void SetRingSwitch(ConsumerManager& customers) const override;
};

}  // namespace fp
