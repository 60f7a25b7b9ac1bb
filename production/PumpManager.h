#pragma once
// PumpManager: keeps the pay-in zones of the pumps not yet bought, in the order they unlock, and
// reveals them one after another: at start-up every locked zone leaves the open-zone list and is
// hidden, and the first one is shown when the scene has no pump yet; buying a pump zone opens the
// next one (offerable for a rewarded video) and lets the zone checker show the open zones.
//
// The pay-in zones and their checker belong to the economy. Until it is wired (`zones` below),
// the zones are handled by their objects only: hidden and shown, never finished, and no list or
// checker is touched.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class GameManager;

class PumpManager : public eng::ComponentOf<PumpManager> {
public:
    std::vector<eng::Ref<eng::Object>> lockedPump;  // the pump zones not yet revealed, in unlocking order (scene)
    eng::Ref<eng::Object> checkBuying;              // the zone visibility checker (scene)

    // The economy's side of a pay-in zone, by the zone's object; an unset entry does nothing (and a
    // zone then reads as unfinished).
    struct Zones {
        std::function<bool(eng::Object& zone)> isFinish;                  // the zone is paid
        std::function<void(GameManager&, eng::Object& zone)> removeOpen;  // out of gm.purchaseList
        std::function<void(GameManager&, eng::Object& zone)> addOpen;     // into gm.purchaseList
        std::function<void(eng::Object& zone)> setReadyForAd;             // may be offered for a rewarded video
        std::function<void(eng::Object* checkBuying)> checkBuy;           // show every unfinished open zone
    };
    static Zones zones;

    // "lockedPump", "checkBuying"
    void fields(eng::FieldVisitor& v) override;
    // Hides the locked zones; shows the first when the level has no pump yet and it is unpaid.
    void start() override;

    // A pump zone was bought (or its bought state restored): `purchase` leaves the locked list and
    // the next locked zone is opened.
    void UnlockPump(eng::Object* purchase);
};

}  // namespace fp
