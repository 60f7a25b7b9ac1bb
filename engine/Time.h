#pragma once
#include <cstdint>

namespace eng {

// The clock every component reads. Game time is scaled by `timeScale` (0 stops it);
// unscaled time keeps running for UI and advertisements.
struct Time {
    float deltaTime = 0;          // seconds of game time this frame; the physics step (0.02) inside physics calls
    float unscaledDeltaTime = 0;  // seconds of real time this frame
    float timeScale = 1;          // 0 stops game time: physics, scaled waits and tweens stand still
    float fixedDeltaTime = 0.02f; // seconds of game time per physics step
    double time = 0;              // seconds of game time since the engine started
    double unscaledTime = 0;      // seconds of unscaled time since the engine started
    double fixedTime = 0;         // seconds of game time simulated by physics steps
    std::uint64_t frameCount = 0; // frames run so far
    std::uint64_t fixedStepCount = 0; // physics steps run so far
    bool inFixedStep = false;     // true while physics-step calls and contact callbacks run
    int maxStepsPerFrame = 8;     // physics steps per frame at most, so a slow frame cannot spiral (caps deltaTime)
    int targetFrameRate = -1;     // frames per second the window should aim at; ignored headless
};

}  // namespace eng
