#pragma once
// BuyIceCream: the unlock zone of the ice cream stand (`resultObj`, an IceCreamStand, inactive
// under the zone until bought). Buying it finishes the zone, stores the purchase, detaches the
// stand from the zone and shows it, pops its `body` in from nothing to the scale it had (2 s,
// ease-out-elastic), hides the zone and sends "UnlockIceCreamStand".
//
// Check() repeats it silently when the key says bought; only the game manager's call at scene start
// makes it (the zone's own start does not), once per zone.
//
// Stored (level-scoped): "IceCreamStandSold", 1 when bought; no id, so every ice cream zone of a
// level shares it. eventName "UnlockIceCreamStand".
#include <string>

#include "economy/IAction.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class Purchase;

class BuyIceCream : public eng::ComponentOf<BuyIceCream>, public IAction {
public:
    static constexpr float kPopIn = 2.0f;  // seconds of the body's pop-in
    static inline const std::string kEventString = "UnlockIceCreamStand";

    int id = 0;                              // this zone's number (scene; not part of the key)
    eng::Ref<eng::Object> resultObj;         // the stand, inactive until bought (scene)
    eng::Ref<eng::Object> body;              // its visible model that pops in (scene)
    eng::Ref<Purchase> purchase;             // the zone on this object, taken by Check()
    std::string eventString = kEventString;  // copied into eventName at start

    // "id", "resultObj", "body"
    void fields(eng::FieldVisitor& v) override;
    void start() override;  // eventName only

    // ---- IAction ----
    void Check() override;
    void Result() override;
    const std::string& eventName() const override { return eventName_; }

private:
    void Unlock(bool bought);
    std::string eventName_ = kEventString;
    bool unlocked_ = false;  // the restore or the purchase has run
};

}  // namespace fp
