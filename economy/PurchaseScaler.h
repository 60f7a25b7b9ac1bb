#pragma once
// PurchaseScaler: the pad of a pay-in zone (a child of the zone, with a trigger of its own) grows
// while the player stands on it.
//
// When the player (tag "Player") steps on: the zone's bubble pops up (Purchase::OpenPopUp), the pad
// grows to bigScale over 0.2 s and the zone's box trigger grows to 1.3 times its start size, so a
// player standing at the edge stays inside. When the player steps off: the zone is left
// (Purchase::ExitBuyArea), the pad shrinks back over 0.2 s and the trigger takes its start size.
// bigScale is 1.3 times the normal scale in x; in y too, except on a cannon zone; in z only on a
// drop-slide or cannon zone.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class BoxCollider;
}

namespace fp {

class Purchase;
class PlayerManager;

class PurchaseScaler : public eng::ComponentOf<PurchaseScaler> {
public:
    static constexpr float kGrowth = 1.3f;       // grown size, times the normal
    static constexpr float kGrowSeconds = 0.2f;  // seconds of the pad's growth and shrink

    bool isDropSlideBuyArea = false;             // grows in z too (scene; also taken from the zone)
    bool isCannonBuyArea = false;                // grows in x and z, not in y (scene; also from the zone)

    eng::Vec3 originalScale{1};                  // the pad's normal scale, taken at start
    eng::Vec3 bigScale{1};                       // the grown scale
    eng::Ref<Purchase> parrentPurchase;          // the zone above the pad
    eng::Ref<eng::BoxCollider> boxCollider;      // the zone's box trigger
    eng::Vec3 collStartSize{1};                  // its size at start
    eng::Ref<PlayerManager> playerManager;       // the player

    // "isDropSlideBuyArea", "isCannonBuyArea"
    void fields(eng::FieldVisitor& v) override;
    void start() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
};

}  // namespace fp
