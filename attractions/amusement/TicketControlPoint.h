#pragma once
// TicketControlPoint: a ride's ticket stand. The player drops carried tickets on it (zone tagged
// "InputTicket"), one at a time, up to inputCapacity; the ride takes 5 per rider (Check, then
// RemoveTicket). A bubble above the stack shows "n/50" and rises with the stack.
//
// Sections: tuning · scene parts · state · lifecycle · operations · layout and keys.
//
// Stored: "TicketCount" + P (P the stand's world position text, e.g. "(18.0, 0.0, 61.0)"), the tickets
// on the stand; a level-scoped key (read through the game manager, which registers it, so completing
// the level wipes it), written to the preference store at every change. At start that many pool
// tickets (pool index 17) are stacked at once.
//
// Timings (seconds of game time):
//   drop      the player's top ticket moves to its slot and turns over objectMoveTime; then it joins
//             the stack, the count is stored and the text refreshed. One drop at a time.
//   take      per ticket at once: off the stack, count stored, text refreshed; it hops by a random
//             (−1…1, 2…2.5, −1…1) over 0.5 s turning at random; 0.45 s after the start it flies to
//             the target over 0.35 s, turning to (−45, 90, 0) over 0.25 s, and is hidden on arrival.
//
// Layout: ticket n (0 the bottom) at inputPos + the stand's up × 0.05 × n, local yaw oldY (90 for
// the first ticket on an empty stand, then ±10 at random per ticket); the bubble's local height is
// 2 + 0.05 × count.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class TextLabel;
}

namespace fp {

class PlayerInventory;

class TicketControlPoint : public eng::ComponentOf<TicketControlPoint> {
public:
    static constexpr int kDefaultCapacity = 50;
    static constexpr float kStackStep = 0.05f;       // units between tickets on the stand
    static constexpr float kFirstYaw = 90.0f;        // degrees: yaw of the first ticket on an empty stand
    static constexpr float kYawJitter = 10.0f;       // degrees
    static constexpr float kBubbleBase = 2.0f;       // local height of the bubble over an empty stand
    static constexpr float kBubbleStep = 0.05f;      // its rise per ticket
    static constexpr float kHopTime = 0.5f;          // seconds of a taken ticket's hop
    static constexpr float kFlyAfter = 0.45f;        // seconds after the hop starts it flies to the target
    static constexpr float kFlyTime = 0.35f;         // seconds of that flight
    static constexpr float kFlyTurnTime = 0.25f;     // seconds it turns to kFlyRotation
    static inline const eng::Vec3 kFlyRotation{-45, 90, 0};  // degrees

    // ---- tuning (scene) ----
    int inputCapacity = kDefaultCapacity;     // most tickets on the stand
    eng::Ref<eng::Object> inputPos;           // the bottom of the stack (the stand itself when unset)
    float objectMoveTime = 0.1f;              // seconds of a drop
    eng::Ref<eng::TextLabel> ticketText;      // the "n/50" text; its parent is the bubble

    // ---- state ----
    std::vector<eng::Ref<eng::Object>> inputTickets;  // the stack, bottom first
    bool addingObject = false;                // a ticket is being dropped
    eng::Ref<eng::Object> bubbleTransform;    // ticketText's parent, found at start
    float oldY = 0;                           // degrees: yaw of the last placed ticket
    int oldTicket = 0;                        // the stored count (tickets on the stand and arriving)

    // "inputCapacity", "inputPos", "objectMoveTime", "ticketText"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    // The bubble; oldTicket from "TicketCount" + P; that many pool tickets stacked; the text.
    void start() override;

    // ---- operations ----
    // The player's zone handling on every step inside "InputTicket": drops the top carried ticket
    // of `inventory` unless a drop is under way or the stand is full; the player keeps the rest.
    void AddObject(PlayerInventory& inventory);
    // True when the stand holds at least `neededTicket` tickets; changes nothing.
    bool Check(int neededTicket) const;
    // Takes `amount` tickets off the top (fewer when fewer are there) and sends them to `target`.
    void RemoveTicket(eng::Object& target, int amount);
    // Tickets on the stand now.
    int TicketCount() const { return static_cast<int>(inputTickets.size()); }
    // "12/50"; the bubble's height follows the count.
    void UpdateText();

    // ---- layout and keys ----
    // World position of the slot of a ticket with `n` tickets below it.
    eng::Vec3 Slot(int n) const;
    // "TicketCount" + P.
    std::string Key() const;

private:
    void place(eng::Object& ticket, int n, bool atOnce);
    void store();
    eng::Routine Drop(eng::Ref<eng::Object> ticket);
    eng::Routine SendTo(eng::Ref<eng::Object> ticket, eng::Ref<eng::Object> target);

    std::string key_;   // fixed at start (stands do not move)
};

}  // namespace fp
