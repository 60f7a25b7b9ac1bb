#pragma once
// BuyCannonSlide: the unlock zone of a cannon slide. Buying it finishes the zone, stores it, detaches
// `resultObj` (the cannon with its CannonController) from the zone and shows it, pops `body` in from
// nothing to the scale it had over 2 s (ease-out-elastic), lets the level's CannonManager open the
// next zone of its chain, hides the zone and sends "Unlock-Cannon" + id. Check() repeats it
// silently when the key says bought, once per zone (isCheck).
//
// Stored (level-scoped): "CannonSold-" + id, 1 when bought. eventName "CannonSlide".
#include <string>

#include "economy/IAction.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class Purchase;

class BuyCannonSlide : public eng::ComponentOf<BuyCannonSlide>, public IAction {
public:
    static constexpr float kPopIn = 2.0f;  // seconds of the body's pop-in
    static inline const std::string kEventString = "CannonSlide";

    int id = 0;                              // this zone's number among cannon zones (scene)
    eng::Ref<eng::Object> resultObj;         // the cannon, inactive until bought (scene)
    eng::Ref<eng::Object> body;              // its visible model that pops in (scene)
    bool isCheck = false;                    // the restore or the purchase has run
    eng::Ref<Purchase> purchase;             // the zone on this object, taken by Check()
    std::string eventString = kEventString;  // copied into eventName at start

    // "id", "resultObj", "body", "isCheck"
    void fields(eng::FieldVisitor& v) override;
    // eventName; Check() unless isCheck.
    void start() override;

    // ---- IAction ----
    void Check() override;
    void Result() override;
    const std::string& eventName() const override { return eventName_; }

    // "CannonSold-" + id.
    std::string Key() const;

private:
    void Unlock(bool bought);
    std::string eventName_;
};

}  // namespace fp
