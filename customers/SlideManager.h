#pragma once
// SlideManager: a set of slides with one waiting queue of customer groups for all of them, and the
// chain of pay-in zones that reveals its further slides one by one at fixed prices.
//
// Groups line up from `waitPos` (4 units apart, the first 1 unit from it); the head group takes the
// first of `slides` that is empty. Zone k of `lockedSlides` (from 0, its place as the scene gives the
// chain) unlocks slide k + 1 and costs 25, 50, 100, 200, 300, 500, 700, 1100 for k = 0…7 and 1300
// beyond; buying a zone shows the next. Locked zones stay hidden and out of the open-zone list until
// the zone before them is bought.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class SlideController;
class ConsumerGroup;
class Purchase;
class CheckBuying;

class SlideManager : public eng::ComponentOf<SlideManager> {
public:
    static constexpr int kPrices[] = {25, 50, 100, 200, 300, 500, 700, 1100};
    static constexpr int kLaterPrice = 1300;

    // ---- fields ----
    eng::Ref<eng::Object> waitPos;                   // the queue point (scene)
    int consumerInputCapacity = 2;                   // most groups in the queue; also groups the spawner keeps (scene)
    std::vector<eng::Ref<SlideController>> slides;   // the active slides, in order; an unlock appends (scene)
    std::vector<eng::Ref<Purchase>> lockedSlides;    // zones of the slides not yet revealed, in unlocking order
    std::vector<eng::Ref<ConsumerGroup>> consumers;  // the queue, head first; made empty
    eng::Ref<CheckBuying> checkBuying;               // the zone visibility check

    // "waitPos", "consumerInputCapacity", "slides", "lockedSlides", "checkBuying"
    void fields(eng::FieldVisitor& v) override;
    void wake() override;   // the chain as the scene gives it is remembered (if no restore did it first)
    // Prices the zones of the chain that are not bought yet by their place in it, hides those still
    // locked (out of the open-zone list) and shows the first one when the level has no slide yet.
    void start() override;

    // ---- operations ----
    // A slide zone was bought (or its bought state restored): reveals the next zone, which joins
    // the game manager's open zones offered for a rewarded video.
    void UnlockSlide(Purchase* purchase);
    // Every queued group walks to its new spot (the head group has left for a slide).
    void SortConsumers();
    // The price of locked zone `index`: 25, 50, 100, 200, 300, 500, 700, 1100, then 1300.
    static int GetPurchase(int index);
    // Position of `g` in the queue (0 head), -1 when it is not queued.
    int QueueIndexOf(const ConsumerGroup* g) const;
    // Place of `zone` in the chain as the scene gave it (0 first), -1 when it is not in it. Restores
    // at the game manager's wake-up take zones out of lockedSlides before this manager starts; the
    // chain keeps each zone's place, so ids and prices never shift.
    int ChainIndexOf(const Purchase* zone);

private:
    void rememberChain();
    std::vector<eng::Ref<Purchase>> chain_;  // lockedSlides as the scene gave it
    bool chainTaken_ = false;
};

}  // namespace fp
