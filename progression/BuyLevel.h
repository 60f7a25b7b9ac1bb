#pragma once
// BuyLevel: the level zone, the pay-in zone at the padlocked gate beside the big slide. It is the
// IAction of its Purchase: when the zone is paid the level is complete.
//
// Sections: timings · scene parts · found at wake-up · the action · lifecycle.
//
// Completion (Result, once):
//   1. the level manager's isFinish (level-scoped writes stop, the clock stops) and, in the
//      BundleNewLevels cohorts, its canAdTimerIncrease; the banner is hidden;
//   2. N = "PlayerLevel"; the label is "Bonus" + N in a bonus level, else N; game finished is
//      reported (completed, score = the level clock, the label) and the event "Completed" or
//      "Bonus-Completed" is sent (prefix "level" + N, no ad notice);
//   3. the next level is recorded and the level's progress wiped, in one preference-store
//      transaction (the same frame) flushed to disk at once:
//        "AdTimer" = 45 when N is 1 in the BundleNewLevels cohorts;
//        a following bonus level (isNextLevelBonus, BundleNewLevels cohorts): "BonusLevel" = its
//        index and "PlayerLevel" stays; otherwise "BonusLevel" = "empty", "PlayerLevel" = N + 1;
//        every level-scoped key deleted (GameManager::DeleteAllDeletableData, which also writes
//        the save file and keeps those keys deleted for the rest of the scene).
//      So a game killed at any moment of the victory ride starts the next level, and starts it
//      clean; nothing of the finished level is left to lose, the ride only shows it;
//   4. the player stops (animator "Speed" 0, steering stopped), the zone is finished and leaves the
//      open-zone list, the in-game UI, the tutorial canvas and arrow hide, the door opens;
//   5. the victory ride starts (below).
//
// The victory ride (seconds each step waits at its end):
//   1  a guide "child" under the player; confetti; the zone's collider and Purchase off, the
//      joystick off, the player's body kinematic; the zone goes to (100, -100, 100); the shackle
//      turns 60° about its z over 0.4 s                                                      0.5
//   2  the lock body hangs on the shackle, which slides to local x -1 over 0.2 s               0.2
//   3  the padlock falls (colliders of its shapes, a body on the shackle); the gates swing 90°
//      and -90° about their y over 0.2 s; each balloon rises 20 over 4–6 s and drifts ±10 in x
//      over 2 s                                                                               0.2
//   4  "Speed" 5; the player runs to the slide top (at its own height) in 1 s                   1
//   5  "isJump"; carried money hidden                                                         0.1
//   6  both carried-item holders hidden; the player onto the ring in 0.5 s, the body down to
//      local height 0 in 0.2 s                                                                0.6
//   7  the ring under the player, the ride effect (pool entry 1) under the ring
//   8  down the path at 12 units/s: to points 1 … n-3 each facing the point after it, then to
//      point n-2 (n path points; a path of 5 rides to 1 and 2 facing 2 and 3, then to 3)
//   9  "isIdle"; the ring left behind; on to the last point at 12 units/s
//   10 one unit forward in 0.1 s                                                              0.1
//   11 "Speed" 0, "Victory"                                                                    1
//   12 the win canvas shows                                                                    1
//   13 the level's keys wiped once more (DeleteAllDeletableData), then the level loader is made
//      from `levelLoader` at the zone's position; it loads the next scene.
// About 4.7 s plus the ride down the path. The ride belongs to the level's game manager, not to
// the zone: a finished zone hides itself 5 s after its completion, which would stop a routine of
// its own halfway and the next level would never load.
//
// Optional parts (skipped when missing): tutorialCanvas, arrow, the joystick, the player's body,
// any padlock, gate, balloon or confetti part. A path of fewer than 2 points rides what it has.
#include <string>
#include <vector>

#include "economy/IAction.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class Collider;
}

namespace fp {

class Purchase;
class PlayerManager;

class BuyLevel : public eng::ComponentOf<BuyLevel>, public IAction {
public:
    // ---- timings (seconds) and distances (world units) ----
    static constexpr float kRideSpeed = 12.0f;          // units/s down the slide path
    static constexpr float kShackleTurn = 60.0f;        // degrees about the shackle's local z
    static constexpr float kShackleTurnTime = 0.4f;
    static constexpr float kUnlockWait = 0.5f;
    static constexpr float kShackleSlideX = -1.0f;      // the shackle's local x when pulled open
    static constexpr float kShackleSlideTime = 0.2f;
    static constexpr float kGateSwing = 90.0f;          // degrees about each gate's local y
    static constexpr float kGateSwingTime = 0.2f;
    static constexpr float kBalloonRise = 20.0f;        // units up, over 4–6 s
    static constexpr float kBalloonRiseMin = 4.0f, kBalloonRiseMax = 6.0f;
    static constexpr float kBalloonDrift = 10.0f;       // units in x at most, either way, over 2 s
    static constexpr float kBalloonDriftTime = 2.0f;
    static constexpr float kRunToTopTime = 1.0f;
    static constexpr float kRunSpeedParam = 5.0f;       // animator "Speed" while running to the top
    static constexpr float kJumpWait = 0.1f;
    static constexpr float kOntoRingTime = 0.5f;
    static constexpr float kBodyDownTime = 0.2f;
    static constexpr float kOntoRingWait = 0.6f;
    static constexpr float kStepForward = 1.0f;         // units forward after landing, in 0.1 s
    static constexpr float kStepForwardTime = 0.1f;
    static constexpr float kVictoryWait = 1.0f;
    static constexpr float kWinScreenWait = 1.0f;
    static constexpr float kBundleLevel1AdTimer = 45.0f;  // "AdTimer" after level 1 in BundleNewLevels
    static constexpr int kRideEffectPoolIndex = 1;
    static inline const eng::Vec3 kParkedZone{100, -100, 100};  // where the paid zone is put away

    // ---- scene parts ----
    eng::Ref<eng::Object> levelLoader;              // the level loader template
    eng::Ref<eng::Object> lockBody, lockTorus;      // the padlock's body and its shackle
    eng::Ref<eng::Object> leftGate, rightGate;
    eng::Ref<eng::Object> confettis;                // shown when the gate opens
    eng::Ref<eng::Object> ringObject;               // the float the player rides down
    eng::Ref<eng::Object> sliderTop;                // the top of the slide
    eng::Ref<eng::Collider> doorCollider;           // the closed door, disabled at completion
    eng::Ref<eng::Object> winCanvas;                // shown at the end of the ride
    eng::Ref<eng::Object> tutorialCanvas, arrow;    // optional, hidden at completion
    std::vector<eng::Ref<eng::Object>> baloons;     // balloons let go when the gate opens
    std::vector<eng::Ref<eng::Object>> slidePos;    // the path down the slide, in order
    std::string eventString = "UnlockLevel";        // copied into eventName at start

    // ---- found at wake-up ----
    eng::Ref<eng::Collider> coll;                   // the zone's own collider
    eng::Ref<Purchase> purchase;                    // the zone on this object
    eng::Ref<PlayerManager> player;
    eng::Ref<eng::Object> ingameCanvas;             // the object tagged "IngameUIElements"

    // ---- the action ----
    void Check() override {}                        // nothing to restore: a completed level has moved on
    void Result() override;                         // completes the level (see the file comment)
    const std::string& eventName() const override { return eventName_; }
    // The level label reported at completion: "Bonus" + N in a bonus level, else N.
    const std::string& finishedLabel() const { return finishedLabel_; }
    // The victory ride is under way (from completion until the level loader is made).
    bool riding() const { return ride_.running(); }

    // "levelLoader", "lockBody", "lockTorus", "leftGate", "rightGate", "confettis", "ringObject",
    // "sliderTop", "doorCollider", "winCanvas", "tutorialCanvas", "arrow", "baloons", "slidePos",
    // "eventString"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    void wake() override;        // coll, purchase, player, ingameCanvas
    void start() override;       // eventName = eventString
    void onDestroy() override;   // the joystick switched off for the ride is handed back

private:
    void RecordCompletion(int storedLevel);
    eng::Routine Victory();
    eng::Routine RideDownThePath();
    void DropThePadlock();

    std::string eventName_;
    std::string finishedLabel_;
    eng::Ref<eng::Object> guide_;       // "child": looks ahead down the path
    eng::RoutineHandle ride_;
    bool completed_ = false;
    bool joystickOff_ = false;          // this zone switched the joystick off
};

}  // namespace fp
