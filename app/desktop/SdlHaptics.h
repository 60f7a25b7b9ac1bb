#pragma once
// SdlHaptics: the light pulse as a short rumble on every connected game controller or haptic
// device that has one; with none connected the pulse does nothing (the count still goes up).
#include <vector>

#include "engine/Haptics.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace desk {

class SdlHaptics final : public eng::Haptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    // Opens the devices connected now (call again when one is plugged in or removed).
    void refresh();
    // Devices that can rumble.
    int deviceCount() const { return static_cast<int>(controllers_.size() + haptics_.size()); }

    static constexpr float kStrength = 0.35f;   // 0..1 of the motor's range: a light tap
    static constexpr unsigned kMillis = 40;     // pulse length

protected:
    void pulse() override;

private:
    void closeAll();
    std::vector<_SDL_GameController*> controllers_;
    std::vector<_SDL_Haptic*> haptics_;
    bool started_ = false;
};

}  // namespace desk
