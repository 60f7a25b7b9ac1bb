#pragma once
// Consumer: one customer, a walking figure driven by its navigation agent. It belongs to a group,
// carries its wish in the Mission on the same object, takes its float from the top of the slide,
// rides down (partners of a multiple float ride along), queues at the cash register, pays in money
// notes and leaves through the exit.
//
// Sections: fields (declaration order) · lifecycle · the scheduler job · operations · the timed
// sequences (ride, payment).
//
// The per-frame routine runs through the scheduler as "Consumer.Update" (per frame, budget one),
// registered while the component is enabled: with n customers each one's update runs about every
// n-th frame. It faces the slide while waiting, walks the register queue, notices the exit and
// starts the ride. The ride and the payment are timed sequences that run every frame while they
// last.
//
// Ride (the float taken, state LAST): wait for the slide's lock, carry the float up to the top
// (units: world; the walk ends within the stopping distance + 0.1), set it down, board it with the
// partners, ride the waypoints at 10 units per second, splash, celebrate, then queue at the register
// (or, when more than 4 wait there, hand the money to a queued customer and leave). Payment (first
// in the queue, within the stopping distance + 1 of the queue point, the register taking money):
// goldAwardValue ÷ moneyValuePerObject notes of moneyValuePerObject, one per frame, onto the
// register's pile; then the exit. A remainder of that division is not paid. In the queue the one
// ahead is the more important to the crowd (avoidance priority 1 for the head, one more per place
// behind), so those behind make way for it; leaving it, the customer is back at the ride's 10.
#include <functional>
#include <string>
#include <vector>

#include "customers/Mission.h"
#include "customers/MoodController.h"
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

class SlideController;
class ConsumerGroup;
class CashRegister;
class ObjectType;

class Consumer : public eng::ComponentOf<Consumer> {
public:
    static constexpr float kWalkSpeed = 7.0f;          // units/s, the agent's speed when enabled
    static constexpr float kSlideSpeed = 10.0f;        // units/s along the slide's waypoints
    static constexpr float kSideOfTop = 2.0f;          // units left of the slide top where it carries the float
    static constexpr float kPartnerStop = 0.5f;        // units, partners' stopping distance during a ride
    static constexpr int kRidePriority = 10;           // avoidance priority while carrying the float up
    static constexpr int kQueuePriority = 1;           // avoidance priority of the register queue's head; +1 per place behind
    static constexpr int kLongQueue = 4;               // more waiting than this: no queueing, the money goes to one of them
    static constexpr float kMoneyAbove = 1.5f;         // units above the customer a paid note appears
    static constexpr float kMoodGetFloatTime = 2.0f;   // seconds the got-a-float mood shows
    static constexpr float kWaitFaceFactor = 5.0f;     // turn factor while watching the slide
    static constexpr float kRegisterFaceFactor = 50.0f;

    // The task system's counters (CustomerServed(count), VipCustomerServed()); unset, nothing is told.
    static std::function<void(int count)> CustomerServed;
    static std::function<void()> VipCustomerServed;

    // ---- fields, in declaration order ----
    eng::Ref<SlideController> slide;          // the slide of its group (set when the group walks to it)
    eng::Ref<ObjectType> ring;                // the float it took
    eng::Ref<eng::NavAgent> agent;            // on the same object, taken at wake-up
    eng::Ref<eng::Animator> anim;             // among its children, taken at wake-up
    std::vector<eng::Ref<eng::Object>> bodys; // alternative bodies; one is made at wake-up (scene)
    eng::Ref<Mission> mission;                // its demand holder, on the same object
    eng::Ref<ConsumerGroup> myGroup;          // set by the group
    int goldAwardValue = 0;                   // money it will pay (set by the group)
    int moneyValuePerObject = 1;              // value of one note: GameManager::moneyValueperObject, at start
    eng::Ref<eng::Object> empty;              // pivot "child", made at wake-up, for facing directions
    eng::Vec3 originalMoneyScale{1};          // scale of the last money note it made
    eng::Ref<eng::AudioSource> source;        // on the same object
    std::string slideSound;                   // clip played when the ride starts (scene)
    std::string celebrateSound;               // not played (scene)
    float stoppingDistance = 0;               // units, its own stopping distance, given by the group
    float zRotation = 0;                      // degrees of roll added on a fly slide's turns
    eng::Ref<MoodController> moodController;  // among its children
    eng::Ref<eng::Object> player;             // the object tagged "Player", looked up at start in a bonus level
    bool isPaid = false;                      // it has started paying; cleared when enabled
    Mood mood = Mood::Normal;                 // set to Normal when it takes a float
    bool waiting = false;                     // not read by the game

    // "bodys", "slideSound", "celebrateSound", "stoppingDistance", "goldAwardValue"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    // Takes the mood controller, source, mission, agent and animator; makes one body (chosen
    // uniformly from bodys) and the pivot "child"; the agent turns the figure along its path.
    void wake() override;
    // Registers "Consumer.Update", enables the agent at 7 units/s, state EMPTY, not paid.
    void onEnable() override;
    void onDisable() override;  // removes "Consumer.Update"
    // moneyValuePerObject from the game manager; the player in a bonus level.
    void start() override;

    // ---- the scheduler job ----
    // Faces the slide while the group is READY and it waits; otherwise by state: at the exit
    // (within the stopping distance + 5) it is counted and switches itself off; in the register
    // queue it walks the queue and pays; with its float (COMPLETE) it starts the ride. Then the
    // "isRunning" flag: farther than the stopping distance + 0.2 from its destination.
    void ConsumerUpdate();

    // ---- operations ----
    // Turns `who` from this customer's rotation toward `lookTarget` by a spherical blend with
    // factor frame time × `speed` (1 or more turns fully); ignores height unless `withY`.
    // Nothing when the direction is zero.
    void LookTarget(eng::Vec3 lookTarget, eng::Object& who, float speed, bool withY);
    // Units from the customer to its agent's destination (0 without one).
    float DistanceToDestination() const;
    // Its place in the register's queue (0 first), -1 when it is not queued.
    int QueueIndex() const;
    // The register its group pays at.
    CashRegister* Register() const;
    // The ride's timed sequence; started by the update when the state is COMPLETE.
    void StartRide();
    // The payment's timed sequence; at most once per customer.
    void StartPaying();

private:
    eng::Routine Ride();
    eng::Routine Paying();
    eng::Routine PayPlayerDirectly();
    void registerQueueStep();
    void speedUpFromHalf();
    // Sends `c` (this customer or a partner) to the exit with its agent on, state FINISH.
    void sendToExit(Consumer& c);
    void sendToExitAll();  // the partners, then this customer
    eng::Object* exitLocation() const;
    eng::RoutineHandle ride_;
    eng::RoutineHandle paying_;
};

}  // namespace fp
