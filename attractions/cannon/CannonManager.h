#pragma once
// CannonManager: the chain of pay-in zones that unlocks the cannon slides one by one. Only the
// first zone of the chain that is not bought is open; buying a zone (its BuyCannonSlide calls
// UnlockCannon, also when it restores a bought zone at the level's start) opens the next.
//
// At its start every zone still in lockedCannons is hidden and taken off the open-zone list; the
// first one is put back only when no zone of the chain was unlocked yet. After a restart the restore
// of a bought zone has already opened the next one and taken it out of lockedCannons, so putting the
// new first zone back as well would open two zones of the chain at once.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class CheckBuying;
class Purchase;

class CannonManager : public eng::ComponentOf<CannonManager> {
public:
    std::vector<eng::Ref<Purchase>> lockedCannons;  // the chain in unlocking order, zones not open yet (scene)
    eng::Ref<CheckBuying> checkBuying;              // the level's zone checker (scene; looked up when left out)

    // "lockedCannons", "checkBuying"
    void fields(eng::FieldVisitor& v) override;
    void wake() override;   // remembers the chain as the scene gives it (unless a restore did first)
    void start() override;  // hides the locked zones; opens the first unless one was unlocked

    // `purchase` was bought or restored: it leaves the chain; the next zone opens (offered for a
    // rewarded video) and leaves the chain; the checker shows the open zones.
    void UnlockCannon(Purchase* purchase);
    // Whether a zone of the chain was unlocked (bought now or restored) in this scene load.
    bool AnyUnlocked() const;

private:
    void rememberChain();
    std::vector<eng::Ref<Purchase>> chain_;  // lockedCannons as the scene gave it
    bool chainTaken_ = false;
    bool unlocked_ = false;                  // UnlockCannon ran
};

}  // namespace fp
