#pragma once
// WhirlwindManager: the whirlwind ride of the amusement area, its queue and its settings. Ride
// customers (WhirlwindConsumer, fed by the WhirlwindConsumerManager) line up behind waitPos; the head
// takes a free slide, pays 5 tickets from the ride's stand (ticketControl) and the ride puts `reward`
// money pickups on its pile (moneyZone); then it walks to the top of its slide and rides down.
//
// The manager is off in the scene until the park opens (the park zone enables it). Enabling it opens
// the departure gate (canSlide). Each departure from the queue closes the gate for 2 s, so however
// many slides are free, at most one customer leaves the queue per 2 s of game time.
//
// Queue: the customer at index k of `consumers` stands at waitPos − world forward × k (the queue
// runs along world −z, 1 unit apart, the head at waitPos).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace fp {

class AmusementParkMoneyZone;
class TicketControlPoint;
class WhirlwindConsumer;
class WhirlwindController;

class WhirlwindManager : public eng::ComponentOf<WhirlwindManager> {
public:
    static constexpr int kTicketsPerRide = 5;
    static constexpr float kDepartureGap = 2.0f;   // seconds the gate stays shut after a departure

    // ---- tuning and parts (scene) ----
    eng::Ref<eng::Object> waitPos;                 // the head of the queue
    int consumerInputCapacity = 5;                 // the queue's size and the customers kept
    std::vector<eng::Ref<WhirlwindController>> slides;
    eng::Ref<TicketControlPoint> ticketControl;    // the ride's ticket stand
    eng::Ref<AmusementParkMoneyZone> moneyZone;    // the ride's money pile
    int reward = 10;                               // money pickups per ride

    // ---- state ----
    std::vector<eng::Ref<WhirlwindConsumer>> consumers;  // the queue, head first
    bool canSlide = true;                          // the departure gate

    // "waitPos", "consumerInputCapacity", "slides", "ticketControl", "moneyZone", "reward"
    void fields(eng::FieldVisitor& v) override;
    void onEnable() override;  // the gate opens

    // ---- operations ----
    // World position of queue slot `k` (0 the head).
    eng::Vec3 Slot(int k) const;
    // Index of `c` in the queue, -1 when it is not in it.
    int IndexOf(const WhirlwindConsumer& c) const;
    // The first slide that is empty and has no rider, or nullptr.
    WhirlwindController* FreeSlide() const;
    // `c` leaves the queue for its slide: the gate shuts for 2 s, the others walk up to their slots.
    void Depart(WhirlwindConsumer& c);

private:
    eng::Routine ShutGate();
    eng::RoutineHandle gate_;
};

}  // namespace fp
