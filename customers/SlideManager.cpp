/*
 * Runs one queue for a set of slides and the chain of pay-in zones that adds further slides. Two
 * lists carry the chain: lockedSlides shrinks as zones are bought or restored, while chain_ keeps
 * the scene's order, so ids and prices come from a zone's original place. Whichever entry point
 * runs first takes that copy, and start then prices and hides the zones.
 */
#include "customers/SlideManager.h"

#include <algorithm>

#include "customers/ConsumerGroup.h"
#include "customers/SlideController.h"
#include "economy/BuySlide.h"
#include "economy/CheckBuying.h"
#include "economy/OpenZones.h"
#include "economy/Purchase.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "frame/GameManager.h"

namespace fp {

void SlideManager::fields(eng::FieldVisitor& v) {
    v.field("waitPos", waitPos);
    v.field("consumerInputCapacity", consumerInputCapacity);
    v.field("slides", slides);
    v.field("lockedSlides", lockedSlides);
    v.field("checkBuying", checkBuying);
}

void SlideManager::rememberChain() {
    // Only the first call copies. A later copy would miss zones already taken out of lockedSlides
    // and shift every place after them.
    if (chainTaken_) return;
    chainTaken_ = true;
    chain_ = lockedSlides;
}

int SlideManager::ChainIndexOf(const Purchase* zone) {
    // A restore can ask for a place before wake has run, so the copy is ensured here too.
    rememberChain();
    for (std::size_t k = 0; k < chain_.size(); ++k)
        if (zone && chain_[k] == zone) return static_cast<int>(k);
    return -1;
}

void SlideManager::wake() { rememberChain(); }

void SlideManager::start() {
    rememberChain();
    if (!checkBuying) checkBuying = CheckBuying::shared ? CheckBuying::shared : world().findObjectOfType<CheckBuying>();
    GameManager* gm = GameManager::gm;
    auto isLocked = [this](const Purchase* z) {
        // The const_cast only builds a Ref to compare with; the zone is not changed.
        return std::find(lockedSlides.begin(), lockedSlides.end(), eng::Ref<Purchase>(const_cast<Purchase*>(z))) !=
               lockedSlides.end();
    };
    for (std::size_t k = 0; k < chain_.size(); ++k) {
        Purchase* z = chain_[k].get();
        // A zone bought earlier in the level was restored already; it keeps its place and is left alone.
        if (!z || z->isFinish) continue;
        if (auto* action = z->object().get<BuySlide>()) action->id = static_cast<int>(k) + 1;
        // The price follows the place in chain_: with zone 0 already bought, zone 1 still gets id
        // 2 and costs 50, not 25.
        z->UpdatePrice(GetPurchase(static_cast<int>(k)), true);
        if (!isLocked(z)) continue;  // revealed by the restore of the zone before it
        z->object().setActive(false);
        if (gm) dropZone(gm->purchaseList, z);
    }
    // Must follow the loop, which has just hidden the first zone along with the other locked ones.
    // A missing game manager counts as having no slide.
    const bool noSlideYet = !gm || gm->slideControllers.empty();
    if (!lockedSlides.empty() && noSlideYet)
        if (Purchase* first = lockedSlides.front().get(); first && !first->isFinish) {
            listOpenZone(first);
            first->object().setActive(true);
        }
}

int SlideManager::GetPurchase(int index) {
    // Index 7 gives 1100, 8 and above give 1300, and a negative index falls back to 25.
    if (index >= 0 && index < static_cast<int>(std::size(kPrices))) return kPrices[index];
    return index < 0 ? kPrices[0] : kLaterPrice;
}

void SlideManager::UnlockSlide(Purchase* purchase) {
    rememberChain();
    // Works on the shrinking lockedSlides, which is why the chain is remembered first.
    unlockNextZone(lockedSlides, purchase, checkBuying, world());
}

void SlideManager::SortConsumers() {
    for (const eng::Ref<ConsumerGroup>& g : consumers)
        if (ConsumerGroup* p = g.get()) p->SortConsumers();
}

int SlideManager::QueueIndexOf(const ConsumerGroup* g) const {
    for (std::size_t i = 0; i < consumers.size(); ++i)
        if (consumers[i].get() == g) return static_cast<int>(i);
    return -1;
}

}  // namespace fp
