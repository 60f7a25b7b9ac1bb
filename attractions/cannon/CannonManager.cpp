/*
 * Opens the cannon purchase zones in order, one after another. lockedCannons shrinks as zones
 * open, so chain_ keeps a full copy, and AnyUnlocked() checks that copy to find zones bought
 * earlier.
 */
#include "attractions/cannon/CannonManager.h"

#include "economy/CheckBuying.h"
#include "economy/OpenZones.h"
#include "economy/Purchase.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "frame/GameManager.h"

namespace fp {

void CannonManager::fields(eng::FieldVisitor& v) {
    v.field("lockedCannons", lockedCannons);
    v.field("checkBuying", checkBuying);
}

// Only the first call copies. A later one would store a list that may already have lost zones.
void CannonManager::rememberChain() {
    if (chainTaken_) return;
    chainTaken_ = true;
    chain_ = lockedCannons;
}

void CannonManager::wake() { rememberChain(); }

bool CannonManager::AnyUnlocked() const {
    if (unlocked_) return true;
    for (const auto& z : chain_)
        if (z && z->isFinish) return true;
    return false;
}

void CannonManager::start() {
    rememberChain();
    if (!checkBuying) checkBuying = CheckBuying::shared ? CheckBuying::shared : world().findObjectOfType<CheckBuying>();
    GameManager* gm = GameManager::gm;
    for (const auto& ref : lockedCannons) {
        Purchase* z = ref.get();
        if (!z) continue;
        if (gm) dropZone(gm->purchaseList, z);
        z->object().setActive(false);
    }
    dropZone(lockedCannons, nullptr);
    // After a restore the zone after the bought one is open already; only an untouched chain opens here.
    if (AnyUnlocked() || lockedCannons.empty()) return;
    Purchase* first = lockedCannons.front().get();
    if (!first || first->isFinish) return;
    // Listed before CheckBuy() runs, so the checker can find it. Without a checker the zone is
    // shown directly.
    listOpenZone(first);
    if (CheckBuying* checker = checkBuying.get())
        checker->CheckBuy();
    else
        first->object().setActive(true);
}

// A restore can arrive before wake(), so the chain is copied here before unlockNextZone() changes
// the list.
void CannonManager::UnlockCannon(Purchase* purchase) {
    rememberChain();
    unlocked_ = true;
    unlockNextZone(lockedCannons, purchase, checkBuying, world());
}

}  // namespace fp
