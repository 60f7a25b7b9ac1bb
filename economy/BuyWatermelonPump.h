#pragma once
// BuyWatermelonPump: the unlock zone of the watermelon pump (the shared steps:
// economy/PumpUnlock.h). Buying it lets customer groups wish for its floats
// (ConsumerManager::isWaterMelongRing).
//
// Stored (level-scoped): "WatermelonPumpisSold", 1 when bought. Event "UnlockPump" + id;
// eventName "UnlockPump".
#include "economy/PumpUnlock.h"

namespace fp {

class BuyWatermelonPump : public eng::ComponentOf<BuyWatermelonPump, PumpUnlock> {
public:
    // "id", "result", "body", "upgradeScript"
    void fields(eng::FieldVisitor& v) override { pumpFields(v, "result"); }
    const keys::IntKey& SoldKey() const override { return keys::WatermelonPumpisSold; }

protected:
    void SetRingSwitch(ConsumerManager& customers) const override;
};

}  // namespace fp
