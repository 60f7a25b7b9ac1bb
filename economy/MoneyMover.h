#pragma once
// MoneyMover: one money note, worth `moneyValue`.
//
// Physical notes (pasiveMoney false) burst out of a money pile: when shown they go to layer 6, their
// sphere trigger is on and the body gets a random push up and out and a random spin. When the
// player comes into the sphere (and pickup is allowed) the trigger switches off and the note flies to
// 1 unit above the player's feet at `speed`; touching the player's body collects it. Hiding a
// physical note stops it and takes it off the pool's count of shown notes (activeMoneyCount).
// Passive notes are flown by code (SetTarget) from a register or an attraction and are collected
// when they reach the player's trigger; hiding one resets its scale and, unless VIP, its value to 1.
// Collecting is PlayerManager::GetNonPhysicalMoney.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class Rigidbody;
class SphereCollider;
}  // namespace eng

namespace fp {

class ObjectType;
class PlayerManager;

class MoneyMover : public eng::ComponentOf<MoneyMover> {
public:
    static constexpr int kGroundLayer = 6;        // collision layer of a note on its way or on the ground
    static constexpr int kStackLayer = 10;        // collision layer of a note on the player's stack
    static constexpr float kPushForce = 175;      // newtons per unit of the random push
    static constexpr float kSpinTorque = 75;      // per unit of the random spin
    static constexpr float kPickupLock = 1.0f;    // seconds PickupChangeDelay forbids collecting
    static inline const eng::Vec3 kAimAbove{0, 1, 0};  // the note flies to this far above its target

    int moneyValue = 1;                  // what the note is worth (scene: the VIP note's value)
    float speed = 12;                    // units/s toward the target (scene)
    bool hasTarget = false;              // flying toward playerTransform
    eng::Ref<eng::Object> playerTransform;  // the target
    bool canPickup = true;               // may be collected now
    bool pasiveMoney = false;            // flown by code rather than burst from a pile (scene)
    bool vipMoney = false;               // a VIP note: keeps its value when collected (scene)
    bool freshSpawn = true;              // not hidden yet since it was made
    eng::Ref<ObjectType> type;           // its item component (kind Money)
    eng::Ref<eng::Rigidbody> rb;
    eng::Ref<eng::SphereCollider> sphereColl;
    eng::Ref<PlayerManager> player;      // found at wake-up

    // "moneyValue", "speed", "pasiveMoney", "vipMoney"
    void fields(eng::FieldVisitor& v) override;
    void wake() override;       // find the item, body, sphere trigger and the player
    void onEnable() override;   // shown: layer 6; a physical note bursts out
    void onDisable() override;  // hidden: stop, reset, leave the shown count
    void update() override;     // the flight toward the target
    void onTriggerStay(eng::Collider& other) override;     // the player comes near / a passive note arrives
    void onCollisionEnter(const eng::Collision& c) override;  // a physical note touches the player

    // Flies toward `target` from now on (passive notes sent to the player).
    void SetTarget(eng::Object* target);
    // A note leaving a pile or a payer: a random hop up (2 to 2.5 units, up to 1 aside), spun, and
    // just before it lands (kFlyAfter) the flight to `target`, who is credited on arrival.
    void HopThenFlyTo(eng::Ref<eng::Object> target);
    static constexpr float kHopTime = 0.5f;     // seconds of the hop
    static constexpr float kFlyAfter = 0.45f;   // seconds after the hop starts the flight begins
    static constexpr float kHopHeight = 1.0f;   // world units the hop arcs above its straight line
    // Forbids collecting for 1 s of game time.
    eng::Routine PickupChangeDelay();
    // Kinematic, no target, layer 10: ready to lie on the player's stack.
    void PrepareForStack();

private:
    PlayerManager* findPlayer();
};

}  // namespace fp
