#pragma once
// Input: the floating joystick's state as the game sees it. The window front end, the input
// timeline and the autopilot all steer through here, so the game cannot tell them apart.
#include <string>
#include <utility>

#include "engine/Math.h"

namespace eng {

class Input {
public:
    // Direction on the ground plane (x, z), length 0..1; zero when released.
    Vec2 joystick() const { return enabled_ ? joystick_ : Vec2(0); }
    bool held() const { return enabled_ && held_; }
    // Hold the joystick in a direction (clamped to length 1); (0, 0) releases it.
    void setJoystick(Vec2 dir) {
        float len = glm::length(dir);
        if (len > 1) dir /= len;
        joystick_ = dir;
        held_ = len > 1e-6f;
    }
    void release() { setJoystick(Vec2(0)); }
    // A disabled joystick reads as released (cut scenes, victory rides).
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    // How to steer with the front end in use, in a few words, for the game's hint before the first
    // move. A touch screen's unless the front end says otherwise (the window adds its keys).
    const std::string& steerHint() const { return steerHint_; }
    void setSteerHint(std::string text) { steerHint_ = std::move(text); }

    static constexpr const char* kTouchHint = "Drag to move";

private:
    Vec2 joystick_{0};
    bool held_ = false;
    bool enabled_ = true;
    std::string steerHint_ = kTouchHint;
};

}  // namespace eng
