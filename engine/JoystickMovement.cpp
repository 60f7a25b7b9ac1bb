/*
 * Turns the stick's deflection into one ground step and one turn per update. wake() caches the
 * mover that update() prefers for the step. The direction and moving flag are rewritten on each
 * update, so they describe the latest one.
 */
#include "engine/JoystickMovement.h"

#include <cmath>

#include "engine/CharacterMover.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"

namespace eng {

void JoystickMovement::fields(FieldVisitor& v) {
    v.field("speed", speed);
    v.field("turnSpeed", turnSpeed);
    v.field("stopSteering", stopSteering);
}

void JoystickMovement::wake() { mover_ = get<CharacterMover>(); }

void JoystickMovement::update() {
    Vec2 stick = engine().input().joystick();
    float amount = glm::length(stick);
    if (stopSteering || amount < 1e-3f) {
        moving_ = false;
        moveDirection_ = Vec3(0);
        return;
    }
    Vec3 dir(stick.x / amount, 0, stick.y / amount);
    moving_ = true;
    moveDirection_ = dir;
    // dir has unit length, so amount sets the pace: at speed 6, half deflection walks 3 units per
    // second.
    Vec3 delta = dir * (speed * amount * time().deltaTime);
    if (mover_ && mover_->enabled()) {
        mover_->move(delta);
    } else {
        object().translate(delta);
    }
    Quat want = lookRotation(dir);
    if (turnSpeed <= 0) {
        object().setRotation(want);
        return;
    }
    Quat have = object().rotation();
    float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(have) * want)));
    float step = turnSpeed * time().deltaTime;
    // The tests keep step / angle below 1 and its divisor above zero.
    object().setRotation(angle <= step || angle < 1e-3f ? want : glm::slerp(have, want, step / angle));
}

}  // namespace eng
