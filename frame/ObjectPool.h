#pragma once
// ObjectPool: the level's reusable copies of scene templates, addressed by a fixed pool index.
// Items, customers, money and effects are taken from here instead of being created and destroyed
// one by one; users return a copy by deactivating it. Every copy is made when the pool wakes, so
// play allocates nothing until more copies are needed at once than the scene provides.
//
// Pool indices (the scene's template list follows them): 0 customer, 1 ride effect on a rider,
// 2 short-lived effect (2 s), 3 money pickup, 4 VIP money pile, 5 money note flying into a pay-in
// zone, 6 unlock effect, 7 ice-cream customer, 9 supply box, 10 VIP customer, 12 VIP money pickup,
// 13 drop-slide customer, 14 cannon customer, 15 amusement-pool customer, 16 whirlwind customer,
// 17 ticket, 18 canoe customer, 19 pool-car customer, 20 dolphin-pool customer, 21 whirlwind ring.
// Indices 8 and 11 are unused.
//
// Searches walk a list from its start, so the copies made first are reused first. A copy counts
// as free when its own active flag is off.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace fp {

class ObjectPool : public eng::ComponentOf<ObjectPool> {
public:
    enum Index : int {
        kCustomer = 0, kRideEffect = 1, kShortEffect = 2, kMoney = 3, kVipMoneyPile = 4, kPayInNote = 5,
        kUnlockEffect = 6, kIceCreamCustomer = 7, kBox = 9, kVipCustomer = 10, kVipMoney = 12,
        kDropSlideCustomer = 13, kCannonCustomer = 14, kAmusementPoolCustomer = 15, kWhirlwindCustomer = 16,
        kTicket = 17, kCanoeCustomer = 18, kPoolCarCustomer = 19, kDolphinCustomer = 20, kWhirlwindRing = 21,
    };
    static inline const eng::Vec3 kOutOfSight{100.0f, 100.0f, 100.0f};  // where a copy waits until placed

    static ObjectPool* SharedInstance;  // the scene's pool, set when it wakes

    std::vector<eng::Ref<eng::Object>> objects;            // templates by pool index (scene)
    std::vector<int> amountPool;                           // copies made per template at wake-up (scene)
    std::vector<std::vector<eng::Ref<eng::Object>>> lists; // the copies of each template, in creation order
    bool isNotEnough = true;                               // an exhausted list grows; set at wake-up
    int activeMoneyCount = 0;                              // money pickups shown now (piles count up, hiding down)
    int maxVisibleMoney = 150;                             // most money pickups shown at once (scene)
    std::vector<eng::Ref<eng::Object>> floatRings;         // float templates (scene)
    std::vector<std::vector<eng::Ref<eng::Object>>> allFloatRings;  // one list per float template, made empty
    std::vector<eng::Ref<eng::Object>> moneys;             // flying-money templates (scene)
    std::vector<std::vector<eng::Ref<eng::Object>>> allMoneys;      // copies of the money templates
    std::vector<int> amountPoolForMoney;                   // copies per money template at wake-up (scene)

    // "objects", "amountPool", "maxVisibleMoney", "floatRings", "moneys", "amountPoolForMoney"
    void fields(eng::FieldVisitor& v) override;
    // Makes the copies, each deactivated under the pool.
    int executionOrder() const override { return -50; }  // its static instance is set before the readers wake
    void wake() override;
    void onDestroy() override;

    // Copies one template may ask for at wake-up: a level uses under a hundred of any kind, so far
    // more is a slip that would make the scene's load run out of memory.
    static constexpr int kMostCopies = 5000;
    // Throws eng::SceneError naming `sceneFile` and the pool when an amount lies outside 0..kMostCopies.
    static void CheckAmounts(const std::vector<eng::Object*>& roots, const std::string& sceneFile);

    // The first inactive copy of template `index`, still inactive, moved to kOutOfSight; the caller
    // places and activates it. When every copy is active, a new copy is made under the pool,
    // activated, appended and returned. nullptr (with a warning) for an index without a template.
    eng::Object* GetPooledObject(int index);
    // The oldest shown copy of template `index`: deactivated, moved to the end of its list and
    // returned. nullptr, changing nothing, when no copy is shown.
    eng::Object* GetPooledActiveObject(int index);
    // The first inactive copy (a new one when there is none), shown for `delay` seconds of game
    // time and then hidden again.
    eng::Object* GetPooledEffect(int index, float delay);
    // The first inactive flying-money copy of money template `index`, still inactive; when all are
    // shown, a new copy of the template appended. The game uses index 0 only.
    eng::Object* GetMoney(int index);
    // Calls `then` once, on a later frame, when none of `notes` lies on the ground any more: each
    // is hidden, gone, or has left the pool for a carried stack. The watch is the pool's own and
    // ends with it.
    void WhenCollected(std::vector<eng::Ref<eng::Object>> notes, std::function<void()> then);

private:
    eng::Object* makeCopy(const eng::Ref<eng::Object>& templ);
    eng::Object* firstInactive(std::vector<eng::Ref<eng::Object>>& list);
    bool hasTemplate(int index, const char* operation);
    eng::Routine OpenCloseObject(eng::Ref<eng::Object> o, float delay);
    eng::Routine WatchCollected(std::vector<eng::Ref<eng::Object>> notes, std::function<void()> then);
};

}  // namespace fp
