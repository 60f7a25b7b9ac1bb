#pragma once
// Wall-clock timing for the benchmarks: std::chrono::steady_clock, never CPU time, so that a figure
// such as game seconds per wall second means what it says on a machine that also waits or shares.
//
// DetourStepTimer times the Detour crowd step inside NavCrowd::update (through the crowd's step
// probe): the baseline a crowd frame is compared with, taken in the very frame measured, on the same
// agents with the same targets.
#include <chrono>

#include "engine/NavCrowd.h"

namespace benchclock {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct DetourStepTimer {
    double seconds = 0;  // wall seconds inside Detour's crowd step since attach (or the last reset)
    long long steps = 0;
    Clock::time_point began{};

    void attach(eng::NavCrowd& crowd) { crowd.setDetourStepProbe(&probe, this); }
    static void detach(eng::NavCrowd& crowd) { crowd.setDetourStepProbe(nullptr, nullptr); }
    void reset() {
        seconds = 0;
        steps = 0;
    }
    static void probe(void* self, bool after) {
        auto& t = *static_cast<DetourStepTimer*>(self);
        if (!after) {
            t.began = Clock::now();
            return;
        }
        t.seconds += secondsSince(t.began);
        ++t.steps;
    }
};

}  // namespace benchclock
