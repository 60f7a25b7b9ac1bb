#pragma once
// DropSlideConsumer: one customer of a drop slide. It walks up to the slide, queues in its line,
// climbs into the capsule when it is the head of the line and the capsule is free, and is then
// moved by its DropSlideController (boarding, the drop, the ride down the waypoints); afterwards it
// walks to the level exit and switches itself off, which returns it to the object pool.
//
// Sections: tuning · fields · lifecycle · the scheduler job · operations.
//
// States (the `state` enumeration, field ConsumerState):
//   spawn → GOINGTOSLIDE → INLINE → (head of the line) WAITSLIDE → (capsule free, at waitPos) SLIDE
//   → (the ride is over) GOINGOUTSIDE → switched off at the exit.
// The per-frame routine runs through the scheduler as "DropSlideConsumer.Update" (per frame, budget
// one), registered while the component is enabled: with n riders each one's update runs about every
// n-th frame, so every step below tolerates long gaps. Distances are world units, measured from the
// customer to its agent's current destination (0 without one):
//   GOINGTOSLIDE  farther than stop + 0.5: head for the slide's waitPos; within: INLINE
//   INLINE        farther than stop + 0.5 from its line slot: head for it; there the head of the
//                 line becomes WAITSLIDE, the others turn toward the capsule
//   WAITSLIDE     farther than stop + 0.1 from waitPos: head for it; there, with the capsule free,
//                 it boards (DropSlideController::GetCustomer) and becomes SLIDE
//   GOINGOUTSIDE  farther than stop + 2 from exitLoc: head for it; within: switched off
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Animator;
class AudioSource;
class MeshRenderer;
class NavAgent;
}  // namespace eng

namespace fp {

class DropSlideController;
class MoodController;

class DropSlideConsumer : public eng::ComponentOf<DropSlideConsumer> {
public:
    enum class state : int { NOTHING = 0, IDLE = 1, GOINGTOSLIDE = 2, INLINE = 3, WAITSLIDE = 4, SLIDE = 5, GOINGOUTSIDE = 6 };

    static constexpr float kNear = 0.5f;        // units beyond the stopping distance that count as arrived (walks, slot)
    static constexpr float kNearWait = 0.1f;    // the same at waitPos
    static constexpr float kNearExit = 2.0f;    // the same at the exit
    static constexpr float kFaceFactor = 50.0f; // turn factor (× frame time) of those waiting in line
    static inline const char* const kJob = "DropSlideConsumer.Update";

    // ---- fields ----
    eng::Ref<eng::NavAgent> agent;              // on the same object, taken at wake-up
    eng::Ref<eng::Animator> anim;               // the body's animator (first in the children)
    state ConsumerState = state::NOTHING;
    eng::Ref<DropSlideController> dropSlide;    // the slide that spawned it
    std::vector<eng::Ref<eng::Object>> bodys;   // body models; one is made at wake-up (template)
    eng::Ref<eng::Object> empty;                // orientation marker among the children (template)
    eng::Vec3 exitLoc{0};                       // where it walks after the ride
    std::vector<eng::Ref<eng::MeshRenderer>> mats;  // every renderer of the chosen body
    std::vector<eng::Color> originalColors;     // their main colours at wake-up
    eng::Ref<eng::AudioSource> source;          // on the same object
    std::string slideSound;                     // clip played as the ride down starts (template)
    eng::Ref<MoodController> moodController;    // among the children

    // "ConsumerState", "bodys", "empty", "slideSound"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    // Takes the mood controller, source, animator and agent (turning along its path); makes one body
    // chosen uniformly from bodys at local zero and records its renderers' colours.
    void wake() override;
    void onEnable() override;   // registers "DropSlideConsumer.Update"
    void onDisable() override;  // removes it

    // ---- the scheduler job ----
    // "isRunning" while the agent is on and farther than stop + 0.5 from its destination, then the
    // step of the current state (see above).
    void DropSlideConsumerUpdate();

    // ---- operations ----
    // Every body colour blended toward pure red by t (clamped to 0…1): r + (1 − r)·t, g·(1 − t),
    // b·(1 − t), alpha 1.
    void UpdateMaterial(float t);
    // Plays slideSound once on the customer's source.
    void SlideSoundPlay();
    // Units from the customer to its agent's destination (0 without one).
    float DistanceToDestination() const;
    // Its index in its slide's line (0 the head), -1 when it is not in it.
    int LineIndex() const;

private:
    void walkTo(eng::Vec3 target);
    // Units from the customer to `p` on the ground plane (agents stand on the ground, spots may not).
    float flatDistanceTo(eng::Vec3 p) const;
    void faceCapsule();
};

}  // namespace fp
