/*
 * Opens the zones of an ordered purchase chain one after another. start() hides what is still in
 * lockedPump and brings the front zone back, while UnlockDropSlide passes the list to
 * unlockNextZone and sets unlocked_, which start() reads. Because a restore can call
 * UnlockDropSlide before start(), each path that relies on the chain calls rememberChain first.
 */
#include "attractions/dropslide/DropSlideManager.h"

#include <algorithm>

#include "economy/CheckBuying.h"
#include "economy/OpenZones.h"
#include "economy/Purchase.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "frame/GameManager.h"

namespace fp {

void DropSlideManager::fields(eng::FieldVisitor& v) {
    v.field("lockedPump", lockedPump);
    v.field("checkBuying", checkBuying);
}

// Only the first call copies lockedPump, so HoldsZone still recognises a zone after lockedPump has
// changed.
void DropSlideManager::rememberChain() {
    if (chainTaken_) return;
    chainTaken_ = true;
    chain_ = lockedPump;
}

bool DropSlideManager::HoldsZone(const Purchase* zone) {
    rememberChain();
    return zone && std::find(chain_.begin(), chain_.end(), eng::Ref<Purchase>(const_cast<Purchase*>(zone))) != chain_.end();
}

void DropSlideManager::wake() { rememberChain(); }

void DropSlideManager::start() {
    rememberChain();
    GameManager* gm = GameManager::gm;
    for (const eng::Ref<Purchase>& r : lockedPump) {
        Purchase* z = r.get();
        if (!z) continue;
        if (gm) dropZone(gm->purchaseList, z);
        z->object().setActive(false);
    }
    // A restore already opened the zone after the bought one; the chain's first remaining zone waits.
    if (unlocked_ || lockedPump.empty()) return;
    Purchase* first = lockedPump.front().get();
    if (!first || first->isFinish) return;
    // Listed before CheckBuy runs, because the checker shows the zones on the open list.
    listOpenZone(first);
    CheckBuying* checker = checkBuying ? checkBuying.get() : CheckBuying::shared;
    if (checker)
        checker->CheckBuy();
    else
        first->object().setActive(true);
}

void DropSlideManager::UnlockDropSlide(Purchase* purchase) {
    rememberChain();
    if (!checkBuying) checkBuying = CheckBuying::shared ? CheckBuying::shared : world().findObjectOfType<CheckBuying>();
    unlocked_ = true;
    unlockNextZone(lockedPump, purchase, checkBuying, world());
}

}  // namespace fp
