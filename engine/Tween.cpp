#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"

// Sections: the slot · the handle · creating · the update · writing values · cancelling · queries.

namespace eng {

namespace detail {

enum class TweenKind : std::uint8_t {
    Move, LocalMove, MoveAxis, LocalMoveAxis, MoveBy, Jump,
    Rotate, LocalRotate, RotateBy,
    Scale, ScaleAxis, PunchScale, PunchPosition,
    Value, Color, Vec3,
};

struct TweenSlot {
    std::uint32_t generation = 1;  // bumped on every release, never 0, so that 0 can mean no tween
    bool alive = false;
    bool started = false;          // the delay is over and the start value was read
    bool unscaled = false;
    bool hasTarget = false;        // a target or owner was given: its loss cancels the tween
    bool hasOwner = false;
    bool worldAxis = false;        // rotateBy about a world axis
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    std::uint8_t axis = 0;         // 0, 1, 2 for the per-axis kinds
    int plays = 1;                 // -1: endless
    int playsDone = 0;             // endless tweens keep only its parity
    int count = 1;                 // jumps, or punch swings
    int id = 0;
    float duration = 0;            // seconds per play
    float delayLeft = 0;           // seconds
    float elapsed = 0;             // seconds into the current play
    float height = 0;              // jump arc, world units
    Vec4 from{0}, to{0};           // xyz for vectors, x for scalars, rgba for colours
    Quat qFrom{1, 0, 0, 0}, qTo{1, 0, 0, 0};
    Ref<Object> target, owner;
    TweenSetter<float> setFloat;
    TweenSetter<eng::Vec3> setVec3;
    TweenSetter<eng::Color> setColor;
    TweenCallback onUpdate, onComplete;
};

}  // namespace detail

using detail::TweenKind;
using detail::TweenSlot;

namespace {

// Frame times summed in floats fall short of a round duration by a few ulps (6 × 1/60 s < 0.1 s);
// this much is taken as arrived, so a 0.1 s tween ends on the sixth 1/60 s frame.
constexpr float kSlack = 1e-6f;
constexpr float kPi = 3.14159265358979f;

float sanitizeSeconds(float s) { return s > 0 && std::isfinite(s) ? s : 0.0f; }

// Exact at both ends: a * 1 + b * 0 is a, a * 0 + b * 1 is b.
template <class V>
V mixExact(V a, V b, float f) {
    return a * (1 - f) + b * f;
}

Quat slerpExact(Quat a, Quat b, float f) {
    if (f == 0) return a;
    if (f == 1) return b;
    return glm::slerp(a, b, f);
}

// Marks a walk over order_ for its scope, even when a callback throws.
struct Walk {
    int& depth;
    explicit Walk(int& d) : depth(d) { ++depth; }
    ~Walk() { --depth; }
};

// Calls a callback stored in a slot without keeping it there while it runs: the callback may make
// tweens (the slot vector can grow) or cancel its own tween (the slot is cleared). It goes back
// unless it was replaced or its tween is gone. False when the tween is gone.
template <class Fn, class... A>
bool callOut(std::vector<TweenSlot>& slots, std::uint32_t index, std::uint32_t generation, Fn TweenSlot::*member,
             A... args) {
    if (!(slots[index].*member)) return true;
    Fn fn = std::move(slots[index].*member);
    slots[index].*member = nullptr;
    fn(args...);
    TweenSlot& s = slots[index];
    if (!s.alive || s.generation != generation) return false;
    if (!(s.*member)) s.*member = std::move(fn);
    return true;
}

}  // namespace

// ---- the handle ---------------------------------------------------------------------------------

TweenHandle TweenHandle::ease(Ease e) const {
    if (auto* s = manager_ ? manager_->slotOf(*this) : nullptr) s->ease = e;
    return *this;
}

TweenHandle TweenHandle::delay(float seconds) const {
    if (auto* s = manager_ ? manager_->slotOf(*this) : nullptr)
        if (!s->started) s->delayLeft = sanitizeSeconds(seconds);
    return *this;
}

TweenHandle TweenHandle::loops(int plays, LoopType type) const {
    if (auto* s = manager_ ? manager_->slotOf(*this) : nullptr) {
        s->plays = plays < 0 ? -1 : std::max(plays, 1);
        s->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::onComplete(TweenCallback f) const {
    if (auto* s = manager_ ? manager_->slotOf(*this) : nullptr) s->onComplete = std::move(f);
    return *this;
}

TweenHandle TweenHandle::onUpdate(TweenCallback f) const {
    if (auto* s = manager_ ? manager_->slotOf(*this) : nullptr) s->onUpdate = std::move(f);
    return *this;
}

TweenHandle TweenHandle::unscaled(bool on) const {
    if (auto* s = manager_ ? manager_->slotOf(*this) : nullptr) s->unscaled = on;
    return *this;
}

TweenHandle TweenHandle::setId(int id) const {
    if (auto* s = manager_ ? manager_->slotOf(*this) : nullptr) s->id = id;
    return *this;
}

TweenHandle TweenHandle::owner(Ref<Object> o) const {
    if (auto* s = manager_ ? manager_->slotOf(*this) : nullptr) {
        s->hasOwner = static_cast<bool>(o);
        s->owner = std::move(o);
    }
    return *this;
}

bool TweenHandle::running() const { return manager_ && manager_->slotOf(*this) != nullptr; }

void TweenHandle::cancel(bool complete) const {
    if (manager_) manager_->cancel(*this, complete);
}

// ---- creating -----------------------------------------------------------------------------------

TweenManager::TweenManager() {
    // A busy level keeps a few hundred tweens alive; growing past this is fine, only slower once.
    slots_.reserve(512);
    free_.reserve(512);
    order_.reserve(512);
}

TweenManager::~TweenManager() = default;

TweenSlot* TweenManager::slotOf(const TweenHandle& h) {
    if (h.manager_ != this || h.index_ >= slots_.size()) return nullptr;
    TweenSlot& s = slots_[h.index_];
    return s.alive && s.generation == h.generation_ ? &s : nullptr;
}

const TweenSlot* TweenManager::slotOf(const TweenHandle& h) const {
    return const_cast<TweenManager*>(this)->slotOf(h);
}

TweenHandle TweenManager::makeValue(TweenKind kind, Ref<Object> owner, float seconds) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        // Releases push onto free_, which must not allocate inside an update.
        if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
    }
    TweenSlot& s = slots_[index];
    const std::uint32_t generation = s.generation;
    s = TweenSlot{};
    s.generation = generation;
    s.alive = true;
    s.kind = kind;
    s.duration = sanitizeSeconds(seconds);
    s.hasOwner = static_cast<bool>(owner);
    s.owner = std::move(owner);
    order_.push_back({index, generation});
    return TweenHandle(this, index, generation);
}

TweenHandle TweenManager::make(TweenKind kind, Ref<Object> target, float seconds) {
    if (!target) return {};
    TweenHandle h = makeValue(kind, nullptr, seconds);
    TweenSlot& s = slots_[h.index_];
    s.hasTarget = true;
    s.target = std::move(target);
    return h;
}

TweenHandle TweenManager::move(Ref<Object> target, Vec3 to, float seconds) {
    TweenHandle h = make(TweenKind::Move, std::move(target), seconds);
    if (auto* s = slotOf(h)) s->to = Vec4(to, 0);
    return h;
}

TweenHandle TweenManager::localMove(Ref<Object> target, Vec3 to, float seconds) {
    TweenHandle h = make(TweenKind::LocalMove, std::move(target), seconds);
    if (auto* s = slotOf(h)) s->to = Vec4(to, 0);
    return h;
}

TweenHandle TweenManager::makeAxis(TweenKind kind, int axis, Ref<Object> target, float to, float seconds) {
    TweenHandle h = make(kind, std::move(target), seconds);
    if (auto* s = slotOf(h)) {
        s->axis = static_cast<std::uint8_t>(axis);
        s->to.x = to;
    }
    return h;
}

TweenHandle TweenManager::moveX(Ref<Object> t, float to, float s) { return makeAxis(TweenKind::MoveAxis, 0, std::move(t), to, s); }
TweenHandle TweenManager::moveY(Ref<Object> t, float to, float s) { return makeAxis(TweenKind::MoveAxis, 1, std::move(t), to, s); }
TweenHandle TweenManager::moveZ(Ref<Object> t, float to, float s) { return makeAxis(TweenKind::MoveAxis, 2, std::move(t), to, s); }
TweenHandle TweenManager::localMoveX(Ref<Object> t, float to, float s) {
    return makeAxis(TweenKind::LocalMoveAxis, 0, std::move(t), to, s);
}
TweenHandle TweenManager::localMoveY(Ref<Object> t, float to, float s) {
    return makeAxis(TweenKind::LocalMoveAxis, 1, std::move(t), to, s);
}
TweenHandle TweenManager::localMoveZ(Ref<Object> t, float to, float s) {
    return makeAxis(TweenKind::LocalMoveAxis, 2, std::move(t), to, s);
}
TweenHandle TweenManager::scaleX(Ref<Object> t, float to, float s) { return makeAxis(TweenKind::ScaleAxis, 0, std::move(t), to, s); }
TweenHandle TweenManager::scaleY(Ref<Object> t, float to, float s) { return makeAxis(TweenKind::ScaleAxis, 1, std::move(t), to, s); }
TweenHandle TweenManager::scaleZ(Ref<Object> t, float to, float s) { return makeAxis(TweenKind::ScaleAxis, 2, std::move(t), to, s); }

TweenHandle TweenManager::moveBy(Ref<Object> target, Vec3 offset, float seconds) {
    TweenHandle h = make(TweenKind::MoveBy, std::move(target), seconds);
    if (auto* s = slotOf(h)) s->to = Vec4(offset, 0);  // becomes the end point when the tween starts
    return h;
}

TweenHandle TweenManager::jump(Ref<Object> target, Vec3 to, float height, float seconds, int jumps) {
    TweenHandle h = make(TweenKind::Jump, std::move(target), seconds);
    if (auto* s = slotOf(h)) {
        s->to = Vec4(to, 0);
        s->height = std::isfinite(height) ? height : 0.0f;
        s->count = std::max(jumps, 1);
    }
    return h;
}

TweenHandle TweenManager::rotate(Ref<Object> target, Vec3 eulerDegrees, float seconds) {
    TweenHandle h = make(TweenKind::Rotate, std::move(target), seconds);
    if (auto* s = slotOf(h)) s->qTo = fromEuler(eulerDegrees);
    return h;
}

TweenHandle TweenManager::localRotate(Ref<Object> target, Vec3 eulerDegrees, float seconds) {
    TweenHandle h = make(TweenKind::LocalRotate, std::move(target), seconds);
    if (auto* s = slotOf(h)) s->qTo = fromEuler(eulerDegrees);
    return h;
}

TweenHandle TweenManager::rotateBy(Ref<Object> target, Vec3 axis, float degrees, float seconds, bool worldAxis) {
    const float len = glm::length(axis);
    if (!(len > 1e-6f) || !std::isfinite(len)) return {};
    TweenHandle h = make(TweenKind::RotateBy, std::move(target), seconds);
    if (auto* s = slotOf(h)) {
        s->to = Vec4(axis / len, std::isfinite(degrees) ? degrees : 0.0f);
        s->worldAxis = worldAxis;
    }
    return h;
}

TweenHandle TweenManager::scale(Ref<Object> target, Vec3 to, float seconds) {
    TweenHandle h = make(TweenKind::Scale, std::move(target), seconds);
    if (auto* s = slotOf(h)) s->to = Vec4(to, 0);
    return h;
}

TweenHandle TweenManager::punchScale(Ref<Object> target, Vec3 amount, float seconds, int vibrato) {
    TweenHandle h = make(TweenKind::PunchScale, std::move(target), seconds);
    if (auto* s = slotOf(h)) {
        s->to = Vec4(amount, 0);
        s->count = std::max(vibrato, 1);
    }
    return h;
}

TweenHandle TweenManager::punchPosition(Ref<Object> target, Vec3 amount, float seconds, int vibrato) {
    TweenHandle h = make(TweenKind::PunchPosition, std::move(target), seconds);
    if (auto* s = slotOf(h)) {
        s->to = Vec4(amount, 0);
        s->count = std::max(vibrato, 1);
    }
    return h;
}

TweenHandle TweenManager::value(Ref<Object> owner, float from, float to, float seconds,
                                TweenSetter<float> set) {
    TweenHandle h = makeValue(TweenKind::Value, std::move(owner), seconds);
    TweenSlot& s = slots_[h.index_];
    s.from.x = from;
    s.to.x = to;
    s.setFloat = std::move(set);
    return h;
}

TweenHandle TweenManager::color(Ref<Object> owner, Color from, Color to, float seconds,
                                TweenSetter<Color> set) {
    TweenHandle h = makeValue(TweenKind::Color, std::move(owner), seconds);
    TweenSlot& s = slots_[h.index_];
    s.from = Vec4(from.r, from.g, from.b, from.a);
    s.to = Vec4(to.r, to.g, to.b, to.a);
    s.setColor = std::move(set);
    return h;
}

TweenHandle TweenManager::vec3(Ref<Object> owner, Vec3 from, Vec3 to, float seconds, TweenSetter<Vec3> set) {
    TweenHandle h = makeValue(TweenKind::Vec3, std::move(owner), seconds);
    TweenSlot& s = slots_[h.index_];
    s.from = Vec4(from, 0);
    s.to = Vec4(to, 0);
    s.setVec3 = std::move(set);
    return h;
}

// ---- the update ---------------------------------------------------------------------------------

void TweenManager::update(float dt, float unscaledDt) {
    if (walking_ > 0) return;  // a callback cannot run the tween phase again
    const Walk walk(walking_);
    // Tweens made by callbacks land past `n`: they wait for the next update. Survivors are
    // compacted in place; a cancel from a callback meanwhile may see an entry twice, which the
    // generation check makes harmless.
    const std::size_t n = order_.size();
    std::size_t keep = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Live live = order_[i];
        if (step(live, dt, unscaledDt)) order_[keep++] = live;
    }
    for (std::size_t i = n; i < order_.size(); ++i) order_[keep++] = order_[i];
    order_.resize(keep);
}

bool TweenManager::step(Live live, float dt, float unscaledDt) {
    TweenSlot& s = slots_[live.index];
    if (!s.alive || s.generation != live.generation) return false;
    if ((s.hasTarget && !s.target) || (s.hasOwner && !s.owner)) {
        release(s);
        return false;
    }
    float t = s.unscaled ? unscaledDt : dt;
    if (!(t > 0)) t = 0;
    if (!s.started) {
        s.delayLeft -= t;
        if (s.delayLeft > kSlack) return true;
        t = std::max(0.0f, -s.delayLeft);  // the part of this frame past the delay counts
        s.delayLeft = 0;
        s.started = true;
        capture(s);
    }

    s.elapsed += t;
    bool backward;
    float u;  // time fraction into the current play
    if (s.duration <= 0) {
        // A zero-length play ends on the update it starts in, showing its end.
        backward = s.loopType == LoopType::PingPong && (s.playsDone & 1);
        u = 1;
        s.elapsed = 0;
        s.playsDone = s.plays < 0 ? (s.playsDone + 1) & 1 : s.playsDone + 1;
        if (s.plays >= 0 && s.playsDone >= s.plays) {
            finish(live, true);
            return false;
        }
    } else {
        if (s.elapsed + kSlack >= s.duration) {
            const float crossed = std::floor((s.elapsed + kSlack) / s.duration);
            if (s.plays >= 0 && static_cast<float>(s.playsDone) + crossed >= static_cast<float>(s.plays)) {
                s.playsDone = s.plays;
                finish(live, true);
                return false;
            }
            s.playsDone = s.plays < 0 ? (s.playsDone + static_cast<int>(std::fmod(crossed, 2.0f))) & 1
                                      : s.playsDone + static_cast<int>(crossed);
            s.elapsed = std::max(0.0f, s.elapsed - crossed * s.duration);
        }
        backward = s.loopType == LoopType::PingPong && (s.playsDone & 1);
        u = std::min(1.0f, s.elapsed / s.duration);
    }

    const float f = applyEase(s.ease, backward ? 1 - u : u);
    if (!apply(live, f)) return false;
    return callOut(slots_, live.index, live.generation, &TweenSlot::onUpdate);
}

void TweenManager::finish(Live live, bool fromUpdate) {
    TweenSlot& s = slots_[live.index];
    if (!s.started) {
        s.started = true;
        capture(s);
    }
    // The end of the last play: ping-pong with an even number of plays ends where it began;
    // an endless tween completed by a cancel ends at its forward end.
    const bool endsAtStart = s.loopType == LoopType::PingPong && s.plays > 0 && s.plays % 2 == 0;
    if (!apply(live, endsAtStart ? 0.0f : 1.0f)) return;
    if (fromUpdate && !callOut(slots_, live.index, live.generation, &TweenSlot::onUpdate)) return;
    TweenSlot& done = slots_[live.index];
    TweenCallback complete = std::move(done.onComplete);
    done.onComplete = nullptr;
    release(done);
    if (complete) complete();
}

void TweenManager::release(TweenSlot& s) {
    if (!s.alive) return;
    s.alive = false;
    if (++s.generation == 0) s.generation = 1;
    s.target.reset();
    s.owner.reset();
    s.setFloat = nullptr;
    s.setVec3 = nullptr;
    s.setColor = nullptr;
    s.onUpdate = nullptr;
    s.onComplete = nullptr;
    free_.push_back(static_cast<std::uint32_t>(&s - slots_.data()));
}

// ---- writing values -----------------------------------------------------------------------------

void TweenManager::capture(TweenSlot& s) {
    Object* o = s.target.get();
    if (!o) return;
    switch (s.kind) {
        case TweenKind::Move:
        case TweenKind::Jump: s.from = Vec4(o->position(), 0); break;
        case TweenKind::MoveBy:
            s.from = Vec4(o->position(), 0);
            s.to = s.from + Vec4(Vec3(s.to), 0);
            break;
        case TweenKind::LocalMove:
        case TweenKind::PunchPosition: s.from = Vec4(o->localPosition(), 0); break;
        case TweenKind::MoveAxis: s.from.x = o->position()[s.axis]; break;
        case TweenKind::LocalMoveAxis: s.from.x = o->localPosition()[s.axis]; break;
        case TweenKind::Rotate: s.qFrom = o->rotation(); break;
        case TweenKind::LocalRotate: s.qFrom = o->localRotation(); break;
        case TweenKind::RotateBy: s.qFrom = s.worldAxis ? o->rotation() : o->localRotation(); break;
        case TweenKind::Scale:
        case TweenKind::PunchScale: s.from = Vec4(o->localScale(), 0); break;
        case TweenKind::ScaleAxis: s.from.x = o->localScale()[s.axis]; break;
        case TweenKind::Value:
        case TweenKind::Color:
        case TweenKind::Vec3: break;  // their start was given
    }
}

bool TweenManager::apply(Live live, float f) {
    TweenSlot& s = slots_[live.index];
    switch (s.kind) {
        case TweenKind::Value:
            return callOut(slots_, live.index, live.generation, &TweenSlot::setFloat, mixExact(s.from.x, s.to.x, f));
        case TweenKind::Vec3:
            return callOut(slots_, live.index, live.generation, &TweenSlot::setVec3,
                           Vec3(mixExact(s.from, s.to, f)));
        case TweenKind::Color: {
            const Vec4 c = mixExact(s.from, s.to, f);
            return callOut(slots_, live.index, live.generation, &TweenSlot::setColor, Color{c.r, c.g, c.b, c.a});
        }
        default: break;
    }

    Object* o = s.target.get();
    if (!o) return true;  // completing a tween whose target is gone writes nothing
    const Vec3 from(s.from), to(s.to);
    switch (s.kind) {
        case TweenKind::Move:
        case TweenKind::MoveBy: o->setPosition(mixExact(from, to, f)); break;
        case TweenKind::LocalMove: o->setLocalPosition(mixExact(from, to, f)); break;
        case TweenKind::MoveAxis: {
            Vec3 p = o->position();
            p[s.axis] = mixExact(s.from.x, s.to.x, f);
            o->setPosition(p);
            break;
        }
        case TweenKind::LocalMoveAxis: {
            Vec3 p = o->localPosition();
            p[s.axis] = mixExact(s.from.x, s.to.x, f);
            o->setLocalPosition(p);
            break;
        }
        case TweenKind::Jump: {
            // Each hop is a parabola over its share of the path, 0 at its ends and `height` midway.
            const float along = std::clamp(f, 0.0f, 1.0f) * static_cast<float>(s.count);
            const float phase = along - std::floor(along);
            Vec3 p = mixExact(from, to, f);
            p.y += s.height * 4 * phase * (1 - phase);
            o->setPosition(p);
            break;
        }
        case TweenKind::Rotate: o->setRotation(slerpExact(s.qFrom, s.qTo, f)); break;
        case TweenKind::LocalRotate: o->setLocalRotation(slerpExact(s.qFrom, s.qTo, f)); break;
        case TweenKind::RotateBy: {
            const Quat turn = glm::angleAxis(glm::radians(s.to.w * f), to);
            if (s.worldAxis)
                o->setRotation(turn * s.qFrom);
            else
                o->setLocalRotation(s.qFrom * turn);
            break;
        }
        case TweenKind::Scale: o->setLocalScale(mixExact(from, to, f)); break;
        case TweenKind::ScaleAxis: {
            Vec3 sc = o->localScale();
            sc[s.axis] = mixExact(s.from.x, s.to.x, f);
            o->setLocalScale(sc);
            break;
        }
        case TweenKind::PunchScale:
        case TweenKind::PunchPosition: {
            // A sine of `count` half swings, fading linearly to nothing at the end.
            const float kick = std::sin(f * static_cast<float>(s.count) * kPi) * (1 - f);
            const Vec3 v = from + to * kick;
            if (s.kind == TweenKind::PunchScale)
                o->setLocalScale(v);
            else
                o->setLocalPosition(v);
            break;
        }
        case TweenKind::Value:
        case TweenKind::Color:
        case TweenKind::Vec3: break;
    }
    return true;
}

// ---- cancelling ---------------------------------------------------------------------------------

template <class Match>
int TweenManager::cancelWhere(Match match, bool complete) {
    int count = 0;
    // Tweens started by completion callbacks land past `n` and are left running.
    const std::size_t n = order_.size();
    const Walk walk(walking_);
    for (std::size_t i = 0; i < n; ++i) {
        const Live live = order_[i];
        TweenSlot& s = slots_[live.index];
        if (!s.alive || s.generation != live.generation || !match(s)) continue;
        ++count;
        if (complete)
            finish(live, false);
        else
            release(s);
    }
    return count;
}

int TweenManager::cancel(const Object* o, bool complete) {
    if (!o) return 0;
    return cancelWhere([o](const TweenSlot& s) { return s.target.get() == o || s.owner.get() == o; }, complete);
}

int TweenManager::cancelById(int id, bool complete) {
    if (id == 0) return 0;
    return cancelWhere([id](const TweenSlot& s) { return s.id == id; }, complete);
}

void TweenManager::cancel(const TweenHandle& h, bool complete) {
    TweenSlot* s = slotOf(h);
    if (!s) return;
    if (complete)
        finish({h.index_, h.generation_}, false);
    else
        release(*s);
}

void TweenManager::cancelAll() {
    for (TweenSlot& s : slots_) release(s);
    if (walking_ == 0) order_.clear();
}

// ---- queries ------------------------------------------------------------------------------------

bool TweenManager::isTweening(const Object* o) const {
    if (!o) return false;
    for (const TweenSlot& s : slots_)
        if (s.alive && (s.target.get() == o || s.owner.get() == o)) return true;
    return false;
}

bool TweenManager::isTweeningId(int id) const {
    if (id == 0) return false;
    for (const TweenSlot& s : slots_)
        if (s.alive && s.id == id) return true;
    return false;
}

std::size_t TweenManager::runningCount() const {
    // Tweens whose target or owner was destroyed are dropped at the next update; they no longer count.
    std::size_t n = 0;
    for (const TweenSlot& s : slots_)
        if (s.alive && !(s.hasTarget && !s.target) && !(s.hasOwner && !s.owner)) ++n;
    return n;
}

}  // namespace eng
