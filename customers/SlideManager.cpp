#include "customers/SlideManager.h"

#include <algorithm>

#include "customers/ConsumerGroup.h"
#include "customers/SlideController.h"
#include "engine/Fields.h"
#include "frame/GameManager.h"

namespace fp {

void SlideManager::fields(eng::FieldVisitor& v) {
    v.field("waitPos", waitPos);
    v.field("consumerInputCapacity", consumerInputCapacity);
    v.field("slides", slides);
}

void SlideManager::start() {
    // TODO(Purchase, economy): once pay-in zones exist —
    //   1. checkBuying := the level's CheckBuying; for each zone k of lockedSlides: its slide unlock
    //      action's id := k + 1; zone.UpdatePrice(GetPurchase(k), firstLoad = true); hide the zone.
    //   2. if lockedSlides is not empty, gm.slideControllers is empty and lockedSlides[0] is not
    //      finished: show lockedSlides[0].
}

int SlideManager::GetPurchase(int index) {
    if (index >= 0 && index < static_cast<int>(std::size(kPrices))) return kPrices[index];
    return index < 0 ? kPrices[0] : kLaterPrice;
}

void SlideManager::UnlockSlide(Purchase* purchase) {
    auto drop = [this](const Purchase* p) {
        lockedSlides.erase(std::remove_if(lockedSlides.begin(), lockedSlides.end(),
                                          [p](const eng::Ref<Purchase>& z) { return z == p; }),
                           lockedSlides.end());
    };
    drop(purchase);
    if (!lockedSlides.empty()) {
        const eng::Ref<Purchase> next = lockedSlides.front();
        if (GameManager* gm = GameManager::gm) gm->purchaseList.push_back(next);
        // TODO(Purchase, economy): next.readyForAd = true.
        lockedSlides.erase(lockedSlides.begin());
    }
    // TODO(CheckBuying, economy): checkBuying.CheckBuy() shows every unfinished open zone.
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
