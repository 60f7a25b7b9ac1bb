#pragma once
// DolphinPoolController: the dolphin pool, a ticket ride of the amusement area. Dolphins swim a fixed
// loop (an animation clip on each DolphinController); customers line up, the head waits at the
// boarding spot (enterPos), and each time a dolphin passes it with more than 4 tickets on the ride's
// stand the head jumps on: 5 tickets fly to it and the pile gets `reward` pickups. When the dolphin
// passes its loop's exit point the rider jumps off to poolExitPos and walks out of the area.
//
// The controller is off in the scene until the park opens (the park zone enables it); its start then
// brings 10 customers, one every 0.5…1 s (uniform), to the line; every boarding brings one more, so
// their number stays the same.
//
// Line: the customer at index k of customersInLine stands at waitPos − waitPos.right × k (the head
// at waitPos, 1 unit apart); arrivals first walk to waitPos + waitPos.forward × 2. The head stays
// listed until it boards.
//
// Boarding (AddCostumerToDolphin), only with a non-empty line, more than 4 tickets and the head at
// the spot (WAITSLIDE): its tweens stop, its agent stops, SLIDING, "OnlyJump"; 5 tickets fly to it;
// it sits on the dolphin's seat (local rotation to zero over 0.25 s, local position over 0.5 s, then
// "isFly"); the pile adds `reward` starting at the rider; the rider leaves the line; one more customer.
// Leaving (RemoveConsumerFromDolphin), seconds: the dolphin's rider is cleared; the rider is let go,
// moves to poolExitPos over 0.5 s ("OnlyJump", turning toward it over 0.2 s); 0.5 later its agent
// walks again, GOINGOUTSIDE.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace fp {

class AmusementParkMoneyZone;
class DolphinController;
class DolphinPoolConsumer;
class TicketControlPoint;

class DolphinPoolController : public eng::ComponentOf<DolphinPoolController> {
public:
    static constexpr int kTicketsPerRide = 5;
    static constexpr int kFirstCustomers = 10;
    static constexpr float kSpawnGapMin = 0.5f;   // seconds between the first customers
    static constexpr float kSpawnGapMax = 1.0f;
    static constexpr float kSpawnSpread = 3.0f;   // units, ± x and ± z around the entrance
    static constexpr float kArrive = 2.0f;        // units ahead of waitPos where arrivals first walk
    static constexpr float kSeatTurn = 0.25f;     // seconds
    static constexpr float kSeatMove = 0.5f;
    static constexpr float kJumpOff = 0.5f;
    static constexpr float kJumpOffTurn = 0.2f;

    // ---- scene ----
    std::vector<eng::Ref<DolphinController>> dolphins;
    eng::Ref<TicketControlPoint> ticketControlPoint;
    eng::Ref<AmusementParkMoneyZone> moneyZone;
    int reward = 10;                              // money pickups per boarding
    eng::Ref<eng::Object> waitPos;
    eng::Ref<eng::Object> enterPos;               // the boarding spot
    eng::Ref<eng::Object> poolExitPos;            // where riders jump off

    // ---- state ----
    std::vector<eng::Ref<DolphinPoolConsumer>> customersInLine;  // head first
    eng::Ref<eng::Object> spawnPos;               // tagged "SecondSpawnPos"
    eng::Ref<eng::Object> exitPos;                // tagged "SecondExitPos"

    // "dolphins", "ticketControlPoint", "moneyZone", "reward", "waitPos", "enterPos", "poolExitPos"
    void fields(eng::FieldVisitor& v) override;
    void start() override;

    // A dolphin passes the boarding spot / the exit point (its swim loop calls these).
    void AddCostumerToDolphin(DolphinController& dolphin);
    void RemoveConsumerFromDolphin(DolphinController& dolphin);

    // Brings one customer (pool index 20) near the entrance, on its way to the line.
    void SpawnConsumer();
    // World position of line slot `k`, and where arrivals first walk.
    eng::Vec3 Slot(int k) const;
    eng::Vec3 ArrivalPoint() const;
    int IndexOf(const DolphinPoolConsumer& c) const;

private:
    eng::Routine SpawnFirst();
    eng::Routine JumpOff(eng::Ref<DolphinPoolConsumer> rider);
};

}  // namespace fp
