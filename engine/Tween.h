#pragma once
// Tweens: values that glide from a start to an end over seconds, read as a sentence:
//
//   tweens.move(box, slot, 0.1f).ease(Ease::InSine).delay(0.2f).onComplete([this] { land(); });
//   tweens.value(agent, 0, 3.5f, 0.4f, [agent](float v) { agent->speed = v; }).unscaled();
//   tweens.cancel(box, /*complete=*/true);
//
// Sections: loop kinds · the handle · the manager (creating, cancelling, queries, the update).
//
// The rules every tween follows:
//   - Time is game time (time scale 0 freezes it) unless the tween is marked unscaled.
//   - The start value is read when the tween starts running, after its delay, not when it is made;
//     a zero delay starts it on the next update. A zero duration completes on the next update.
//   - A tween made inside an update (by a callback) first runs on the following update.
//   - Tweens run on inactive objects until cancelled; a destroyed target or owner cancels its tweens
//     silently (no completion callback).
//   - Per-axis tweens write only their axis, so tweens on different axes of one object combine;
//     when two tweens write the same value, the one made later wins.
//   - Callbacks run inside update (or inside the cancel that completes them) and may start, cancel
//     or complete any tween, their own included.
//   - The update allocates nothing: slots are pooled and handles carry the slot's generation, so a
//     handle to a finished tween never reaches the tween that reused its slot.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Ease.h"
#include "engine/InlineFunction.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {

class Object;
class TweenManager;

// Callbacks and setters keep their captures inside the tween's slot, so making a tween with a
// callback does not allocate either.
using TweenCallback = InlineFunction<void()>;
template <class T>
using TweenSetter = InlineFunction<void(T)>;

// How a tween with more than one play repeats: each play from the start again, or back and forth.
enum class LoopType { Restart, PingPong };

// A handle to one tween, and the builder that sets its options. Small, copyable, never dangles:
// once the tween has finished or was cancelled every call is a no-op. The options are meant for the
// sentence that makes the tween; a delay set after the tween has started does nothing.
class TweenHandle {
public:
    TweenHandle() = default;  // names no tween

    // The curve from start to end (default OutQuad).
    TweenHandle ease(Ease e) const;
    // Seconds to wait before starting (same clock as the tween); negative reads as 0.
    TweenHandle delay(float seconds) const;
    // Number of plays, -1 for endless (default 1). PingPong with 2 goes there and back.
    TweenHandle loops(int plays, LoopType type = LoopType::Restart) const;
    // Runs once when the last play ends (or when the tween is cancelled with completion).
    TweenHandle onComplete(TweenCallback f) const;
    // Runs every update while the tween runs (not during its delay), after the value is written.
    TweenHandle onUpdate(TweenCallback f) const;
    // Runs on unscaled time: goes on while the time scale is 0 (UI).
    TweenHandle unscaled(bool on = true) const;
    // A number to cancel or query the tween by (0 is none).
    TweenHandle setId(int id) const;
    // The object the tween is cancelled and queried with, in addition to its target. The tween is
    // also cancelled when this object is destroyed.
    TweenHandle owner(Ref<Object> o) const;

    // True while the tween exists: delayed or running.
    bool running() const;
    // Stops the tween; with `complete` it first jumps to its end value and runs onComplete.
    void cancel(bool complete = false) const;

    explicit operator bool() const { return running(); }

private:
    friend class TweenManager;
    TweenHandle(TweenManager* m, std::uint32_t index, std::uint32_t generation)
        : manager_(m), index_(index), generation_(generation) {}
    TweenManager* manager_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 is none; slots start at 1
};

namespace detail {
struct TweenSlot;
enum class TweenKind : std::uint8_t;
}  // namespace detail

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // ---- transform tweens: world units, degrees, seconds; a null target makes no tween ----
    // World position to `to`.
    TweenHandle move(Ref<Object> target, Vec3 to, float seconds);
    // Local position (relative to the parent) to `to`.
    TweenHandle localMove(Ref<Object> target, Vec3 to, float seconds);
    // One axis of the world position; the other axes stay free for other tweens.
    TweenHandle moveX(Ref<Object> target, float to, float seconds);
    TweenHandle moveY(Ref<Object> target, float to, float seconds);
    TweenHandle moveZ(Ref<Object> target, float to, float seconds);
    // One axis of the local position.
    TweenHandle localMoveX(Ref<Object> target, float to, float seconds);
    TweenHandle localMoveY(Ref<Object> target, float to, float seconds);
    TweenHandle localMoveZ(Ref<Object> target, float to, float seconds);
    // World position by `offset` from where the tween starts.
    TweenHandle moveBy(Ref<Object> target, Vec3 offset, float seconds);
    // World position to `to` in `jumps` hops, each rising `height` world units above the straight
    // line (up is world +Y). The ease shapes the whole path; jumps below 1 read as 1.
    TweenHandle jump(Ref<Object> target, Vec3 to, float height, float seconds, int jumps = 1);
    // World rotation to Euler angles in degrees, the shortest way round.
    TweenHandle rotate(Ref<Object> target, Vec3 eulerDegrees, float seconds);
    // Local rotation to Euler angles in degrees, the shortest way round.
    TweenHandle localRotate(Ref<Object> target, Vec3 eulerDegrees, float seconds);
    // Turns by `degrees` about `axis` (the object's own axis, or a world axis with `worldAxis`);
    // any angle, so 360 is a full turn. A zero axis makes no tween.
    TweenHandle rotateBy(Ref<Object> target, Vec3 axis, float degrees, float seconds, bool worldAxis = false);
    // Local scale to `to` (a factor, 1 is the original size).
    TweenHandle scale(Ref<Object> target, Vec3 to, float seconds);
    TweenHandle scale(Ref<Object> target, float to, float seconds) { return scale(target, Vec3(to), seconds); }
    // One axis of the local scale.
    TweenHandle scaleX(Ref<Object> target, float to, float seconds);
    TweenHandle scaleY(Ref<Object> target, float to, float seconds);
    TweenHandle scaleZ(Ref<Object> target, float to, float seconds);
    // Local scale kicked by `amount` and shaken back to where it started, `vibrato` swings.
    TweenHandle punchScale(Ref<Object> target, Vec3 amount, float seconds, int vibrato = 6);
    // Local position kicked by `amount` (parent units) and shaken back, `vibrato` swings.
    TweenHandle punchPosition(Ref<Object> target, Vec3 amount, float seconds, int vibrato = 6);

    // ---- value tweens: `set` receives the eased value every update. `owner` (may be null) is the
    // object the tween is cancelled with and dies with. ----
    TweenHandle value(Ref<Object> owner, float from, float to, float seconds, TweenSetter<float> set);
    TweenHandle color(Ref<Object> owner, Color from, Color to, float seconds, TweenSetter<Color> set);
    TweenHandle vec3(Ref<Object> owner, Vec3 from, Vec3 to, float seconds, TweenSetter<Vec3> set);

    // ---- cancelling ----
    // Every tween whose target or owner is `o`; with `complete` each jumps to its end value (the end
    // of its last play: a ping-pong with an even count ends at its start, an endless tween at its
    // end point) and runs onComplete. Tweens started by those callbacks keep running.
    // Returns how many stopped.
    int cancel(const Object* o, bool complete = false);
    // Every tween with that id (0 matches none).
    int cancelById(int id, bool complete = false);
    // One tween; a stale handle is ignored.
    void cancel(const TweenHandle& h, bool complete = false);
    // Every tween, none completed.
    void cancelAll();

    // ---- queries ----
    // A tween (delayed or running) has `o` as its target or owner.
    bool isTweening(const Object* o) const;
    bool isTweeningId(int id) const;
    // Tweens that exist, delayed ones included; those of a destroyed target no longer count.
    std::size_t runningCount() const;

    // ---- the frame's tween phase: seconds of game time and of real time ----
    void update(float dt, float unscaledDt);

private:
    friend class TweenHandle;
    struct Live {
        std::uint32_t index, generation;
    };
    detail::TweenSlot* slotOf(const TweenHandle& h);
    const detail::TweenSlot* slotOf(const TweenHandle& h) const;
    TweenHandle make(detail::TweenKind kind, Ref<Object> target, float seconds);
    TweenHandle makeValue(detail::TweenKind kind, Ref<Object> owner, float seconds);
    TweenHandle makeAxis(detail::TweenKind kind, int axis, Ref<Object> target, float to, float seconds);
    // Advances one tween; false when it is gone.
    bool step(Live live, float dt, float unscaledDt);
    void capture(detail::TweenSlot& s);
    // Writes the value at value fraction `f`; false when a setter cancelled the tween.
    bool apply(Live live, float f);
    // Frees the slot; its callbacks are destroyed here unless they are running.
    void release(detail::TweenSlot& s);
    void finish(Live live, bool jumpToEnd);
    template <class Match>
    int cancelWhere(Match match, bool complete);

    std::vector<detail::TweenSlot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<Live> order_;  // tweens in creation order; stale entries are dropped by update
    int walking_ = 0;  // > 0 while update or a cancel walks order_: it may grow but not shrink
};

}  // namespace eng
