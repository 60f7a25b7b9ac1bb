#pragma once
// Haptics: a light impact pulse with a global switch. Every pulse is also reported to `onPulse`
// (the engine logs it as a "haptic" event), so headless runs can see them.
#include <functional>

namespace eng {

class Haptics {
public:
    virtual ~Haptics() = default;
    // A light pulse, when haptics are on.
    void lightPulse() {
        if (!enabled_) return;
        ++pulses_;
        if (onPulse) onPulse();
        pulse();
    }
    std::function<void()> onPulse;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    int pulses() const { return pulses_; }

protected:
    virtual void pulse() {}

private:
    bool enabled_ = true;
    int pulses_ = 0;
};

}  // namespace eng
