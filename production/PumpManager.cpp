#include "production/PumpManager.h"

#include <algorithm>

#include "engine/Fields.h"
#include "engine/Object.h"
#include "frame/GameManager.h"

namespace fp {

PumpManager::Zones PumpManager::zones;

void PumpManager::fields(eng::FieldVisitor& v) {
    v.field("lockedPump", lockedPump);
    v.field("checkBuying", checkBuying);
}

void PumpManager::start() {
    GameManager* gm = GameManager::gm;
    for (auto& z : lockedPump) {
        if (!z) continue;
        if (gm && zones.removeOpen) zones.removeOpen(*gm, *z);
        z->setActive(false);
    }
    if (lockedPump.empty() || !lockedPump.front()) return;
    const bool noPumpYet = !gm || gm->producers.empty();
    eng::Object& first = *lockedPump.front();
    const bool finished = zones.isFinish && zones.isFinish(first);
    if (noPumpYet && !finished) first.setActive(true);
}

void PumpManager::UnlockPump(eng::Object* purchase) {
    lockedPump.erase(std::remove_if(lockedPump.begin(), lockedPump.end(),
                                    [&](const eng::Ref<eng::Object>& z) { return !z || z.get() == purchase; }),
                     lockedPump.end());
    if (!lockedPump.empty()) {
        eng::Object& next = *lockedPump.front();
        if (GameManager* gm = GameManager::gm; gm && zones.addOpen) zones.addOpen(*gm, next);
        if (zones.setReadyForAd) zones.setReadyForAd(next);
        // Without the zone checker the opened zone is shown here, as the check would show it.
        if (!zones.checkBuy) next.setActive(true);
        lockedPump.erase(lockedPump.begin());
    }
    if (zones.checkBuy) zones.checkBuy(checkBuying.get());
}

}  // namespace fp
