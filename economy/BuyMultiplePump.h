#pragma once
// BuyMultiplePump: the unlock zone of the double (multiple ring) pump (the shared steps:
// economy/PumpUnlock.h). Buying it lets customer groups wish for its floats
// (ConsumerManager::isMultiRing). Its pump is named `resultObj` in the scene; every ProducerUpgrade
// under it gets the zone's id.
//
// Stored (level-scoped): "MultiplePumpisSold", 1 when bought. Event "UnlockPump" + id; eventName
// "UnlockPump".
#include "economy/PumpUnlock.h"

namespace fp {

class BuyMultiplePump : public eng::ComponentOf<BuyMultiplePump, PumpUnlock> {
public:
    // "id", "resultObj", "body", "upgradeScript"
    void fields(eng::FieldVisitor& v) override { pumpFields(v, "resultObj"); }
    const keys::IntKey& SoldKey() const override { return keys::MultiplePumpisSold; }

protected:
    void SetRingSwitch(ConsumerManager& customers) const override;
};

}  // namespace fp
