#pragma once
// DropSlideManager: the chain of pay-in zones that unlock the drop slide (and what follows it), in
// unlocking order. At level start every zone of the chain is hidden and off the open-zone list; the
// first one comes back unless the level's restore has already unlocked a zone of the chain. Buying
// a zone (or restoring it) opens the next one: it joins the open-zone list, may be offered for a
// rewarded video, and the zone checker shows the open zones.
//
// A restore runs at the game manager's wake-up, before this manager starts: a level reloaded with
// zone k bought has already opened zone k + 1, and putting the chain's first remaining zone back too
// would open two zones at once. So the start leaves the chain alone once any of its zones unlocked.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class CheckBuying;
class Purchase;

class DropSlideManager : public eng::ComponentOf<DropSlideManager> {
public:
    std::vector<eng::Ref<Purchase>> lockedPump;  // zones of the chain not yet opened, in unlocking order (scene)
    eng::Ref<CheckBuying> checkBuying;           // the level's zone checker, found when missing

    // "lockedPump", "checkBuying"
    void fields(eng::FieldVisitor& v) override;
    void wake() override;   // remembers the chain as the scene gives it
    // Hides the chain's zones and takes them off the open list; puts the first one back (listed and
    // shown) only when it is not finished and no zone of the chain was unlocked yet.
    void start() override;

    // A zone of the chain was bought or restored: it leaves the chain; the next one opens.
    void UnlockDropSlide(Purchase* purchase);
    // `zone` is one of the chain's zones as the scene gave it.
    bool HoldsZone(const Purchase* zone);
    // A zone of the chain was unlocked in this scene load.
    bool anyUnlocked() const { return unlocked_; }

private:
    void rememberChain();
    std::vector<eng::Ref<Purchase>> chain_;
    bool chainTaken_ = false;
    bool unlocked_ = false;
};

}  // namespace fp
