#pragma once
// WhirlwindController: one slide of the whirlwind (a ride may have several, all boarded from the
// same queue). A customer who paid walks to the foot of the top (topPos − topPos.right × 2), becomes
// the rider and rides: it jumps onto a ring at the top and slides down the path points, celebrates
// and walks off to the amusement area's exit.
//
// A slide is empty → taken (a customer left the queue for it) → boarding (0.2 s) → empty again once
// the rider has jumped, so the next customer may come up while the previous one still slides.
//
// The ride (Ride, a routine owned by the rider, so it ends with the rider), seconds each step waits:
//   1  until no other rider boards; then the ticket is used up, the slide boards, the rider's agent
//      heads for topPos (avoidance 10); a ring (pool index 21) moves to topPos over 0.2 s and turns
//      to (0, the slide's local yaw, 0) over 0.15 s                                         0.2
//   2  the slide is free again; the agent stops; "isJump"; the rider turns toward slidePos[1] and
//      hops to the ring + 0.5 up over 1 s                                                    1.3
//   3  a ride effect (pool index 1) rides on the ring, the ring on the rider; SLIDING; slide sound
//   4  legs to slidePos[0] … slidePos[n − 2], each raised 0.5, at 10 units/s; the rider turns
//      toward each leg's end over the leg; the last leg eases out and starts a splash (pool index
//      2, 2 s)                                                                     Σ legs + 0.1
//   5  the effect goes back to the pool, "isIdle", the ring hides, the rider moves to the last
//      point over 1 s                                                                        1
//   6  "isVictory"                                                                           1
//   7  the agent's speed tweens from half back to full over 0.2 s; "isIdle"; the agent walks;
//      GOINGOUTSIDE.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace fp {

class TicketControlPoint;
class WhirlwindConsumer;

class WhirlwindController : public eng::ComponentOf<WhirlwindController> {
public:
    static constexpr float kRingMoveTime = 0.2f;   // seconds the ring takes to the top
    static constexpr float kRingTurnTime = 0.15f;
    static constexpr float kBoardWait = 0.2f;
    static constexpr float kHopTime = 1.0f;        // seconds of the hop onto the ring
    static constexpr float kHopWait = 1.3f;
    static constexpr float kAboveRing = 0.5f;      // units the rider sits above the ring and the path
    static constexpr float kSlideSpeed = 10.0f;    // units per second down the path
    static constexpr float kAfterLegs = 0.1f;
    static constexpr float kSplashShown = 2.0f;
    static constexpr float kStepOff = 1.0f;        // seconds to the last point, and of the cheer
    static constexpr float kSpeedBack = 0.2f;      // seconds the agent takes back to full speed
    static constexpr float kApproach = 2.0f;       // units left of topPos where riders wait to board

    // ---- scene parts ----
    eng::Ref<eng::Object> topPos;                  // the boarding point at the top
    std::vector<eng::Ref<eng::Object>> slidePos;   // the path, in riding order

    // ---- state ----
    bool isEmpty = true;                           // no customer is on its way up
    bool isProducing = false;                      // a rider is boarding
    eng::Ref<WhirlwindConsumer> consumer;          // the rider assigned
    eng::Ref<TicketControlPoint> ticketControl;    // found among its children at start (may be none)

    // "topPos", "slidePos"
    void fields(eng::FieldVisitor& v) override;
    void start() override;

    // Where a rider waits at the foot of the top.
    eng::Vec3 ApproachPoint() const;
    // The ride of `rider`, started on the rider (see the file comment).
    eng::Routine Ride(eng::Ref<WhirlwindConsumer> rider);

private:
    eng::Vec3 point(int i) const;
};

}  // namespace fp
