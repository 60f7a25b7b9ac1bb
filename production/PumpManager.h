#pragma once
// PumpManager: keeps the pay-in zones of the pumps not yet bought, in the order they unlock, and
// reveals them one after another: at start-up every locked zone leaves the open-zone list and is
// hidden, and the first one is shown when the scene has no pump yet and it is not paid; buying a
// pump zone opens the next one (offerable for a rewarded video) and lets the zone checker show the
// open zones.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class Purchase;
class CheckBuying;

class PumpManager : public eng::ComponentOf<PumpManager> {
public:
    std::vector<eng::Ref<Purchase>> lockedPump;  // the pump zones not yet revealed, in unlocking order (scene)
    eng::Ref<CheckBuying> checkBuying;           // the zone visibility checker (scene; the level's when unset)

    // "lockedPump", "checkBuying"
    void fields(eng::FieldVisitor& v) override;
    // Hides the locked zones; shows the first when the level has no pump yet and it is unpaid.
    void start() override;

    // A pump zone was bought (or its bought state restored): `purchase` leaves the locked list and
    // the next locked zone is opened.
    void UnlockPump(Purchase* purchase);
};

}  // namespace fp
