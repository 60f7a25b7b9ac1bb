#include "engine/Routine.h"

#include <cstdio>
#include <exception>
#include <new>
#include <typeinfo>

#include "engine/BlockPool.h"
#include "engine/Component.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"

namespace eng {

// ---- coroutine frames ---------------------------------------------------------------------------
// Routines start all the time; their frames come from the engine's block pool, so a steady game
// does not ask the heap for them.

void* Routine::promise_type::operator new(std::size_t size) { return blockpool::take(size); }

void Routine::promise_type::operator delete(void* p, std::size_t size) { blockpool::give(p, size); }

void Routine::promise_type::unhandled_exception() {
    const char* owner = (entry && entry->owner) ? typeid(*entry->owner).name() : "?";
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "routine of %s stopped by an exception: %s\n", owner, e.what());
    } catch (...) {
        std::fprintf(stderr, "routine of %s stopped by an exception\n", owner);
    }
}

void Routine::promise_type::FinalAwaiter::await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (!p.continuation || !p.entry) return;
    p.entry->leaf = p.continuation;
    p.entry->handedOver = true;
}

void Routine::Awaiter::await_suspend(Handle parent) noexcept {
    RoutineEntry* e = parent.promise().entry;
    child.promise().entry = e;
    child.promise().continuation = parent;
    if (!e) return;  // outside the scheduler nothing resumes: it stays suspended, like a wait
    e->leaf = child;
    e->handedOver = true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineEntry* e = h.promise().entry;
    if (!e) return;  // a routine resumed outside the scheduler: it simply stays suspended
    e->scheduler->suspend(*e, h, *this);
}

bool RoutineHandle::running() const { return scheduler_ && scheduler_->running(*this); }

void RoutineHandle::stop() {
    if (scheduler_) scheduler_->stop(*this);
}

// ---- scheduler --------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { stopEverything(); }

RoutineHandle RoutineScheduler::start(Component& owner, Routine r) {
    RoutineHandle h;
    if (!r.valid()) return h;
    if (free_.empty()) grow();
    const std::uint32_t index = free_.back();
    free_.pop_back();
    RoutineEntry& e = slots_[index];
    e.scheduler = this;
    e.root = r.release();
    e.leaf = e.root;
    e.owner = &owner;
    e.alive = true;
    e.stopRequested = false;
    e.wait = WaitKind::None;
    e.root.promise().entry = &e;
    owner.routines_.push_back(index);
    order_.push_back({index, e.generation});
    ++liveCount_;
    h.scheduler_ = this;
    h.index_ = index;
    h.generation_ = e.generation;
    resume(e);
    return h;
}

void RoutineScheduler::grow() {
    // Half as many again as there are (at least 64): a park reaching a new peak of routines finds
    // the slots and the lists' room there. The new slots go on the free list lowest last, so they
    // are used in index order, as if each were added when first needed.
    const std::size_t had = slots_.size();
    const std::size_t more = had / 2 < kMinGrowth ? kMinGrowth : had / 2;
    free_.reserve(had + more);
    for (std::size_t i = 0; i < more; ++i) {
        slots_.emplace_back();
        slots_.back().index = static_cast<std::uint32_t>(had + i);
    }
    for (std::size_t i = more; i-- > 0;) free_.push_back(static_cast<std::uint32_t>(had + i));
    order_.reserve(2 * (had + more));
    scratch_.reserve(2 * (had + more));
}

bool RoutineScheduler::running(const RoutineHandle& h) const {
    if (h.index_ >= slots_.size()) return false;
    const RoutineEntry& e = slots_[h.index_];
    return e.alive && !e.stopRequested && e.generation == h.generation_;
}

void RoutineScheduler::stop(RoutineHandle& h) {
    if (running(h)) stopSlot(h.index_);
    h = RoutineHandle{};
}

void RoutineScheduler::stopSlot(std::uint32_t index) {
    RoutineEntry& e = slots_[index];
    if (!e.alive) return;
    if (e.resuming) {
        e.stopRequested = true;  // its frame is on the stack: destroy it once it suspends
        return;
    }
    finish(e);
}

void RoutineScheduler::stopAll(Component& owner) {
    // finish() edits owner.routines_, so take them from the back.
    while (!owner.routines_.empty()) {
        std::uint32_t idx = owner.routines_.back();
        RoutineEntry& e = slots_[idx];
        if (e.resuming) {
            e.stopRequested = true;
            owner.routines_.pop_back();
            e.owner = nullptr;
            continue;
        }
        finish(e);
    }
}

void RoutineScheduler::stopEverything() {
    for (auto& e : slots_)
        if (e.alive && !e.resuming) finish(e);
}

void RoutineScheduler::suspend(RoutineEntry& e, coro::coroutine_handle<> leaf, const WaitAwaiter& w) {
    e.leaf = leaf;
    e.wait = w.kind;
    e.check = w.check;
    e.checkArg = w.checkArg;
    switch (w.kind) {
        case WaitKind::Seconds: e.until = time_->time + w.seconds; break;
        case WaitKind::UnscaledSeconds: e.until = time_->unscaledTime + w.seconds; break;
        default: e.until = 0; break;
    }
    e.frame = (w.kind == WaitKind::PhysicsStep) ? time_->fixedStepCount : time_->frameCount;
}

void RoutineScheduler::resume(RoutineEntry& e) {
    e.wait = WaitKind::None;
    e.resuming = true;
    do {
        e.handedOver = false;
        e.leaf.resume();
    } while (e.handedOver && !e.stopRequested);
    e.resuming = false;
    if (e.stopRequested || e.root.done()) finish(e);
}

void RoutineScheduler::finish(RoutineEntry& e) {
    if (!e.alive) return;
    e.alive = false;
    e.wait = WaitKind::None;
    ++e.generation;
    if (e.owner) {
        auto& list = e.owner->routines_;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == e.index) {
                list[i] = list.back();
                list.pop_back();
                break;
            }
    }
    e.owner = nullptr;
    Routine::Handle root = e.root;
    e.root = {};
    e.leaf = {};
    --liveCount_;
    free_.push_back(e.index);
    if (root) root.destroy();  // may run destructors that stop other routines: state is settled first
}

template <class Pred>
void RoutineScheduler::resumeWhere(Pred p) {
    // Compact the start order, then walk a copy so that routines started meanwhile wait their turn.
    std::size_t w = 0;
    for (Live l : order_) {
        const RoutineEntry& e = slots_[l.index];
        if (e.alive && e.generation == l.generation) order_[w++] = l;
    }
    order_.resize(w);
    scratch_.assign(order_.begin(), order_.end());
    for (Live l : scratch_) {
        RoutineEntry& e = slots_[l.index];
        if (!e.alive || e.generation != l.generation || e.stopRequested || e.resuming) continue;
        if (p(e)) resume(e);
    }
}

void RoutineScheduler::resumeFrameWaits() {
    const std::uint64_t frame = time_->frameCount;
    const double now = time_->time;
    const double unscaled = time_->unscaledTime;
    constexpr double kEps = 1e-6;  // frames of 1/60 s must add up to a 0.1 s wait after 6 frames
    resumeWhere([&](RoutineEntry& e) {
        if (e.frame >= frame) return false;
        switch (e.wait) {
            case WaitKind::Frame: return true;
            case WaitKind::Seconds: return now + kEps >= e.until;
            case WaitKind::UnscaledSeconds: return unscaled + kEps >= e.until;
            case WaitKind::Until: return e.check(e.checkArg);
            default: return false;
        }
    });
}

void RoutineScheduler::resumePhysicsWaits() {
    const std::uint64_t step = time_->fixedStepCount;
    resumeWhere([&](RoutineEntry& e) { return e.wait == WaitKind::PhysicsStep && e.frame < step; });
}

}  // namespace eng
