#pragma once
// TicketProducer: the ticket dispenser of the amusement area. While the player stands in its zone
// (tagged "TicketArea") it hands one ticket after another onto the player's ticket holder; there is
// no limit on carried tickets. Tickets are pool copies (pool index 17) and are carried apart from
// the item stack, in PlayerInventory::tickets under PlayerInventory::item2.
//
// Sections: tuning · state · lifecycle · exchanges · layout.
//
// One ticket (seconds of game time):
//   0      a pool ticket appears at spawnPos and moves to movePos over 0.05 s
//   0.05   it is attached to the ticket holder; oldY moves by a random −10…10 degrees and the ticket
//          turns to local rotation (0, oldY, 0); it moves to local up × 0.1 × (tickets already
//          carried) over objectMoveTime, joins the carried tickets, and the pickup sound plays.
//          The next ticket may come from here on (gettingItem clears).
// So a player standing in the zone gains about one ticket per 0.05 s plus one frame.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace fp {

class PlayerInventory;

class TicketProducer : public eng::ComponentOf<TicketProducer> {
public:
    static constexpr float kToMoveTime = 0.05f;   // seconds from spawnPos to movePos
    static constexpr float kYawJitter = 10.0f;    // degrees each ticket's yaw may differ from the last
    static constexpr float kCarryStep = 0.1f;     // local units between carried tickets

    // ---- tuning (scene) ----
    eng::Ref<eng::Object> spawnPos;           // where a ticket appears
    eng::Ref<eng::Object> movePos;            // where it goes before joining the player
    float objectMoveTime = 0.1f;              // seconds of the move onto the player's ticket stack

    // ---- state ----
    bool gettingItem = false;                 // a ticket is on its way
    float oldY = 0;                           // degrees: yaw of the last ticket handed out

    // "spawnPos", "movePos", "objectMoveTime"
    void fields(eng::FieldVisitor& v) override;

    // ---- exchanges ----
    // The player's zone handling on every step inside "TicketArea": starts one ticket on its way
    // to `inventory`'s ticket holder unless one is already travelling.
    void GetItem(PlayerInventory& inventory);

    // ---- layout ----
    // Local position inside the ticket holder of a ticket with `n` tickets below it.
    static eng::Vec3 CarrySlot(int n);

private:
    eng::Routine Dispense(eng::Ref<PlayerInventory> inventory, eng::Ref<eng::Object> ticket);
};

}  // namespace fp
