#pragma once
// VipFloatProducer: the hand pump that makes the unicorn float VIP groups ask for. No box goes in:
// the player works it in person. Standing still in its zone (tag "VipPumpArea") with room on the
// carried stack, the player is taken over for a short scripted sequence: the character walks to
// pumpWaitPos, faces the pump, works the handle three times and receives one unicorn float on the
// carried stack. The pump then rests 5 s before it offers the next float.
//
// Sections: timings · scene parts · state · operations.
//
// The sequence, seconds of game time, d = world units from the player to pumpWaitPos:
//   0.25          joystick control gone, "Speed" 50, the body aims at pumpWaitPos
//   d ÷ 5         the walk to pumpWaitPos (5 units/s); the player turns to the body's heading
//                 (90° short of it when d ≤ 0.5: it already stands there)
//   0.2           it faces the pump
//   0.2           "StartPumping"; the deflated unicorn goes, the float appears at spawnPos
//   0.2           the handle starts its strokes
//   0.55 × 3 + 0.5  a stroke sound; every 0.55 s an effect, the first two with a sound, and 0.5 s
//                 from the third effect to the hand-over
//   0.1           the float flies onto the carried stack
// so control returns 3.1 s + d ÷ 5 after the request ("FinishedPumping"), and the next float is
// offered 5 s after that (effect, deflated unicorn shown, isActive).
//
// The handle moves between two absolute heights: its local height when the pump woke and 0.5 below
// it, 0.5 s a leg, down, up, down and back up, so it rests where it started after every float
// (relative moves would leave it lower by the odd leg each time).
//
// Nothing is stored: a float made belongs to the carried stack like any other item. If the pump
// leaves the active hierarchy mid-sequence, the player gets control back, a float not yet handed
// over is hidden, and the pump is offered again when it returns.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class AudioSource;
class ParticleEffect;
}  // namespace eng

namespace fp {

class ObjectType;
class PlayerInventory;
class PlayerManager;

class VipFloatProducer : public eng::ComponentOf<VipFloatProducer> {
public:
    // ---- timings (seconds of game time) and distances (world units) ----
    static constexpr float kTakeOver = 0.25f;        // from the request to the walk
    static constexpr float kWalkSpeed = 5.0f;        // units/s of the walk to pumpWaitPos
    static constexpr float kStandsThere = 0.5f;      // d up to this: the player already stands there
    static constexpr float kTurnTime = 0.1f;         // the turn at the start of the walk
    static constexpr float kFaceTime = 0.2f;         // the turn toward the pump
    static constexpr float kStepPause = 0.2f;        // after the float appears, and after the strokes begin
    static constexpr float kStrokeGap = 0.55f;       // between stroke sounds
    static constexpr float kLastStrokeGap = 0.5f;    // from the third stroke effect to the hand-over
    static constexpr int kStrokes = 3;
    static constexpr float kHandleDrop = 0.5f;       // local units below its rest height at a stroke's bottom
    static constexpr float kHandleLeg = 0.5f;        // seconds of each leg down or up
    static constexpr float kHandOver = 0.1f;         // the float's flight onto the stack
    static constexpr float kStackStep = 0.5f;        // local units between items on the carried stack
    static constexpr float kRest = 5.0f;             // from the hand-over to the next offer
    static constexpr float kAimFactor = 360.0f;      // LookTarget speed of the aim at pumpWaitPos
    static constexpr float kFaceFactor = 100.0f;     // LookTarget speed of the turn toward the pump
    static constexpr float kWalkAnimSpeed = 50.0f;   // animator "Speed" during the sequence

    // ---- scene parts ----
    eng::Ref<eng::Object> pumpWaitPos;               // where the player stands to pump
    eng::Ref<eng::Object> pumpPos;                   // the pump, faced while pumping
    eng::Ref<eng::Object> pumpHandle;                // moved by each stroke
    eng::Ref<eng::Object> inputObject;               // the deflated unicorn, shown while a float is offered
    eng::Ref<ObjectType> outputObject;               // the unicorn float template (kind UNICORN)
    eng::Ref<eng::ParticleEffect> particleEffect;    // moved to spawnPos at wake; each stroke and each new offer
    eng::Ref<eng::Object> spawnPos;                  // where the new float appears (its rotation too)
    std::string pumpSound;                           // clip of each stroke
    eng::Ref<eng::AudioSource> source;               // on the same object, taken at wake

    // ---- state ----
    bool isActive = true;                            // a float is offered; clear during the sequence and the rest
                                                     // (scene; a scene that leaves it out starts offering)
    bool isPumping = false;                          // the sequence runs: the player is the pump's
    float handleRestY = 0;                           // the handle's local height at wake

    // "pumpWaitPos", "pumpPos", "pumpHandle", "inputObject", "outputObject", "isActive",
    // "particleEffect", "spawnPos", "pumpSound"
    void fields(eng::FieldVisitor& v) override;
    void wake() override;       // source, the effect to spawnPos, handleRestY
    void onDisable() override;  // an interrupted sequence or rest: control back, offered again

    // ---- operations ----
    // The player's zone handling, every physics step while the player stands still in the zone with
    // room on the stack: starts the sequence when a float is offered, else does nothing. `player` is
    // the player, `inventory` its carried stack, `empty` its visible body (may be null).
    void StartPumping(PlayerManager& player, PlayerInventory& inventory, eng::Object* empty);
    // Turns `who` toward `lookTarget` in the ground plane: a spherical blend from the pump's rotation
    // to the heading with factor frame time × `speed` (1 or more turns it fully). No heading (the two
    // stand on one spot): `who` stays as it is.
    void LookTarget(const eng::Object& lookTarget, eng::Object& who, float speed);

private:
    eng::Routine Pumping(eng::Ref<PlayerManager> player, eng::Ref<PlayerInventory> inventory,
                         eng::Ref<eng::Object> empty);
    eng::Routine Rest();
    void strokeHandle();
    void playStroke();
    void giveControlBack();
    void abandon();  // the player went away mid-sequence: the float goes, the pump rests as usual

    eng::Ref<PlayerManager> player_;                 // the player the running sequence holds
    eng::Ref<ObjectType> made_;                      // the float of the running sequence, until handed over
    eng::RoutineHandle sequence_, rest_;
};

}  // namespace fp
