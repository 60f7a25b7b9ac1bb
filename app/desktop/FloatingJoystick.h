#pragma once
// FloatingJoystick: the on-screen stick that appears wherever a press lands.
//
// Press (mouse or touch) anywhere that is not a button: the stick's base appears there; dragging
// moves the knob up to `radius` screen points away and sets the direction; releasing stops. WASD
// and the arrow keys steer too when no press is held. The screen direction becomes a ground
// direction from the camera's view: screen up is the camera's forward on the ground.
//
// apply() writes eng::Input only while the player steers here and once when they let go, so an
// input timeline or the autopilot can steer the rest of the time.
#include "engine/Math.h"

namespace eng {
class Input;
}

namespace desk {

enum class SteerKey { Up, Down, Left, Right };

class FloatingJoystick {
public:
    explicit FloatingJoystick(float radius = 70) : radius_(radius) {}

    // Pointer positions in screen points, y down (SDL's window coordinates).
    void press(eng::Vec2 point);
    void drag(eng::Vec2 point);
    void release();
    void setKey(SteerKey key, bool down);
    // Lets go of everything (focus lost: key-up events would never come).
    void reset();

    bool pressed() const { return pressed_; }
    eng::Vec2 origin() const { return origin_; }
    // The knob's position: the pointer, kept within `radius` of the origin.
    eng::Vec2 knob() const;
    float radius() const { return radius_; }
    // Screen direction, x right and y up, length 0..1 (0 inside the dead zone).
    eng::Vec2 stick() const;
    bool steering() const;

    // Ground direction (x, z) for a screen direction under a camera looking along `cameraForward`.
    static eng::Vec2 toGround(eng::Vec2 screen, eng::Vec3 cameraForward, eng::Vec3 cameraUp = eng::kUp);
    // Steers `input` (see above).
    void apply(eng::Input& input, eng::Vec3 cameraForward, eng::Vec3 cameraUp = eng::kUp);

    static constexpr float kDeadZone = 0.12f;  // fraction of the radius that reads as no input

private:
    float radius_;
    bool pressed_ = false;
    eng::Vec2 origin_{0}, pointer_{0};
    bool keys_[4] = {false, false, false, false};
    bool wasSteering_ = false;
};

}  // namespace desk
