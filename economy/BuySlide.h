#pragma once
// BuySlide: the action of a slide zone of a slide manager's chain. Buying it shows the slide
// (`slideObj`, inactive until then), gives it to the slide manager and the level's slide list,
// grows the optional pool basin into `newPoolTransform`'s place and size, and lets the manager
// reveal the next zone of its chain.
//
// Stored (level-scoped): decimal `id` + "SlideisSold" ("2SlideisSold"), 1 once bought. `id` is the
// zone's place in its manager's chain as the scene gives it, from 1 (the scene's own value when
// the zone is in no chain), so a restore never renumbers the later zones.
// Event: "UnlockSlide" + id when bought (none on a restore); eventName "UnlockSlide".
// Timings: the basin grows over 1 s (ease-out-elastic); with a basin the slide shows 0.5 s after
// the basin began to grow, else at once.
#include <string>

#include "economy/IAction.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace fp {

class Purchase;
class SlideController;
class SlideManager;
class GameManager;

class BuySlide : public eng::ComponentOf<BuySlide>, public IAction {
public:
    static constexpr float kPoolGrowth = 1.0f;   // seconds of the basin's growth
    static constexpr float kSlideAfter = 0.5f;   // seconds from the basin's start until the slide shows
    static inline const std::string kEventString = "UnlockSlide";

    int id = 1;                                   // place in the chain, from 1 (scene; see above)
    eng::Ref<eng::Object> slideObj;               // the slide, shown when bought (scene)
    eng::Ref<SlideController> slideController;    // its controller (scene)
    eng::Ref<eng::Object> pool;                   // optional pool basin that grows (scene)
    eng::Ref<eng::Object> newPoolTransform;       // where the basin goes and how large it becomes (scene)
    eng::Ref<Purchase> purchase;                  // the zone on this object, taken by Check()
    eng::Ref<SlideManager> slideManager;          // the manager whose chain holds the zone
    std::string eventString = kEventString;      // copied into eventName at start

    // "id", "slideObj", "slideController", "pool", "newPoolTransform"
    void fields(eng::FieldVisitor& v) override;
    void start() override;  // eventName, then Check()

    // ---- IAction ----
    // When the key says bought: finishes the zone and shows the slide silently, once per zone.
    void Check() override;
    // The purchase: the same steps with the key written first and the event sent last.
    void Result() override;
    const std::string& eventName() const override { return eventName_; }

    // The key of this zone: decimal id + "SlideisSold".
    std::string SoldKey() const;

private:
    eng::Routine Unlock(bool bought);
    void findCollaborators();
    std::string eventName_;
    bool unlocking_ = false;  // the restore or the purchase has begun
};

}  // namespace fp
