#pragma once
// PumpUnlock: what the four pump unlock actions (BuySinglePump, BuyMultiplePump, BuyWatermelonPump,
// BuyBananaPump) share. Buying the zone reveals its pump and lets customers wish for that pump's
// floats:
//   1. the zone is finished (isFinish, out of the open-zone list); a purchase stores its key;
//   2. the pump's upgrade zones get this zone's `id` (`upgradeScript` and every ProducerUpgrade
//      under `result`);
//   3. `result` (the pump) is shown and its body pops in from nothing to scale 1 over 1.5 s
//      (ease-out-elastic); its Producer and ProductSkinManager join the level's lists;
//   4. the customer manager's switch for this float kind is set (a purchase also refreshes the
//      waiting groups) and the manager is enabled - on a restore only while the park is not open
//      ("AmusementParkUnlocked" is not 1: the park's opening enables it itself);
//   5. the level's PumpManager opens the next pump zone of its chain;
//   6. `result` leaves the zone (a top-level object) and the zone hides.
// A purchase then sends "UnlockPump" + id. Check() repeats 1-6 silently when the key says bought,
// at most once per zone. eventName "UnlockPump".
//
// Stored (level-scoped int, 1 when bought, shared by every zone of the kind in a level):
// "SinglePumpisSold", "MultiplePumpisSold", "WatermelonPumpisSold", "BananaPumpisSold".
#include <string>

#include "economy/IAction.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "frame/Keys.h"

namespace fp {

class ConsumerManager;
class ProducerUpgrade;
class Purchase;

class PumpUnlock : public eng::Component, public IAction {
public:
    static constexpr float kPopIn = 1.5f;  // seconds of the body's pop-in
    static inline const std::string kEventString = "UnlockPump";

    int id = 0;                               // this zone's number among pump zones (scene)
    eng::Ref<eng::Object> result;             // the pump, inactive until bought (scene)
    eng::Ref<eng::Object> body;               // its visible model that pops in (scene)
    eng::Ref<ProducerUpgrade> upgradeScript;  // the pump's upgrade zone (scene)
    eng::Ref<Purchase> purchase;              // the zone on this object, taken by Check()
    std::string eventString = kEventString;   // copied into eventName at start

    // eventName; the upgrade zones get `id`; Check().
    void start() override;

    // ---- IAction ----
    void Check() override;
    void Result() override;
    const std::string& eventName() const override { return eventName_; }

    // The stored key of this kind of pump.
    virtual const keys::IntKey& SoldKey() const = 0;

protected:
    // "id", `resultName` (the pump), "body", "upgradeScript"
    void pumpFields(eng::FieldVisitor& v, const char* resultName);
    // The customer manager's switch for this pump's float kind.
    virtual void SetRingSwitch(ConsumerManager& customers) const = 0;

private:
    void Unlock(bool bought);
    void GiveId();
    std::string eventName_;
    bool unlocked_ = false;  // the restore or the purchase has run
};

}  // namespace fp
