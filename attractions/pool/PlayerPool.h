#pragma once
// PlayerPool: a slide the player rides. Bumping into the pool's entry (a solid collider tagged
// "PlayerPool") or standing still in its zone (a trigger tagged "PlayerPool") starts the ride; either
// collider is a child of the pool's object, and PlayerManager takes the pool from that parent. The
// joystick goes away, the player jumps in and is carried along `slidePos` at 10 units per second
// with the carried stack hidden, then gets the controls back. Event "PlayerSlide" (no player action).
//
// Ride, n = slidePos.size() (at least 4), d = the player's distance to the next point (units):
//   1. event; wall off; joystick off; the body turns to point 1, the player turns to it (0.2 s); wait 0.2 s
//   2. "isJump"; the stack holder shrinks to 0 (0.2 s); the ride effect (pool slot 1) shows on the player
//   3. k = 0 … n − 3: the body faces point k + 1, the player turns to it over d/20 s and moves to
//      point k over d/10 s
//   4. to point n − 2 over d/10 s
//   5. "isIdle"; to the last point n − 1 over d/10 s
//   6. effect hidden; holder back to its scale (0.2 s); wall on; steering and joystick back
// A request during a ride changes nothing.
//
// The last point must lie outside every "PlayerPool" zone of the pool: a player set down inside one
// stands still in it and would ride again for ever. CheckRideEndsOutsideZone refuses such a scene
// (and one with fewer than four points) when it loads.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class Animator;
class Collider;
}  // namespace eng

namespace fp {

class PlayerManager;

class PlayerPool : public eng::ComponentOf<PlayerPool> {
public:
    static constexpr int kMinPoints = 4;
    static constexpr float kRideSpeed = 10.0f;   // units per second along the path
    static constexpr float kTurnSpeed = 20.0f;   // the turn toward the next point takes d / 20 s
    static constexpr float kBoardTime = 0.2f;    // seconds of the first turn, the wait and the stack's shrink
    static constexpr float kInstantTurn = 100.0f;  // LookTarget speed that turns at once

    std::vector<eng::Ref<eng::Object>> slidePos;  // the ride's path points, in order (scene)
    eng::Ref<eng::Collider> wallCollider;         // a barrier switched off during the ride (scene)
    bool isSlide = false;                         // a ride is under way

    // "slidePos", "wallCollider"
    void fields(eng::FieldVisitor& v) override;
    // A ride cut short (the pool leaves the active scene) gives the rider its controls back.
    void onDisable() override;

    // Starts a ride for `player` (its visual body `empty`, its animator `anim`) unless one is under way.
    void Slide(PlayerManager& player, eng::Object* empty, eng::Animator* anim);
    // Turns `who` about the vertical axis toward `lookTarget`: a spherical blend from the pool's own
    // rotation by frame time × `speed` (at most 1; 100 turns at once).
    void LookTarget(eng::Vec3 lookTarget, eng::Object& who, float speed);

    // Content rule checked on every scene before it wakes: each PlayerPool has at least four path
    // points, and its last one lies outside every trigger tagged "PlayerPool" among its children.
    // Throws eng::SceneError naming `sceneFile`, the pool and the zone.
    static void CheckRideEndsOutsideZone(const std::vector<eng::Object*>& roots, const std::string& sceneFile);

private:
    void GiveControlsBack(PlayerManager* player);
    eng::Ref<PlayerManager> rider_;  // the player of the ride under way
    eng::Vec3 holderScale_{1};       // the rider's stack holder's scale before the ride hid it
    bool holderHidden_ = false;      // the ride has shrunk the holder and not yet grown it back
    eng::Ref<eng::Object> effect_;   // the ride effect shown on the rider
    eng::Routine Ride(eng::Ref<PlayerManager> player, eng::Ref<eng::Object> empty, eng::Ref<eng::Animator> anim);
};

}  // namespace fp
