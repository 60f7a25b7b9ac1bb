/*
 * Turns a held press or steering keys into one joystick vector for the engine, with screen up
 * mapped to the camera's ground forward. Events only change stored state; a later apply() derives
 * the stick from it, rotates it with toGround() and writes the input.
 */
#include "app/desktop/FloatingJoystick.h"

#include <cmath>

#include "engine/Input.h"

namespace desk {

using eng::Vec2;
using eng::Vec3;

void FloatingJoystick::press(Vec2 point) {
    pressed_ = true;
    origin_ = pointer_ = point;
}

void FloatingJoystick::drag(Vec2 point) {
    if (pressed_) pointer_ = point;
}

void FloatingJoystick::release() { pressed_ = false; }

void FloatingJoystick::setKey(SteerKey key, bool down) { keys_[static_cast<int>(key)] = down; }

// wasSteering_ stays set, so the next apply() still sends the one release that stops movement.
void FloatingJoystick::reset() {
    pressed_ = false;
    for (bool& k : keys_) k = false;
}

Vec2 FloatingJoystick::knob() const {
    Vec2 d = pointer_ - origin_;
    float len = glm::length(d);
    if (len > radius_ && len > 0) d *= radius_ / len;
    return origin_ + d;
}

// A press outranks the keys even inside the dead zone. With radius 70, a drag of 140 points up
// gives (0, 1), while one under 8.4 points gives zero.
Vec2 FloatingJoystick::stick() const {
    if (pressed_) {
        Vec2 d = (knob() - origin_) / radius_;
        d.y = -d.y;  // screen y grows downwards
        if (glm::length(d) < kDeadZone) return Vec2(0);
        return d;
    }
    Vec2 k(0);
    if (keys_[static_cast<int>(SteerKey::Up)]) k.y += 1;
    if (keys_[static_cast<int>(SteerKey::Down)]) k.y -= 1;
    if (keys_[static_cast<int>(SteerKey::Right)]) k.x += 1;
    if (keys_[static_cast<int>(SteerKey::Left)]) k.x -= 1;
    float len = glm::length(k);
    // Diagonals shrink to length 1; opposite keys cancel to zero, which must not be divided.
    return len > 0 ? k / len : k;
}

bool FloatingJoystick::steering() const {
    if (pressed_) return true;
    for (bool k : keys_)
        if (k) return true;
    return false;
}

Vec2 FloatingJoystick::toGround(Vec2 screen, Vec3 cameraForward, Vec3 cameraUp) {
    Vec2 fwd(cameraForward.x, cameraForward.z);
    // Looking straight down, the top of the screen is the camera's up.
    if (glm::length(fwd) < 1e-3f) fwd = Vec2(cameraUp.x, cameraUp.z);
    if (glm::length(fwd) < 1e-6f) fwd = Vec2(0, 1);
    // Normalising stops the camera's pitch from slowing movement.
    fwd = glm::normalize(fwd);
    const Vec2 right(fwd.y, -fwd.x);  // up × forward, on the ground
    return right * screen.x + fwd * screen.y;
}

void FloatingJoystick::apply(eng::Input& input, Vec3 cameraForward, Vec3 cameraUp) {
    if (steering()) {
        input.setJoystick(toGround(stick(), cameraForward, cameraUp));
        wasSteering_ = true;
    } else if (wasSteering_) {
        input.release();
        wasSteering_ = false;
    }
}

}  // namespace desk
