#pragma once
// DropSlideController: one drop slide. Customers of its own stream walk up and queue in a line; the
// head climbs into the capsule at the top and a pop-up says the rider is ready. When the player
// walks onto the button zone (tagged "DropSlide", on this object) the player is paid at once, the
// trap door opens, the rider falls through, slides down the waypoints, celebrates and walks off to
// the exit. No floats are needed: the player's only job is the button.
//
// Sections: tuning · scene parts · state · lifecycle · operations · the timed sequences.
//
// Spawning: one customer (pool index 13) every consumerSpawnTimer seconds, the first on the first
// frame, beside the main slides' waiting point (5 units along −x from the slide manager's waitPos);
// later ones at spawnPos (the game manager object's first child). At most maxCustomer are alive,
// counted from their spawn until their drop begins; at that count spawning stops and the spawn timer
// stands still, so the next spawn comes a full interval after a drop lets spawning go on again.
// Line: the customer at index k of consumerqueue stands at insidePos + forward × (distance − k),
// forward being insidePos's forward axis; distance is −4 (−6 with isAdScene).
//
// Timings (seconds of game time):
//   boarding  5 steps 0.5 s apart: turn and open the door · walk in · close the door and face
//             lookPos · bob (0.3 up, 0.2 s ping-pong, endless) and raise the button to −0.5 ·
//             ready (hasConsumer), pop-up grows over 0.2 s. 2.0 s until the pop-up starts to grow.
//   press     hasConsumer off at once (a second press does nothing); pop-up shrinks and the button
//             goes down to −0.9 over 0.25 s; 0.25 s later the drop starts.
//   drop      trap door open (hinge (80, 0, 0), 0.15 s), jump to waitPos height + 1 (0.15 s) with a
//             red flash (0.08 s there and back) · fall to waitPos height + 0.1 (0.65 s) · the capsule
//             is free again (isEmpty), the door closes 0.5 s later over 0.4 s, the rider goes to
//             insidePos · the waypoints in order at 10 units/s, looking two ahead · 1 s · cheer 1 s ·
//             walk to the exit. Event "Dropslide" (no advert notice) as the drop starts.
//   payout    (dropSlideReward × moneyMultiplier ÷ 100) × moneyBonus ÷ 100 money pickups of the
//             customer manager's numbers (24 with 20, 100, 120), one per frame, each 1.5 units above
//             the slide, hopping by a random (−1…1, 2…2.5, −1…1) over 0.5 s and sent to the player
//             0.45 s after it appeared.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace fp {

class ConsumerManager;
class DropSlideConsumer;
class PlayerInventory;
class PlayerManager;
class SlideManager;

class DropSlideController : public eng::ComponentOf<DropSlideController> {
public:
    static constexpr float kStepWait = 0.5f;          // seconds between boarding steps
    static constexpr float kTurnTime = 0.25f;         // seconds of a rider's turn
    static constexpr float kDoorTime = 0.5f;          // seconds the capsule door takes to open or close
    static constexpr float kDoorAngle = 90.0f;        // degrees about the door's local forward axis
    static constexpr float kBobHeight = 0.3f;         // units a boarded rider bobs up
    static constexpr float kBobTime = 0.2f;           // seconds of one bob
    static constexpr float kButtonUp = -0.5f;         // button's local height while a rider is ready
    static constexpr float kButtonDown = -0.9f;       // button's local height once pressed
    static constexpr float kPopupTime = 0.2f;         // seconds the pop-up grows
    static constexpr float kPressTime = 0.25f;        // seconds from the press to the drop
    static constexpr float kTrapOpenTime = 0.15f;     // seconds the trap door opens
    static constexpr float kTrapCloseDelay = 0.5f;    // seconds before the trap door closes
    static constexpr float kTrapCloseTime = 0.4f;     // seconds it closes
    static inline const eng::Vec3 kTrapOpen{80, 0, 0};  // hinge's local rotation, degrees, when open
    static constexpr float kJumpTime = 0.15f;         // seconds of the scared jump
    static constexpr float kFallTime = 0.65f;         // seconds of the fall
    static constexpr float kFlashTime = 0.08f;        // seconds of the red flash each way
    static constexpr float kSlideSpeed = 10.0f;       // units/s down the slide
    static constexpr float kRideAnimSpeed = 2.0f;     // animator speed during the drop and the ride
    static constexpr float kFirstAside = 5.0f;        // units along −x from the main waitPos, the first spawn
    static constexpr float kMoneyAbove = 1.5f;        // units above the slide a pickup appears
    static constexpr float kMoneyHopTime = 0.5f;      // seconds of a pickup's hop
    static constexpr float kMoneySendAfter = 0.45f;   // seconds after it appeared it flies to the player
    static constexpr float kPaidMoodTime = 1.0f;      // seconds the paid mood shows
    static constexpr float kBoardedMoodTime = 1000.0f;  // seconds the boarded mood shows

    // ---- tuning (scene) ----
    float consumerSpawnTimer = 30;            // seconds between spawns
    int maxCustomer = 4;                      // most customers alive at once
    bool isAdScene = false;                   // the line starts 6 units from insidePos instead of 4

    // ---- scene parts ----
    std::vector<eng::Ref<eng::Object>> slidePos;  // waypoints of the slide, in riding order
    eng::Ref<eng::Object> waitPos;            // where the head of the line waits; its height is the drop's reference
    eng::Ref<eng::Object> insidePos;          // inside the capsule; its forward axis is the line's direction
    eng::Ref<eng::Object> lookPos;            // what a boarded rider faces
    eng::Ref<eng::Object> door;               // capsule door
    eng::Ref<eng::Object> dropDoorHinge;      // trap door hinge
    eng::Ref<eng::Object> slideButton;        // the button model
    eng::Ref<eng::Object> readyPopup;         // the ready pop-up, hidden (scale 0) at start
    std::vector<eng::Ref<DropSlideConsumer>> consumerqueue;  // the line, head first; scene ones are taken over

    // ---- state ----
    eng::Ref<eng::Object> spawnPos;           // the game manager object's first child
    eng::Ref<eng::Object> exitPos;            // the object tagged "ExitLocation"
    eng::Ref<DropSlideConsumer> myConsumer;   // the rider in the capsule, or none
    bool isEmpty = true;                      // the capsule is free for the next rider
    bool hasConsumer = false;                 // a rider is boarded and ready: the button is live
    bool canSpawnConsumer = true;             // spawning is allowed
    bool firstCostumerSpawned = false;        // the level's first customer was spawned
    float currentTimer = 0;                   // seconds, the spawn timer
    int currentCustomer = 0;                  // customers alive (from spawn until their drop begins)
    int distance = -4;                        // offset of the first line slot along insidePos's forward
    float consumerLocalY = 0;                 // the boarded rider's local height before bobbing
    eng::Vec3 originalPopupScale{1};          // the pop-up's scene scale
    eng::Ref<ConsumerManager> cm;             // source of the reward numbers
    eng::Ref<SlideManager> slideManager;      // its waitPos places the very first customer

    // "consumerSpawnTimer", "maxCustomer", "isAdScene", "slidePos", "waitPos", "insidePos", "lookPos",
    // "door", "dropDoorHinge", "slideButton", "readyPopup", "consumerqueue"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    // distance, spawnPos, exitPos, the pop-up hidden, cm and slideManager, the timer full (so the
    // first spawn comes on the first frame), the scene's customers counted and given to the pool.
    void start() override;
    // The spawn timer (see above).
    void update() override;

    // ---- operations ----
    // The player entered the button zone: with a rider ready, pays the player (GiveMoney) and
    // presses the button (CheckSlideWithDelay), in that order; otherwise nothing.
    void CheckSlide(PlayerManager& player);
    // The head of the line stands at waitPos and the capsule is free: it boards.
    void GetCustomer(DropSlideConsumer& consumer);
    // Spawns one customer (pool index 13) and puts it at the end of the line.
    void SpawnConsumer();
    // World position of line slot `k` (0 the head).
    eng::Vec3 LineSlot(int k) const;
    // Money pickups one ride pays with the customer manager's numbers (24 with the defaults).
    int Reward() const;

private:
    eng::Routine GetCustomerInside(eng::Ref<DropSlideConsumer> rider);
    eng::Routine CheckSlideWithDelay();
    eng::Routine GiveMoney(eng::Ref<PlayerInventory> player);
    eng::Routine SlideDelay(eng::Ref<DropSlideConsumer> rider);
    void turnToward(DropSlideConsumer& rider, eng::Vec3 target, float seconds);
};

}  // namespace fp
