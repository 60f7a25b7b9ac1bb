#pragma once
// CannonController: one cannon slide. It spawns its own customers (CannonConsumer, pool entry 14),
// lines them up beside the cannon, lets the head of the line climb in, and fires when the player
// walks onto its button zone (tag "Cannon", PlayerManager calls CheckShot): the player is paid at
// once, the fuse burns, the rider flies in an arc into the pool, runs out, cheers and leaves.
//
// Sections: tuning · state · scene parts · lifecycle · operations.
//
// Spawning: while the line holds fewer than maxCustomer, the timer runs; every consumerSpawnTimer
// seconds (game time) one customer comes, the first after one full interval, 5 units along world −x
// from the slide manager's waitPos, later ones at spawnPos (the game manager's first child). A full
// line stops the timer, so the next one comes a full interval after a place is freed.
//
// Line: index k stands at waitPos + waitPos.right × (k + 2) (world units; the head 2 units out).
//
// Cycle: empty → climb (1.3 s) → ready (0.5 s: button up to local height −0.5, pop-up grown in
// 0.2 s) → pressed → shot. Shot (seconds from the press): 0 button down to −0.9, pop-up shrinks,
// payout starts, fuse burns to fireFinalPos in 1 s; 0.5 fuse shrinks, trigger "isShot"; 1.1 shot
// sound, the rider leaves the line, the cannon is empty again, flight up to slidePos[1] (0.5 s, x
// and height; z is never tweened); 1.6 down to slidePos[2] (1 s); 2.6 splash; 2.8 runs to
// slidePos[3] (0.5 s); 3.3 cheers (1 s); 4.3 idle; 4.55 off to the exit.
//
// Payout: moneyBonus × (dropSlideReward × moneyMultiplier ÷ 100) ÷ 100 pickups of value 1 from the
// customer manager's numbers (integer divisions; 24 with 120, 20, 100), one per frame, each popping
// from 1.5 units above the button by a random offset (x, z in −1…1, y in 2…2.5) for 0.25…0.4 s and
// then flying to the player.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class Animator;
class AudioSource;
}  // namespace eng

namespace fp {

class CannonConsumer;
class ConsumerManager;
class PlayerManager;
class SlideManager;

class CannonController : public eng::ComponentOf<CannonController> {
public:
    static constexpr float kButtonReady = -0.5f;    // local height of the button while a rider is ready
    static constexpr float kButtonPressed = -0.9f;  // local height once pressed
    static constexpr float kFirstSpawnOffset = 5.0f;  // units along world −x from the slide queue point
    static constexpr float kMoneyAbove = 1.5f;      // units above the button a pickup appears

    // ---- tuning (scene) ----
    float consumerSpawnTimer = 10.0f;  // seconds between spawns
    int maxCustomer = 4;               // most customers in the line at once

    // ---- state ----
    std::vector<eng::Ref<CannonConsumer>> consumerQueue;  // the line, head first, with the rider until shot (scene may list some)
    eng::Ref<CannonConsumer> myConsumer;  // the rider in the cannon
    bool isEmpty = true;               // no rider is in or climbing into the cannon
    bool readyToShot = false;          // a rider sits in the cannon and the button is live
    bool canSpawnConsumer = false;     // the spawn timer may run
    bool firstCostumerSpawned = false; // the level's first cannon customer came
    float currentTimer = 0;            // seconds toward the next spawn

    // ---- scene parts ----
    eng::Ref<eng::Object> waitPos;     // reference point of the line; its right axis is the line's direction
    eng::Ref<eng::Object> topPos;      // the seat in the cannon
    std::vector<eng::Ref<eng::Object>> slidePos;  // 1 top of the arc, 2 landing, 3 where the rider runs to
    eng::Ref<eng::Object> fire;        // the burning fuse
    eng::Ref<eng::Object> fireFinalPos;  // where it burns to
    eng::Vec3 fireStartPos{0};         // the fuse's local position at start
    eng::Vec3 startScale{1};           // the fuse's local scale at start
    eng::Ref<eng::Object> cannonButton;  // button model
    eng::Ref<eng::Object> readyPopup;  // ready pop-up, scale 0 until a rider is ready
    eng::Vec3 popupScale{1};           // its scene scale
    eng::Ref<eng::Object> spawnPos;    // the game manager's first child
    eng::Ref<eng::Object> exitPos;     // the object tagged "ExitLocation"
    eng::Ref<eng::Animator> anim;      // the animator of the parent (the cannon model)
    eng::Ref<eng::AudioSource> source; // on this object
    std::string cannonSfx;             // the shot sound
    eng::Ref<ConsumerManager> cm;      // the level's customer manager (money numbers)
    eng::Ref<SlideManager> slideManager;  // the main slides' manager (first spawn place)
    eng::Ref<PlayerManager> player;    // who pressed last

    // "consumerSpawnTimer", "maxCustomer", "consumerQueue", "waitPos", "topPos", "slidePos", "fire",
    // "fireFinalPos", "cannonButton", "readyPopup", "cannonSfx", "slideManager"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    // Looks up spawnPos, the customer manager, exitPos, the animator and source; allows spawning;
    // remembers the fuse and pop-up, shrinks the pop-up; pools the customers listed in the line.
    void start() override;
    void update() override;  // the spawn timer

    // ---- operations ----
    // The player entered the button zone: fires when a rider is ready, else nothing. A second
    // press during a shot does nothing (the button is not live again until the next rider).
    void CheckShot(PlayerManager* presser);
    // A rider has climbed in: starts the ready sequence unless it is ready already.
    void Ready(CannonConsumer* consumer);
    // World position of line slot `index` (0 the head).
    eng::Vec3 SlotPosition(int index) const;
    // Place of `c` in the line (0 head), -1 when it is not in it.
    int IndexOf(const CannonConsumer* c) const;
    // Pickups one shot pays: moneyBonus × (dropSlideReward × moneyMultiplier ÷ 100) ÷ 100.
    int Payout() const;
    // Takes one customer from the pool into the line (GOINGTOSLIDE).
    void SpawnConsumer();

private:
    eng::Routine ReadySequence(eng::Ref<CannonConsumer> consumer);
    eng::Routine Shot(eng::Ref<CannonConsumer> rider);
    eng::Routine GiveMoney(eng::Ref<PlayerManager> to);
    void removeFromLine(const CannonConsumer* c);
    bool readying_ = false;  // the ready sequence runs
};

}  // namespace fp
