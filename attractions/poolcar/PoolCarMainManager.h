#pragma once
// PoolCarMainManager: the bumper-boat pool of the amusement park. It runs the waiting line and the
// boarding; each car (PoolCarController) runs its own ride.
//
// Sections: timings · scene parts · state · lifecycle · operations.
//
// Customers (pool index 19, PoolCarConsumer) come in at the object tagged "SecondSpawnPos" and leave
// at the one tagged "SecondExitPos". At start 10 of them are called, a random 0.5 to 1 s apart; every
// boarding calls one more, so 10 are always walking to the line or waiting in it.
//
// Line: slot k (0 the head) at waitPos − waitPos.right × k (world units). The head walks on to
// poolEnterPos and asks to board (GetOnBoat) until its boarding starts.
//
// Boarding: the first empty car in `cars` is taken, and only while the ride's ticket stand holds more
// than 4 tickets (so with 4 the head waits at the boarding point and the fifth lets it on). Then, in
// seconds of game time:
//   1  5 tickets fly from the stand to the customer                                   0.5
//   2  `reward` pickups go onto the ride's money pile, starting at the customer        0.5
//   3  a new customer is called; the car's ride starts (PoolCarController::StartSliding).
// A second request by the same customer while it boards is ignored.
//
// Switched off in the scene; the park zone switches it on when the park opens, so nothing walks
// in before then.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace fp {

class AmusementParkMoneyZone;
class PoolCarConsumer;
class PoolCarController;
class TicketControlPoint;

class PoolCarMainManager : public eng::ComponentOf<PoolCarMainManager> {
public:
    static constexpr int kTicketsPerRide = 5;
    static constexpr int kStartCustomers = 10;
    static constexpr float kSpawnPauseMin = 0.5f;   // seconds between the first customers
    static constexpr float kSpawnPauseMax = 1.0f;
    static constexpr float kSpawnSpread = 3.0f;     // units: x and z offset from the spawn point, ±
    static constexpr float kTicketWait = 0.5f;      // seconds after the tickets leave the stand
    static constexpr float kPayWait = 0.5f;         // seconds after the pay goes onto the pile

    // ---- scene parts ----
    std::vector<eng::Ref<PoolCarController>> cars;  // taken in this order when empty
    eng::Ref<eng::Object> waitPos;                  // head of the line
    eng::Ref<eng::Object> poolEnterPos;             // where the head boards
    eng::Ref<eng::Object> poolExitPos;              // where a rider steps off
    eng::Ref<AmusementParkMoneyZone> moneyZone;     // the ride's money pile
    eng::Ref<TicketControlPoint> ticketControl;     // the ride's ticket stand
    int reward = 5;                                 // pickups per ride

    // ---- state ----
    std::vector<eng::Ref<PoolCarConsumer>> customersInLine;  // head first
    eng::Ref<eng::Object> spawnPos;                 // tagged "SecondSpawnPos", found at start
    eng::Ref<eng::Object> exitPos;                  // tagged "SecondExitPos", found at start
    int boardings = 0;                              // rides started since the level began

    // "cars", "waitPos", "poolEnterPos", "poolExitPos", "moneyZone", "ticketControl", "reward"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    void start() override;  // the spawn and exit points; the first 10 customers

    // ---- operations ----
    // The head customer stands at the boarding point: boards it when a car is empty and the stand
    // holds more than 4 tickets; otherwise nothing (the customer asks again).
    void GetOnBoat(PoolCarConsumer& consumer);
    // Calls one customer from the pool to the spawn point (nothing without a pooled customer).
    void SpawnCustomer();
    // Index of `c` in the line, −1 when not in it.
    int IndexOf(const PoolCarConsumer* c) const;
    // World position of line slot `k`.
    eng::Vec3 LineSlot(int k) const;
    // Where a walking-in customer heads first: 2 units behind the head of the line.
    eng::Vec3 LineEntry() const;
    void JoinLine(PoolCarConsumer& c);
    void LeaveLine(const PoolCarConsumer* c);
    // The first empty car, or nullptr.
    PoolCarController* EmptyCar() const;

private:
    eng::Routine SpawnFirst();
    eng::Routine Boarding(eng::Ref<PoolCarConsumer> consumer, eng::Ref<PoolCarController> car);
};

}  // namespace fp
