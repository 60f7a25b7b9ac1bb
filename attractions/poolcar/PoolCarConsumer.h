#pragma once
// PoolCarConsumer: one customer of the pool cars (pool index 19), a small state machine run through
// the scheduler as "PoolCarConsumer.Update" (4 customers a frame, in turn), registered while shown.
//
// Road: called by the manager (GOINGTOSLIDE) → walks to 2 units behind the head of the line, joins
// it → INLINE, walks to its slot and faces the head point → as head GOINGTOENTERZONE, walks to the
// boarding point and asks to board there → SLIDING (the car's ride) → GOINGOUTSIDE, walks to the
// exit and is hidden there, back in the pool. "Arrived" is within the agent's stopping distance +
// 0.5 units of the destination; the animator's "isRunning" is true while farther.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Animator;
class NavAgent;
}  // namespace eng

namespace fp {

class PoolCarMainManager;

class PoolCarConsumer : public eng::ComponentOf<PoolCarConsumer> {
public:
    enum class State : int {
        NOTHING = 0, IDLE = 1, GOINGTOSLIDE = 2, INLINE = 3, WAITSLIDE = 4, GOINGTOENTERZONE = 5, SLIDING = 6,
        GOINGOUTSIDE = 7,
    };
    static constexpr float kNear = 0.5f;         // units beyond the stopping distance that count as arrived
    static constexpr float kLineTurn = 15.0f;    // turn speed facing the head point (factor per second)
    static constexpr int kBudget = 4;            // customers run per frame

    // ---- fields ----
    eng::Ref<eng::NavAgent> agent;               // on the same object; turns the customer along its path
    eng::Ref<eng::Animator> anim;                // the first animator in the children
    State state = State::NOTHING;
    eng::Ref<PoolCarMainManager> poolCarManager; // set when called
    std::vector<eng::Ref<eng::Object>> bodys;    // looks; one is copied at creation (scene)
    eng::Ref<eng::Object> body;                  // the chosen look's copy
    eng::Ref<eng::Object> empty;                 // marker used to compute turns (made when left out)
    eng::Ref<eng::Object> exitLoc;               // where it leaves the park
    bool havingTicket = false;                   // its boarding is under way

    // "bodys", "empty", "state"
    void fields(eng::FieldVisitor& v) override;
    // Creation: one look copied at local zero, the agent (turning the customer), the animator.
    void wake() override;
    void onEnable() override;   // registers "PoolCarConsumer.Update"
    void onDisable() override;  // removes it

    // The scheduled step: "isRunning", then the state's own step.
    void PoolCarUpdate();
    // Turns `who` about the vertical axis toward `lookTarget`, from this customer's rotation by
    // frame time × `speed` of the way (at most all of it).
    void LookTarget(eng::Vec3 lookTarget, eng::Object& who, float speed);
    // Units from the customer to its agent's destination (0 without one).
    float DistanceToDestination() const;

private:
    bool walkTo(eng::Vec3 target);  // sets the destination; true once arrived
};

}  // namespace fp
