#pragma once
// CanoeCustomer: one customer of the canoe river (pool index 18), a small state machine run through
// the scheduler as "CanoeCustomer.Update" (4 customers a frame, in turn), registered while shown.
//
// Road: called by the river (GOINGTOSLIDE) → walks to the line's entry and joins the line → INLINE,
// walks to its slot and faces waitPos (the front two go on) → GOINGTOENTERZONE, walks to its
// boarding place → WAITSLIDE there, turned to yaw 90° over 0.5 s → boarded by a passing canoe
// (SLIDING) → landed, GOINGOUTSIDE → hidden at the exit, back in the pool. "Arrived" is within the
// agent's stopping distance + 0.5 units; "isRunning" is true while farther.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class Animator;
class AudioSource;
class NavAgent;
}  // namespace eng

namespace fp {

class MoodController;
class RiverSlideManager;

class CanoeCustomer : public eng::ComponentOf<CanoeCustomer> {
public:
    enum class State : int {
        NOTHING = 0, IDLE = 1, GOINGTOSLIDE = 2, INLINE = 3, WAITSLIDE = 4, GOINGTOENTERZONE = 5, SLIDING = 6,
        GOINGOUTSIDE = 7,
    };
    static constexpr float kNear = 0.5f;         // units beyond the stopping distance that count as arrived
    static constexpr float kLineTurn = 15.0f;    // slerp factor per second facing waitPos
    static constexpr float kLandTurn = 200.0f;   // slerp factor per second of the marker at the landing
    static constexpr float kWaitYaw = 90.0f;     // degrees, at the boarding place
    static constexpr float kWaitTurnTime = 0.5f; // seconds
    static constexpr int kBudget = 4;            // customers run per frame

    // ---- fields ----
    eng::Ref<eng::NavAgent> agent;               // on the same object, turning it along its path
    eng::Ref<eng::Animator> anim;                // the first animator in the children
    State state = State::NOTHING;
    eng::Ref<RiverSlideManager> riverSlideManager;  // set when called
    std::vector<eng::Ref<eng::Object>> bodys;    // looks; one is copied at creation (scene)
    eng::Ref<eng::Object> body;                  // the chosen look's copy
    eng::Ref<eng::AudioSource> source;           // on the same object
    std::string slideSound;                      // clip name (scene)
    eng::Ref<eng::Object> empty;                 // orientation marker (made when left out)
    eng::Ref<eng::Object> exitLoc;               // where it leaves the park
    eng::Ref<MoodController> moodController;     // in the children

    // "bodys", "slideSound", "empty", "state"
    void fields(eng::FieldVisitor& v) override;
    // Creation: mood controller, source, agent (turning the customer), animator, one look copied.
    void wake() override;
    void onEnable() override;   // registers "CanoeCustomer.Update"
    void onDisable() override;  // removes it

    // The scheduled step: "isRunning", then the state's own step.
    void CanoeUpdate();
    // Turns `who` on the ground plane toward `target` from its own rotation by factor × frame time.
    void TurnToward(eng::Vec3 target, eng::Object& who, float factor);
    float DistanceToDestination() const;
    // Off the seat onto `landing` (the river's landing), then off to the exit 0.2 s later.
    void Land(eng::Vec3 landing);

private:
    bool walkTo(eng::Vec3 target);
    eng::Routine Landing(eng::Vec3 landing);
};

}  // namespace fp
