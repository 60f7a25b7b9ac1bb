#pragma once
// BuyMoneyBox: the unlock zone of the money box (MoneyBoxDeposit, MoneySaver, MoneyBoxBreaker under
// `result`). Buying it finishes the zone, gives the box's upgrade zone (`upgradeScript`) this zone's
// `id`, shows `result` with its body popping in from nothing to scale 1 over 1.5 s
// (ease-out-elastic), detaches `result` from the zone and hides the zone, then sends
// "UnlockMoneyBox" + id. Check() repeats it silently when the key says bought, once per zone.
//
// Stored (level-scoped): "MoneyBoxisSold", 1 when bought. eventName "UnlockMoneyBox".
#include <string>

#include "economy/IAction.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class MoneyBoxUpgrade;
class Purchase;

class BuyMoneyBox : public eng::ComponentOf<BuyMoneyBox>, public IAction {
public:
    static constexpr float kPopIn = 1.5f;  // seconds of the body's pop-in
    static inline const std::string kEventString = "UnlockMoneyBox";

    int id = 0;                               // this zone's number (scene)
    eng::Ref<eng::Object> result;             // the money box, inactive until bought (scene)
    eng::Ref<eng::Object> body;               // its visible model that pops in (scene)
    eng::Ref<MoneyBoxUpgrade> upgradeScript;  // the box's upgrade zone (scene)
    eng::Ref<Purchase> purchase;              // the zone on this object, taken by Check()
    std::string eventString = kEventString;   // copied into eventName at start

    // "id", "result", "body", "upgradeScript"
    void fields(eng::FieldVisitor& v) override;
    // eventName; the upgrade zone gets `id`; Check().
    void start() override;

    // ---- IAction ----
    void Check() override;
    void Result() override;
    const std::string& eventName() const override { return eventName_; }

private:
    void Unlock(bool bought);
    std::string eventName_;
    bool unlocked_ = false;  // the restore or the purchase has run
};

}  // namespace fp
