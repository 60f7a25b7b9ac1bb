#pragma once
// JoystickMovement: walks its object in the joystick's ground direction through the CharacterMover on
// the same object (or by moving the transform when there is none) and turns it to face the way it goes.
//
// While `stopSteering` is set the joystick is ignored and the object stands, so tweens and cut scenes
// may move it. Other components read `moveDirection()` and `isMoving()` (animation, stack sway).
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace eng {

class CharacterMover;

class JoystickMovement : public ComponentOf<JoystickMovement> {
public:
    float speed = 6.0f;        // units per second at full deflection
    float turnSpeed = 720.0f;  // degrees per second toward the move direction; 0 turns at once
    bool stopSteering = false;

    void fields(FieldVisitor& v) override;
    void wake() override;
    void update() override;

    // Unit ground direction of the current move; zero while standing.
    Vec3 moveDirection() const { return moveDirection_; }
    bool isMoving() const { return moving_; }

private:
    CharacterMover* mover_ = nullptr;
    Vec3 moveDirection_{0};
    bool moving_ = false;
};

}  // namespace eng
