#pragma once
// The scheduler behind Component::startRoutine. Slots are reused; a handle carries the slot's
// generation so that it never reaches a routine that replaced the one it named.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/Routine.h"

namespace eng {

class Component;
struct Time;

class RoutineScheduler;

struct RoutineEntry {
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle root;                 // owns the outermost coroutine frame
    coro::coroutine_handle<> leaf;         // the innermost coroutine, resumed when the wait ends
    Component* owner = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t index = 0;
    bool alive = false;
    bool resuming = false;
    bool stopRequested = false;         // stopped from inside its own step: goes when it suspends
    bool handedOver = false;            // `leaf` changed to a nested routine or its caller: resume again
    WaitKind wait = WaitKind::None;
    double until = 0;                     // time at which a seconds wait ends
    std::uint64_t frame = 0;              // frame at which the wait began
    bool (*check)(void*) = nullptr;
    void* checkArg = nullptr;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(&time) {}
    ~RoutineScheduler();

    RoutineHandle start(Component& owner, Routine r);
    void stop(RoutineHandle& h);
    void stopSlot(std::uint32_t index);
    bool running(const RoutineHandle& h) const;
    // Stops every routine of `owner`.
    void stopAll(Component& owner);
    void stopEverything();

    // Resumes routines whose frame, seconds or condition waits are over.
    void resumeFrameWaits();
    // Resumes routines waiting for a physics step.
    void resumePhysicsWaits();
    std::size_t runningCount() const { return liveCount_; }

    // Called by the awaiters.
    void suspend(RoutineEntry& e, coro::coroutine_handle<> leaf, const WaitAwaiter& w);

private:
    void resume(RoutineEntry& e);
    void finish(RoutineEntry& e);
    void grow();  // more free slots, and room for them in the lists
    static constexpr std::size_t kMinGrowth = 64;
    template <class Pred>
    void resumeWhere(Pred p);

    const Time* time_;
    std::deque<RoutineEntry> slots_;     // a deque: promises hold entry addresses
    std::vector<std::uint32_t> free_;
    struct Live {
        std::uint32_t index, generation;
    };
    std::vector<Live> order_;             // live routines in start order
    std::vector<Live> scratch_;
    std::size_t liveCount_ = 0;
};

}  // namespace eng
