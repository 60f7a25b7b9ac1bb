#pragma once
// WhirlwindConsumer: one whirlwind customer (pool index 16), run every frame.
//
// States: NOTHING (spawned, idle at the entrance) → MOVE (given to the queue) → WAIT (walking to its
// slot) → INLINE → READY (head of the queue, a slide found) → WAIT (walking to the top) → SLIDING →
// GOINGOUTSIDE → switched off at the exit (back to the pool).
//   INLINE (head only)  turns toward waitPos (factor 5 × frame time); takes the first free slide:
//                       READY
//   READY               without a paid ticket: when the stand holds 5, they fly to the customer, the
//                       pile gets the ride's reward (starting at the customer) and the ticket counts
//                       as paid; with one: the walk to the top, once the departure gate is open
//   GOINGOUTSIDE        heads for the exit; within stop + 0.5 it is switched off
// While its agent is on, "isRunning" is set exactly when it is farther than stop + 0.5 from its
// destination.
//
// Walks (to the slot, restarted for the whole queue whenever the head leaves; to the top) end within
// stop + 0.1 of their target. A stuck guard runs on the way: the best distance so far starts at 100;
// getting closer than it sets the give-up timer to 0.5 s, otherwise the timer runs down and each time
// it reaches 0 the avoidance priority value drops by 1 (the customer pushes harder) and it restarts.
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
class WhirlwindController;
class WhirlwindManager;

class WhirlwindConsumer : public eng::ComponentOf<WhirlwindConsumer> {
public:
    enum class State : int { NOTHING = 0, MOVE = 1, WAIT = 2, READY = 3, INLINE = 4, SLIDING = 5, GOINGOUTSIDE = 6 };

    static constexpr float kNear = 0.5f;          // units beyond the stopping distance: "isRunning", the exit
    static constexpr float kNearWalk = 0.1f;      // the same at the end of a walk
    static constexpr float kGiveUp = 0.5f;        // seconds of the stuck guard
    static constexpr float kFaceInLine = 5.0f;    // turn factor × frame time of the head
    static constexpr float kFaceArrived = 100.0f; // turn factor at the slot
    static constexpr float kFaceSlide = 5.0f;     // turn factor at the top
    static constexpr float kBeforeRide = 0.2f;    // seconds at the top before the ride
    static constexpr int kTopPriority = 10;       // avoidance priority on the way up

    // ---- fields ----
    eng::Ref<eng::NavAgent> agent;
    eng::Ref<eng::Animator> anim;
    State consumerState = State::NOTHING;
    std::vector<eng::Ref<eng::Object>> bodys;     // body models (template); one is made at creation
    eng::Ref<eng::Object> body;                   // the chosen body's copy
    eng::Ref<eng::AudioSource> source;
    std::string slideSound;                       // played once as the ride down starts
    eng::Ref<eng::Object> empty;                  // orientation marker (template; made when left out)
    eng::Ref<eng::Object> exitLoc;
    eng::Ref<MoodController> moodController;
    bool hasTicket = false;                       // its 5 tickets are paid
    eng::Ref<WhirlwindManager> whirlwindManager;
    eng::Ref<WhirlwindController> slide;
    float m_GiveUpTimer = kGiveUp;

    // "consumerState", "bodys", "empty", "slideSound"
    void fields(eng::FieldVisitor& v) override;
    // Creation: mood controller, source, agent (turning along its path), animator, one body at local zero.
    void wake() override;
    void update() override;

    // The walk to the queue slot (also restarted whenever the head leaves).
    void WalkToQueue();
    // Plays slideSound once.
    void SlideSoundPlay();
    // Units from the customer to its agent's destination on the ground plane (0 without one).
    float DistanceToDestination() const;

private:
    eng::Routine QueueWalk();
    eng::Routine TopWalk();
    void TryPay();
    void StartTopWalk();
    // One step of the stuck guard toward `target`.
    void Guard(eng::Vec3 target);
    float FlatDistance(eng::Vec3 p) const;
    void Face(eng::Vec3 p, float t);

    eng::RoutineHandle walk_;
    float best_ = 100;
};

}  // namespace fp
