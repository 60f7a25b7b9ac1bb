#pragma once
// CannonConsumer: one cannon-slide customer (pool entry 14), a small state machine run every frame
// through the scheduler as "CannonConsumer.Update" (no budget: every rider every frame), registered
// while the component is enabled.
//
// Road: spawned by its CannonController (GOINGTOSLIDE) → walks to the line's reference point →
// INLINE, walks to its slot (index k of the line: waitPos + waitPos.right × (k + 2), world units) →
// as head of the line at its slot WAITSLIDE → climbs in when the cannon is empty and not ready →
// INSIDECANNON → the player fires (SLIDE, the controller flies it) → GOINGOUTSIDE → deactivated at
// the exit, back in the pool. "Near" a destination is within the agent's stopping distance + 0.5.
//
// Climb (JumpCannon), 1.3 s: the cannon is marked taken at once; 0.3 s; the body tilts to 75° about
// x in 0.5 s; 0.5 s; the agent stops and the rider moves to topPos in 0.5 s; 0.5 s; the mood icons
// sit under scaryPos showing CannonMove (1000 s), INSIDECANNON, the cannon's Ready(), trigger "isFly".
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

class CannonController;
class MoodController;

class CannonConsumer : public eng::ComponentOf<CannonConsumer> {
public:
    enum class State : int {
        NOTHING = 0, IDLE = 1, GOINGTOSLIDE = 2, INLINE = 3, WAITSLIDE = 4, INSIDECANNON = 5, SLIDE = 6,
        GOINGOUTSIDE = 7,
    };

    static constexpr float kNear = 0.5f;         // units beyond the stopping distance that count as arrived
    static constexpr float kTurnFactor = 15.0f;  // slerp factor per second of the turns in line
    static constexpr float kTiltDegrees = 75.0f; // the body's tilt about x while climbing in
    static constexpr float kClimbPause = 0.3f;   // seconds before the tilt
    static constexpr float kClimbStep = 0.5f;    // seconds of the tilt and of the move into the cannon
    static constexpr float kScaredFor = 1000.0f; // seconds the CannonMove mood shows (until the shot)

    // ---- fields ----
    eng::Ref<eng::NavAgent> agent;              // on the same object; turns the figure along its path
    eng::Ref<eng::Animator> anim;               // the first animator in the children
    State state = State::NOTHING;
    eng::Ref<CannonController> cannonController;  // set when spawned
    std::vector<eng::Ref<eng::Object>> bodys;   // body models; one is copied at creation (scene)
    eng::Ref<eng::Object> body;                 // the chosen body's copy
    eng::Ref<eng::Object> empty;                // orientation marker (scene; made when left out)
    eng::Ref<eng::Object> exitLoc;              // where it leaves the park (set after the landing)
    eng::Ref<MoodController> moodController;    // mood icons, in the children
    eng::Vec3 moodLocalPos{0};                  // their local position at creation
    eng::Ref<eng::Object> scaryPos;             // where the icons sit while in the cannon (scene)
    eng::Ref<eng::AudioSource> source;          // on the same object
    std::string slideSound;                     // clip of the shot (scene; not played by the rider)

    // "bodys", "empty", "scaryPos", "slideSound", "state"
    void fields(eng::FieldVisitor& v) override;
    // Creation: mood controller, source, one body copied at local zero, agent, animator, the
    // icons' local position.
    void wake() override;
    void onEnable() override;   // registers "CannonConsumer.Update"
    void onDisable() override;  // removes it

    // The per-frame step: "isRunning" while its agent walks, then the state's own step.
    void CannonUpdate();
    // Units from the figure to its agent's destination (0 without one).
    float DistanceToDestination() const;
    // Turns the figure on the ground plane toward `target` by 15 × frame time of the way.
    void TurnToward(eng::Vec3 target);
    // Starts the climb into the cannon (nothing without a cannon).
    void StartClimb();

private:
    bool walkTo(eng::Vec3 target);  // sets the destination; true once near it
    eng::Routine JumpCannon();
};

}  // namespace fp
