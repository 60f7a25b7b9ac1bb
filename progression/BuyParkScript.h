#pragma once
// BuyParkScript: the amusement-park zone, the pay-in zone in front of the park gate. It is the
// IAction of its Purchase: paying it opens the second area of the level, beyond the gate, and
// closes the water park for the rest of the level.
//
// Sections: timings · scene parts · found at run time · the action · lifecycle.
//
// Opening (Result, once):
//   1. the zone is finished; the gate sequence starts (below); the confetti shows;
//   2. the four ride managers (dolphin pool, whirlwind, pool cars, river) are enabled;
//   3. the zone leaves the open-zone list; "AmusementParkUnlocked" = 1; "Unlock-AmusementPark" is
//      sent with the ad notice;
//   4. the old park closes (CloseOldPark).
//
// Closing the old park (CloseOldPark): the gift manager and the customer manager are disabled;
// every customer group of the customer manager, every hired pumper and carrier is deactivated;
// every drop slide and cannon controller is disabled and the customers lined up at it are
// deactivated. All in the same frame.
//
// Gate sequence (seconds each step waits at its end), 1.7 s in all:
//   1  the left leaf turns to local (0, 90, 0), the right to (0, -90, 0) over 0.5 s           0.5
//   2  the gate blocker becomes a trigger; the joystick is switched off and steering stopped;
//      animator "Speed" 10; the player's z tweens to secondPos's z over 1 s                    1
//   3  the joystick on again, steering handed back; the gate blocker solid again              0.2
//   4  both leaves turn back to (0, 0, 0) over 0.2 s; the zone's object is deactivated.
// The walk changes only z: the zone stands in line with the gate and secondPos.
//
// Restore (Check, when the level scene loads): nothing unless "AmusementParkUnlocked" is 1;
// otherwise the old park closes, the zone is finished and leaves the open-zone list, the ride
// managers are enabled, the zone hides and the player stands at secondPos (the follow camera moved
// along by as much, so it keeps its placement's offset). No event. When the
// restore runs inside the game manager's wake-up, the closing runs once more after every other
// zone was restored: drop slides, cannons and workers restored later in scene order would
// otherwise keep running in the closed park.
//
// Stored (level-scoped): "AmusementParkUnlocked", 1 once the park is open (also read by the pump
// restore, which then leaves the customer manager off).
//
// Optional parts (skipped when missing): any ride manager, either gate leaf, the gate blocker,
// secondPos (the player stays where it is), the confetti.
#include <string>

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

class BuyParkScript : public eng::ComponentOf<BuyParkScript>, public IAction {
public:
    // ---- timings (seconds) and angles (degrees) ----
    static constexpr float kGateOpenAngle = 90.0f;    // about each leaf's local y, left +, right −
    static constexpr float kGateOpenTime = 0.5f;
    static constexpr float kWalkTime = 1.0f;          // the player's z to secondPos's
    static constexpr float kWalkSpeedParam = 10.0f;   // animator "Speed" during the walk
    static constexpr float kSettleWait = 0.2f;        // after the joystick is back
    static constexpr float kGateCloseTime = 0.2f;
    static constexpr float kSequenceTime = kGateOpenTime + kWalkTime + kSettleWait;  // 1.7 until the zone hides
    static inline const std::string kEventString = "Unlock-AmusementPark";

    // ---- scene parts ----
    eng::Ref<eng::Component> whirlwindManager;  // enabled when the park opens
    eng::Ref<eng::Component> poolCarManager;
    eng::Ref<eng::Component> riverManager;
    eng::Ref<eng::Component> dolphinManager;
    eng::Ref<eng::Object> leftGate, rightGate;  // the gate's leaves
    eng::Ref<eng::Collider> gateBlocker;        // closes the gate while solid
    eng::Ref<eng::Object> secondPos;            // where the player is put in the park
    eng::Ref<eng::Object> confetiFx;            // shown when the park opens
    std::string eventString = kEventString;     // copied into eventName at start

    // ---- found at run time ----
    eng::Ref<PlayerManager> player;
    eng::Ref<Purchase> purchase;                // the zone on this object

    // ---- the action ----
    void Check() override;                      // restores an open park (see the file comment)
    void Result() override;                     // opens the park
    const std::string& eventName() const override { return eventName_; }

    // Closes the water park: customers, workers, drop slides, cannons, gifts (see the file comment).
    void CloseOldPark();
    // The park was opened in this level ("AmusementParkUnlocked" is 1).
    bool parkOpen() const;
    // The gate sequence is under way.
    bool walking() const { return gate_.running(); }

    // "whirlwindManager", "poolCarManager", "riverManager", "dolphinManager", "leftGate",
    // "rightGate", "gateBlocker", "secondPos", "confetiFx", "eventString"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    void start() override;       // eventName = eventString; Check()
    void onDestroy() override;   // a joystick switched off for the walk is handed back

private:
    void FindParts();
    void EnableParkManagers();
    void PutPlayerInside();
    void ReleasePlayer();
    eng::Routine GateSequence();

    std::string eventName_;
    eng::RoutineHandle gate_;
    bool opened_ = false;        // the opening or the restore has run
    bool joystickOff_ = false;   // this zone switched the joystick off
};

}  // namespace fp
