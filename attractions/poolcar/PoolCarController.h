#pragma once
// PoolCarController: one bumper boat of the pool cars. Its object carries the physics body, the
// capsule collider (off while docked) and the tag "PoolCar".
//
// Sections: timings · scene parts · state · lifecycle · operations.
//
// A ride (StartSliding), in seconds of game time (d the distance of the move in units):
//   1  the customer is SLIDING, its agent off                                           0.3
//   2  trigger "OnlyJump"; the customer becomes the car's child and moves to its centre over
//      d / 10, turning toward the car over 0.1; the car is taken                        d / 5
//   3  the customer leaves the line; the car's x tweens to its start x − 6 over 0.5     0.5
//   4  collider on, body dynamic, pushed with forceAmount in a random horizontal direction
//      (x and z each 0.5…1, each negated on a draw of 50…99 from 0…99, normalised)        5
//   5  collider off, body kinematic; the car glides back to its start pose over d / 5   d / 5
//   6  trigger "OnlyJump"; the customer moves to the stepping-off point over d / 5, leaves the car
//      and turns toward the point over d / 10                                           d / 5
//   7  the customer's agent on, GOINGOUTSIDE                                            1
//   8  the car is empty again.
//
// Cruising: after every frame of the ride the car moves at forceAmount / 50 units/s (mass 1, so the
// push of step 4 gives that speed on the next physics step) along its direction: the direction of
// its velocity, or, when the speed is near zero (the frame right after the push, or a head-on
// contact that took all of it), the last direction it had. It never stops and never reads a
// direction out of a zero vector.
//
// Bumps: on touching an object tagged "Wall" or "PoolCar" it takes a new random direction drawn as
// in step 4, turned away from the contact when it would point into it, at the cruising speed.
// Against a car, unless already tweening: a spin of 0…179 whole degrees about its up axis over 1 s,
// a swell to 1.2 × its start scale and back (0.2 s each way), and the bump effect at the other
// collider's point nearest to the car when the effect is free (it plays detached, and 2 s later
// comes back to the car).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class CapsuleCollider;
class Rigidbody;
}  // namespace eng

namespace fp {

class PoolCarConsumer;
class PoolCarMainManager;

class PoolCarController : public eng::ComponentOf<PoolCarController> {
public:
    static constexpr float kSeatWait = 0.3f;        // seconds before the customer jumps in
    static constexpr float kLaunchShift = 6.0f;     // units along −x from the dock into the pool
    static constexpr float kLaunchTime = 0.5f;      // seconds
    static constexpr float kRideTime = 5.0f;        // seconds of bumping around
    static constexpr float kLeaveWait = 1.0f;       // seconds after the customer walks off
    static constexpr float kCruiseDivisor = 50.0f;  // cruising speed = forceAmount / 50 units/s
    static constexpr float kStill = 1e-3f;          // units/s below which a speed gives no direction
    static constexpr float kSpinTime = 1.0f;        // seconds of a bump's spin
    static constexpr float kSwell = 1.2f;           // factor of a bump's swell
    static constexpr float kSwellTime = 0.2f;       // seconds each way
    static constexpr float kFxTime = 2.0f;          // seconds the bump effect stays detached

    // ---- scene parts ----
    eng::Ref<PoolCarMainManager> mainManager;
    float forceAmount = 150;                        // newtons of the push; cruising at forceAmount / 50
    eng::Ref<eng::Object> fx;                       // the bump effect (a child of the car)

    // ---- state ----
    bool isEmpty = true;                            // nobody aboard or boarding
    bool isSliding = false;                         // from the push to the end of the ride
    bool canFxPlay = true;                          // the bump effect is free
    eng::Vec3 startPos{0};                          // taken at start
    eng::Vec3 startRot{0};                          // degrees, taken at start
    eng::Vec3 startScale{1};                        // taken at start
    eng::Ref<eng::Rigidbody> rb;                    // on this object
    eng::Ref<eng::CapsuleCollider> capsuleCollider; // on this object
    eng::Vec3 direction{0};                         // unit, horizontal: the last good direction
    int bumps = 0;                                  // wall and car contacts in this level

    // "mainManager", "forceAmount", "fx", "isEmpty"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    void start() override;         // start pose and scale, body and collider (collider off, body kinematic)
    void lateUpdate() override;    // the cruising speed while the ride runs
    void onCollisionEnter(const eng::Collision& c) override;  // bumps

    // ---- operations ----
    // Starts a ride with `consumer` (steps above).
    void StartSliding(PoolCarConsumer& consumer);
    // Units per second of the cruise.
    float CruiseSpeed() const { return forceAmount / kCruiseDivisor; }
    // A random horizontal unit direction: x and z each 0.5…1, each negated on a draw of 50 or more
    // from 0…99.
    eng::Vec3 RandomDirection();
    // Sets the velocity to the cruise along the velocity's own direction, or along the last good
    // direction when the speed is near zero.
    void Cruise();

private:
    eng::Routine Ride(eng::Ref<PoolCarConsumer> consumer);
    eng::Routine PlayFx(eng::Vec3 at);
    bool riding() const;
};

}  // namespace fp
