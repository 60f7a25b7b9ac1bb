#pragma once
// RiverSlideManager: the canoe river of the amusement park. It runs the waiting line, boards riders
// when a canoe passes the boarding point and lands them when it passes the landing point; the canoes
// (CanoeManager) float round the course on their own loop clip and call in at those two points.
//
// Sections: tuning · scene parts · state · lifecycle · operations.
//
// Customers (pool index 18, CanoeCustomer) come in at the object tagged "SecondSpawnPos" (each a
// random ±3 units off in x and z) and leave at the one tagged "SecondExitPos". At start 10 are called,
// a random 0.5 to 1 s apart; every boarding calls one more.
//
// Line (world units, waitPos's axes): walking in, a customer heads for waitPos + forward × 2 and
// joins the line there; slot k (0 the head) is waitPos − right × (k − 1). The front two walk on to
// their boarding places, poolEnterPos − its right × k, and wait there facing yaw 90°.
//
// Boarding (AddCustomerToCanoe, a canoe passing the boarding point): nothing with an empty line or
// fewer than 5 tickets on the stand. Otherwise two passes, the first for seat 2, the second for seat 1;
// each, while the canoe holds at most one rider, the line is not empty and the stand holds more than
// 4 tickets, boards the head if it waits at a boarding place: 5 tickets fly to it, it jumps into the
// seat over 0.3 s and rides on it, `reward` pickups go onto the ride's pile starting at it, and a
// new customer is called. So 9 tickets board one rider, 10 board two. When the tickets run short
// (4 or fewer left) the new head moves up to the first boarding place. A head still walking to its
// place takes no seat and no tickets.
//
// Landing (RemoveCustomerToCanoe, the landing point): every rider leaves its seat, moves to
// poolExitPos over 0.2 s with the trigger "OnlyJump", turns toward it over 0.2 s, and 0.2 s later
// walks to the exit (GOINGOUTSIDE).
//
// Switched off in the scene; the park zone switches it on when the park opens. Canoes float from the
// level's start; they find nobody to board before then.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace fp {

class AmusementParkMoneyZone;
class CanoeCustomer;
class CanoeManager;
class TicketControlPoint;

class RiverSlideManager : public eng::ComponentOf<RiverSlideManager> {
public:
    static constexpr int kTicketsPerRider = 5;
    static constexpr int kSeats = 2;
    static constexpr int kStartCustomers = 10;
    static constexpr float kSpawnPauseMin = 0.5f;  // seconds between the first customers
    static constexpr float kSpawnPauseMax = 1.0f;
    static constexpr float kSpawnSpread = 3.0f;    // units, ± in x and z
    static constexpr float kJumpTime = 0.3f;       // seconds into the seat
    static constexpr float kLandTime = 0.2f;       // seconds onto the landing, and before walking off

    // ---- scene parts ----
    eng::Ref<eng::Object> waitPos;                 // the line's reference point
    eng::Ref<eng::Object> poolEnterPos;            // the first boarding place
    eng::Ref<eng::Object> poolExitPos;             // the landing place
    eng::Ref<AmusementParkMoneyZone> moneyZone;    // the ride's money pile
    eng::Ref<TicketControlPoint> ticketControlPoint;  // the ride's ticket stand
    int reward = 5;                                // pickups per boarding

    // ---- state ----
    std::vector<eng::Ref<CanoeCustomer>> customersInLine;  // head first
    eng::Ref<eng::Object> spawnPos;                // tagged "SecondSpawnPos", found at start
    eng::Ref<eng::Object> exitPos;                 // tagged "SecondExitPos", found at start
    int boardings = 0;                             // riders boarded since the level began

    // "waitPos", "poolEnterPos", "poolExitPos", "moneyZone", "ticketControlPoint", "reward"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    void start() override;  // the spawn and exit points; the first 10 customers

    // ---- operations ----
    // A canoe passes the boarding point (see above).
    void AddCustomerToCanoe(CanoeManager& canoe);
    // A canoe passes the landing point: its riders get off.
    void RemoveCustomerToCanoe(CanoeManager& canoe);
    // Calls one customer from the pool to the spawn point (nothing without a pooled customer).
    void SpawnCustomer();
    int IndexOf(const CanoeCustomer* c) const;   // −1 when not in the line
    eng::Vec3 LineEntry() const;                 // waitPos + forward × 2
    eng::Vec3 LineSlot(int k) const;             // waitPos − right × (k − 1)
    eng::Vec3 BoardingPlace(int k) const;        // poolEnterPos − right × k
    void JoinLine(CanoeCustomer& c);

private:
    int tickets() const;
    eng::Routine SpawnFirst();
};

}  // namespace fp
