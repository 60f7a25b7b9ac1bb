#pragma once
// BuyDropSlide: the action of a drop slide's pay-in zone, one link of a DropSlideManager's chain.
// Buying it finishes the zone, detaches the drop slide (`resultObj`, inactive until then) from the
// zone and shows it with its body popping in from nothing to the scale it had over 2 s
// (ease-out-elastic), lets the level's DropSlideManager (the one whose chain holds the zone, else
// the first) open the next zone of the chain, hides the zone and sends "Unlock-DropSlide" + id.
//
// Check() repeats all of that silently when the key says bought; only the game manager calls it,
// at its wake-up (the zone's own start does not), and a second call does nothing.
//
// Stored (level-scoped): "DropSlideSold-" + decimal id, 1 when bought. eventName "UnlockPump".
#include <string>

#include "economy/IAction.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class DropSlideManager;
class Purchase;

class BuyDropSlide : public eng::ComponentOf<BuyDropSlide>, public IAction {
public:
    static constexpr float kPopIn = 2.0f;  // seconds of the body's pop-in
    static inline const std::string kEventString = "UnlockPump";
    static inline const std::string kEventPrefix = "Unlock-DropSlide";

    int id = 0;                               // this zone's number among the drop slide zones (scene)
    eng::Ref<eng::Object> resultObj;          // the drop slide, inactive until bought (scene)
    eng::Ref<eng::Object> body;               // its visible model that pops in (scene)
    eng::Ref<Purchase> purchase;              // the zone on this object, taken by Check()
    std::string eventString = kEventString;   // copied into eventName at start

    // "id", "resultObj", "body"
    void fields(eng::FieldVisitor& v) override;
    void start() override;  // eventName only

    // ---- IAction ----
    void Check() override;
    void Result() override;
    const std::string& eventName() const override { return eventName_; }

    // The key of this zone: "DropSlideSold-" + decimal id.
    std::string SoldKey() const;

private:
    void Unlock(bool bought);
    DropSlideManager* findManager();
    std::string eventName_;
    bool unlocked_ = false;  // the restore or the purchase has run
};

}  // namespace fp
