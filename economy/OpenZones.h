#pragma once
// OpenZones: the steps every pay-in zone owner takes on the game manager's list of open zones
// (GameManager::purchaseList, which CheckBuying shows and hides), kept in one place so that a zone
// is finished, listed and unlocked the same way wherever it is bought.
//
// A locked chain (the slide zones of SlideManager, the pump zones of PumpManager) is a list of
// zones in unlocking order that are not shown yet; buying one reveals the next.
#include <vector>

#include "engine/Ref.h"

namespace eng {
class Engine;
class Object;
class World;
}

namespace fp {

class CheckBuying;
class Purchase;

// The zone is done (isFinish) and off the open list; nothing without a zone.
void finishZone(Purchase* zone);

// What a zone sold comes out: `result` (if any) leaves the zone, which hides next, and shows;
// `body` (if any) grows from nothing back to its own size with an elastic pop over `seconds`.
void revealSold(eng::Engine& engine, eng::Object* result, eng::Object* body, float seconds);

// The zone is on the open list, once; nothing without a zone or a game manager.
void listOpenZone(Purchase* zone);

// Takes `zone` and every zone that no longer exists off `list`.
void dropZone(std::vector<eng::Ref<Purchase>>& list, const Purchase* zone);

// One step of a locked chain once `bought` is paid for: it leaves `locked`; the next zone (now the
// first) joins the open list, may offer its advert (readyForAd) and leaves `locked`; then the
// checker (`checkBuying`, else the level's) shows the open zones. Without a checker, which is not
// awake yet when a restore runs at the game manager's wake-up, the next zone is shown directly
// unless it is finished.
void unlockNextZone(std::vector<eng::Ref<Purchase>>& locked, Purchase* bought, const eng::Ref<CheckBuying>& checkBuying,
                    eng::World& world);

}  // namespace fp
