#pragma once
// Routines: timed step sequences written as C++20 coroutines, owned by a component.
//
//   eng::Routine Pump::unbox() {
//       co_await eng::seconds(0.5f);      // game time
//       co_await eng::nextFrame();
//       co_await eng::until([&] { return !isBusy; });
//       co_await flyTo(target);           // another routine, run to its end
//   }
//   handle = startRoutine(unbox());        // runs at once up to its first wait
//
// A routine stops when its handle is stopped, when its component is destroyed, or when its
// object leaves the active hierarchy; disabling only the component does not stop it.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/Coroutine.h"

namespace eng {

class RoutineScheduler;
struct RoutineEntry;

enum class WaitKind : std::uint8_t { None, Frame, Seconds, UnscaledSeconds, PhysicsStep, Until };

class Routine {
public:
    struct promise_type {
        // g++ 12 would otherwise try to build the promise from the coroutine's arguments.
        promise_type() = default;
        RoutineEntry* entry = nullptr;              // the scheduler slot of the outermost routine
        coro::coroutine_handle<> continuation;       // the routine awaiting this one, if nested

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        // A finished nested routine hands its caller back to the scheduler, which resumes it at once.
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from the block pool: routines start often and must not hit the heap in steady state.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return bool(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine from another runs it in place until it ends. The hand-over goes through
    // the scheduler's resume loop rather than a tail call, so nesting needs no tail-call support
    // from the target and the stack stays flat however deep routines nest.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        void await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && noexcept { return Awaiter{h_}; }

private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// A handle to a running routine that cannot dangle: a slot index and its generation.
//
// A handle belongs to the component that started the routine. Copying a component (an object
// copied from a live template) must not let the copy stop the template's routine, so a copied
// handle names no routine; moving one hands the routine over.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(const RoutineHandle&) noexcept {}
    RoutineHandle& operator=(const RoutineHandle&) = delete;
    RoutineHandle(RoutineHandle&& o) noexcept
        : scheduler_(std::exchange(o.scheduler_, nullptr)), index_(o.index_), generation_(o.generation_) {}
    RoutineHandle& operator=(RoutineHandle&& o) noexcept {
        if (this != &o) {
            scheduler_ = std::exchange(o.scheduler_, nullptr);
            index_ = o.index_;
            generation_ = o.generation_;
        }
        return *this;
    }
    bool operator==(const RoutineHandle&) const = default;
    // True while the routine has not finished and was not stopped.
    bool running() const;
    // Stops the routine if it still runs; the handle then tests as not running.
    void stop();

private:
    friend class RoutineScheduler;
    RoutineScheduler* scheduler_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// ---- waits ----------------------------------------------------------------------------------

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    bool (*check)(void*) = nullptr;
    void* checkArg = nullptr;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Resume on the next frame.
inline WaitAwaiter nextFrame() { return {WaitKind::Frame}; }
// Resume on the first frame at which at least `s` seconds of game time have passed (0: next frame).
inline WaitAwaiter seconds(float s) { return {WaitKind::Seconds, s}; }
// The same on unscaled time: goes on while the time scale is 0.
inline WaitAwaiter secondsUnscaled(float s) { return {WaitKind::UnscaledSeconds, s}; }
// Resume after the next physics step's simulation and contact callbacks.
inline WaitAwaiter physicsStep() { return {WaitKind::PhysicsStep}; }

template <class F>
struct UntilAwaiter {
    F pred;
    WaitAwaiter inner{WaitKind::Until};
    // Always suspends: a condition already true is seen on the next frame, so a loop around it cannot spin.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        inner.check = [](void* p) { return static_cast<UntilAwaiter*>(p)->pred(); };
        inner.checkArg = this;
        inner.await_suspend(h);
    }
    void await_resume() const noexcept {}
};
// Resume on the first frame (checked after the per-frame calls) at which `pred()` is true.
template <class F>
UntilAwaiter<F> until(F pred) {
    return UntilAwaiter<F>{std::move(pred)};
}

}  // namespace eng
