/*
 * Hides the waiting pump zones at start-up, reopens the first if the level needs it, and passes
 * later purchases to the shared zone-unlocking helper.
 */
#include "production/PumpManager.h"

#include <algorithm>

#include "economy/CheckBuying.h"
#include "economy/OpenZones.h"
#include "economy/Purchase.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "frame/GameManager.h"

namespace fp {

void PumpManager::fields(eng::FieldVisitor& v) {
    v.field("lockedPump", lockedPump);
    v.field("checkBuying", checkBuying);
}

void PumpManager::start() {
    GameManager* gm = GameManager::gm;
    // This covers the first zone too, so it must run before that zone is shown again below.
    for (auto& z : lockedPump) {
        if (!z) continue;
        if (gm) dropZone(gm->purchaseList, z.get());
        z->object().setActive(false);
    }
    if (lockedPump.empty() || !lockedPump.front()) return;
    // A missing game manager counts as having no pump.
    const bool noPumpYet = !gm || gm->producers.empty();
    Purchase& first = *lockedPump.front();
    if (noPumpYet && !first.isFinish) first.object().setActive(true);
}

void PumpManager::UnlockPump(Purchase* purchase) {
    unlockNextZone(lockedPump, purchase, checkBuying, world());
}

}  // namespace fp
