/*
 * Edits the game manager's open list and the locked chains that feed it. finishZone takes a zone
 * out of the open list, while unlockNextZone moves the head of a chain in and leaves showing it to
 * CheckBuying. Entries are matched by the zone they refer to.
 */
#include "economy/OpenZones.h"

#include <algorithm>

#include "economy/CheckBuying.h"
#include "economy/Purchase.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/GameManager.h"

namespace fp {

// The flag is set even when there is no game manager and so no list to clean.
void finishZone(Purchase* zone) {
    if (!zone) return;
    zone->isFinish = true;
    if (GameManager* gm = GameManager::gm) {
        auto& list = gm->purchaseList;
        list.erase(std::remove_if(list.begin(), list.end(), [zone](const eng::Ref<Purchase>& z) { return z == zone; }),
                   list.end());
    }
}

void listOpenZone(Purchase* zone) {
    GameManager* gm = GameManager::gm;
    if (!gm || !zone) return;
    auto& list = gm->purchaseList;
    if (std::find_if(list.begin(), list.end(), [zone](const eng::Ref<Purchase>& z) { return z == zone; }) == list.end())
        list.push_back(zone);
}

void dropZone(std::vector<eng::Ref<Purchase>>& list, const Purchase* zone) {
    list.erase(std::remove_if(list.begin(), list.end(), [zone](const eng::Ref<Purchase>& z) { return !z || z == zone; }),
               list.end());
}

void unlockNextZone(std::vector<eng::Ref<Purchase>>& locked, Purchase* bought, const eng::Ref<CheckBuying>& checkBuying,
                    eng::World& world) {
    // Empty references go along with the bought zone, so the front is a live one. With locked {A,
    // B, C} and A bought, {B, C} remains, B is listed and {C} is kept.
    dropZone(locked, bought);
    Purchase* next = nullptr;
    if (!locked.empty()) {
        next = locked.front().get();
        listOpenZone(next);
        if (next) next->readyForAd = true;
        locked.erase(locked.begin());
    }
    CheckBuying* checker = checkBuying ? checkBuying.get() : CheckBuying::shared;
    if (!checker) checker = world.findObjectOfType<CheckBuying>();
    if (checker)
        checker->CheckBuy();
    else if (next && !next->isFinish)
        next->object().setActive(true);
}

void revealSold(eng::Engine& engine, eng::Object* result, eng::Object* body, float seconds) {
    if (result) {
        result->setParent(nullptr);
        result->setActive(true);
    }
    if (body) {
        // Read before the scale is zeroed, since the tween needs the full size as its goal.
        const eng::Vec3 size = body->localScale();
        body->setLocalScale(eng::Vec3(0));
        engine.tweens().scale(body, size, seconds).ease(eng::Ease::OutElastic);
    }
}

}  // namespace fp
