#pragma once
// BuyAmusementPool: the unlock zone of a pool attraction (`resultObj`, the player's pool, inactive
// under the zone until bought). Buying it finishes the zone, stores the purchase, detaches the pool
// from the zone and shows it, pops its `body` in from nothing to the scale it had (2 s,
// ease-out-elastic), hides the zone and sends "Unlock-AmusementPool" + id.
//
// Check() repeats it silently when the key says bought, from the game manager's call at scene start
// and from the zone's own start; `isCheck` keeps it to once.
//
// Stored (level-scoped): "AmusementPoolSold-" + id, 1 when bought. eventName "AmusementPool".
#include <string>

#include "economy/IAction.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class Purchase;

class BuyAmusementPool : public eng::ComponentOf<BuyAmusementPool>, public IAction {
public:
    static constexpr float kPopIn = 2.0f;  // seconds of the body's pop-in
    static inline const std::string kEventString = "AmusementPool";

    int id = 0;                              // this zone's number, part of the key and the event (scene)
    eng::Ref<eng::Object> resultObj;         // the pool, inactive until bought (scene)
    eng::Ref<eng::Object> body;              // its visible model that pops in (scene)
    eng::Ref<Purchase> purchase;             // the zone on this object, taken by Check()
    std::string eventString = kEventString;  // copied into eventName at start
    bool isCheck = false;                    // Check() has run

    // "id", "resultObj", "body"
    void fields(eng::FieldVisitor& v) override;
    void start() override;  // eventName; Check() unless it ran

    // "AmusementPoolSold-" + decimal id.
    std::string Key() const;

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
