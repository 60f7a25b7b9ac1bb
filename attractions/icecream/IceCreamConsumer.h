#pragma once
// IceCreamConsumer: one visitor of the ice cream stand, a walking figure driven by its navigation
// agent, taken from the level's pool (slot 7) by the stand. No group, no wish, no float: it walks
// to the stand, buys for `iceCreamBuyDuration` seconds, pays `moneyAmount` notes onto the stand's
// pile (fewer when the pile fills up first) and walks to the exit, where it goes back to the pool.
//
// States: IDLE → GOINGTOSTAND → BUYINGICECREAM → GOINGOUTSIDE → IDLE.
//
// Its per-frame routine runs through the scheduler as "IceCreamConsumer.Update" (per frame, budget
// one) while the component is enabled, so with n visitors each one's routine runs about every n-th
// frame; it only looks at where the figure stands, so the gaps do not matter. Arrived means within
// the agent's stopping distance + 0.5 units of its destination; farther away "isRunning" is set.
//
// Buying (one run at a time): "buyingIceCream", the agent stops turning the figure, wait
// iceCreamBuyDuration s; then, while the pile has room, up to moneyAmount notes appear 1.5 units
// above the visitor, fly to the pile and pop from half size back over 0.15 s, one every 0.05 s;
// then the agent turns the figure again and the visitor heads for the exit.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class Animator;
class NavAgent;
}  // namespace eng

namespace fp {

class IceCreamStand;

class IceCreamConsumer : public eng::ComponentOf<IceCreamConsumer> {
public:
    enum class state : int { IDLE = 0, GOINGTOSTAND = 1, BUYINGICECREAM = 2, GOINGOUTSIDE = 3 };

    static constexpr float kArriveSlack = 0.5f;   // units beyond the stopping distance that count as arrived
    static constexpr float kFaceFactor = 5.0f;    // turn factor toward the stand while buying
    static constexpr float kMoneyAbove = 1.5f;    // units above the visitor a paid note appears
    static constexpr float kMoneyPopTime = 0.15f; // seconds a paid note grows back from half size
    static constexpr float kMoneyStep = 0.05f;    // seconds between paid notes

    state ConsumerState = state::IDLE;
    std::vector<eng::Ref<eng::Object>> bodys;     // body templates; one is made at wake-up (scene)
    eng::Ref<eng::NavAgent> agent;                // on the same object
    eng::Ref<eng::Animator> anim;                 // in its children (the body)
    eng::Ref<IceCreamStand> standScript;          // the stand it visits
    eng::Vec3 standPos{0};                        // where it buys
    eng::Vec3 exitPos{0};                         // where it leaves
    eng::Vec3 originalMoneyScale{1};              // scale of the last note it paid
    int iceCreamBuyDuration = 1;                  // seconds of buying (scene)
    int moneyAmount = 1;                          // notes paid (scene)
    bool isBuyingNow = false;                     // the buying run is under way

    // "bodys", "iceCreamBuyDuration", "moneyAmount"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    // One body made from `bodys` (chosen uniformly) at local zero; the agent and the animator taken;
    // the agent turns the figure along its path.
    void wake() override;
    void onEnable() override;   // registers "IceCreamConsumer.Update"
    void onDisable() override;  // removes it

    // ---- operations ----
    // Starts a visit: remembers the stand and both points, enables the agent, walks to `stand`.
    void SetupConsumer(eng::Vec3 stand, eng::Vec3 exit, IceCreamStand& script);
    // The scheduler job: arrival by state (see the top of this file).
    void ConsumerUpdate();
    // Units from the figure to its agent's destination (0 without one).
    float DistanceToDestination() const;

private:
    eng::Routine Buying();
};

}  // namespace fp
