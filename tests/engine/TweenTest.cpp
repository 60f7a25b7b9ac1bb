/*
 * Checks the ease curves as pure functions, then the tween manager inside a running engine. A
 * tween test creates objects, starts tweens through the manager and chains options on the returned
 * handle, then advances time by whole frames or by calling update directly and looks at what was
 * written. With frames of 1/60 s the durations become frame counts, and most expected values
 * follow from those. Later groups cover cancelling, time scaling, destroyed targets, and callbacks
 * that start or cancel tweens while an update is under way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace glm {
// GoogleTest finds PrintTo through the namespace of the argument, so it has to sit in glm beside
// vec3. Without it a failed comparison would print the raw bytes of the vector.
inline void PrintTo(const vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace glm

namespace {

using namespace eng;

// Six of these make 0.1 s and thirty make 0.5 s, which is how the durations below turn into frame
// counts.
constexpr float kFrame = 1.0f / 60;

// Compares axis by axis with a tolerance, for values that come out of interpolation or rotation
// arithmetic. Where a tween has to land on a value exactly, the tests use EXPECT_EQ instead.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A real engine, driven a frame at a time, with the tween phase where the frame puts it.
struct Fixture {
    // Must stay the first member: the two references below are bound from it, and members are
    // initialised in declaration order.
    Engine engine{EngineConfig{}};
    World& world = engine.world();
    TweenManager& tweens = engine.tweens();
    void frames(int n, float seconds = kFrame) {
        for (int i = 0; i < n; ++i) engine.runFrame(seconds);
    }
};

// ---- eases ----------------------------------------------------------------------------------------

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The cast needs the enumerators to run from 0 to kEaseCount - 1 without gaps.
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(easeName(e)));
        // Exact equality on purpose: a curve built from sines or powers could miss 0 or 1 by a
        // rounding step, and tweens must end precisely on their target.
        EXPECT_EQ(applyEase(e, 0.0f), 0.0f);
        EXPECT_EQ(applyEase(e, 1.0f), 1.0f);
        EXPECT_EQ(applyEase(e, -0.5f), 0.0f);  // clamped
        EXPECT_EQ(applyEase(e, 1.5f), 1.0f);
        // Continuous near the pinned ends: no curve jumps onto them (Circ is steepest, √(2·10⁻⁴)).
        EXPECT_NEAR(applyEase(e, 1e-4f), 0.0f, 0.02f);
        // √(2·10⁻⁴) is about 0.0141, so 0.02 leaves room for the steepest curve and still catches
        // a visible jump.
        EXPECT_NEAR(applyEase(e, 1 - 1e-4f), 1.0f, 0.02f);
    }
}

TEST(Ease, MidpointsMatchThePennerCurves) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // In-out curves are also sampled away from the middle, because a symmetric one gives 0.5 at t
    // = 0.5 whatever its power. InOutQuad at 0.25 is 2 · 0.25² = 0.125, and InOutQuart at 0.75 is
    // 1 - 0.5⁴ / 2 = 0.96875. Out curves mirror their In partner: OutBack at 0.5 is 1 -
    // (-0.0876975).
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, (1 - std::sqrt(0.5f)) / 2},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InBack, 0.5f, -0.0876975f},   // dips below the start
        {Ease::OutBack, 0.5f, 1.0876975f},   // overshoots the end
        {Ease::OutElastic, 0.5f, 1.015625f}, // 2^-5 · sin(150°) past the end
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InExpo, 0.5f, 1.0f / 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(easeName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRejected) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        // The lookup returns an optional; an empty one compares unequal to any ease, so a name
        // that is not found fails here too.
        EXPECT_EQ(easeFromName(easeName(e)), e);
    }
    EXPECT_EQ(easeName(Ease::OutQuad), "OutQuad");
    // Matching is case-sensitive, and a miss is reported as an empty optional instead of falling
    // back to some default curve.
    EXPECT_FALSE(easeFromName("outquad").has_value());
    EXPECT_FALSE(easeFromName("").has_value());
}

// ---- moving and completing ----------------------------------------------------------------------

TEST(Tween, MoveReachesItsTargetExactlyAndCompletesOnce) {
    Fixture f;
    Object& box = f.world.create("box");
    box.setPosition({1, 2, 3});
    int completed = 0;
    // These components have no exact binary form, so start + (target - start) may round to a
    // neighbouring float. The equality check below therefore asks for the target itself to be
    // written at the end.
    const Vec3 target{4.3f, -1.7f, 0.1f};
    f.tweens.move(&box, target, 0.1f).ease(Ease::InSine).onComplete([&] { ++completed; });
    // Five frames are about 0.083 s, one frame short of the duration.
    f.frames(5);
    EXPECT_NE(box.position(), target);
    EXPECT_EQ(completed, 0);
    f.frames(1);  // 6 × 1/60 s = 0.1 s
    EXPECT_EQ(box.position(), target);
    EXPECT_EQ(completed, 1);
    // Further frames must not repeat the callback; the finished tween has left the running set.
    f.frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(f.tweens.runningCount(), 0u);
}

TEST(Tween, DefaultEaseIsOutQuad) {
    Fixture f;
    float v = -1;
    // No ease is set, so the default applies: OutQuad half way is 1 - 0.5² = 0.75, where Linear
    // would give 0.5. A value tween runs without a target object.
    f.tweens.value(nullptr, 0, 1, 0.1f, [&](float x) { v = x; });
    f.frames(3);  // half way in time
    EXPECT_NEAR(v, 0.75f, 1e-4f);
}

TEST(Tween, DelayWaitsAndTheStartIsReadWhenItEnds) {
    Fixture f;
    Object& box = f.world.create("box");
    int completed = 0;
    // Twelve frames of delay, then six of movement; onComplete waits for both.
    f.tweens.move(&box, {10, 0, 0}, 0.1f).ease(Ease::Linear).delay(0.2f).onComplete([&] { ++completed; });
    f.frames(6);
    box.setPosition({5, 0, 0});  // moved by someone else while the tween waits
    f.frames(6);                 // 0.2 s: the delay is over, the tween starts from x = 5
    expectNear(box.position(), {5, 0, 0});
    // Half of the way from 5 to 10 is 7.5. A start read when the tween was made, at x = 0, would
    // give 5 here.
    f.frames(3);
    expectNear(box.position(), {7.5f, 0, 0});
    EXPECT_EQ(completed, 0);
    f.frames(3);
    EXPECT_EQ(box.position(), Vec3(10, 0, 0));
    EXPECT_EQ(completed, 1);
}

TEST(Tween, ZeroDurationCompletesOnTheNextUpdate) {
    Fixture f;
    Object& box = f.world.create("box");
    int completed = 0;
    // Creating the tween writes nothing, even with no duration; the box stays put until the
    // manager updates.
    f.tweens.move(&box, {0, 3, 0}, 0.0f).onComplete([&] { ++completed; });
    EXPECT_EQ(box.position(), Vec3(0));
    // An update in which no time passes is enough to finish it, so progress must not be worked out
    // by dividing by the duration.
    f.tweens.update(0, 0);
    EXPECT_EQ(box.position(), Vec3(0, 3, 0));
    EXPECT_EQ(completed, 1);
}

TEST(Tween, LoopCountsCountPlays) {
    struct Case {
        int plays;
        LoopType type;
        int framesToComplete;  // 6 frames per 0.1 s play
        float end;
        float atFrame9;        // half way through the second play, if there is one
    };
    // The count is the total number of plays, not the extra repeats. An even number of ping-pong
    // plays ends on the start value, an odd number on the end value. Frame 9 is three frames into
    // the second play, where rising and falling both give 0.5; the single play is over by then and
    // its last field is not read.
    const Case cases[] = {
        {1, LoopType::Restart, 6, 1, 1},
        {2, LoopType::Restart, 12, 1, 0.5f},
        {2, LoopType::PingPong, 12, 0, 0.5f},
        {3, LoopType::PingPong, 18, 1, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("plays " + std::to_string(c.plays) + (c.type == LoopType::PingPong ? " ping-pong" : " restart"));
        Fixture f;
        float v = -1;
        int completed = 0;
        f.tweens.value(nullptr, 0, 1, 0.1f, [&](float x) { v = x; })
            .ease(Ease::Linear)
            .loops(c.plays, c.type)
            .onComplete([&] { ++completed; });
        // Stops one frame short, so the checks after the loop pin completion to exactly the
        // expected frame, neither early nor late.
        for (int frame = 1; frame < c.framesToComplete; ++frame) {
            f.frames(1);
            if (frame == 9) {
                EXPECT_NEAR(v, c.atFrame9, 1e-4f);
            }
        }
        EXPECT_EQ(completed, 0);
        f.frames(1);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(v, c.end);
    }
}

TEST(Tween, PingPongOfTwoReturnsAMoveToItsStart) {
    Fixture f;
    Object& box = f.world.create("box");
    box.setPosition({1, 1, 1});
    // The return leg needs the start position that was read when the tween began; the caller gives
    // just the far end.
    f.tweens.move(&box, {3, 1, 1}, 0.1f).loops(2, LoopType::PingPong);
    f.frames(6);
    // Frame 6 falls on the turn between the plays, so it is compared with a tolerance, while the
    // end of the last play must be the exact start.
    expectNear(box.position(), {3, 1, 1});
    f.frames(6);
    EXPECT_EQ(box.position(), Vec3(1, 1, 1));
    EXPECT_FALSE(f.tweens.isTweening(&box));
}

TEST(Tween, EndlessLoopKeepsRunningUntilCancelled) {
    Fixture f;
    Object& ring = f.world.create("ring");
    int completed = 0;
    // A count of -1 repeats without end. Passing from one turn to the next is not a completion,
    // and neither is a plain cancel, so the counter stays at 0 throughout.
    TweenHandle h = f.tweens.rotateBy(&ring, kUp, 360, 0.5f).ease(Ease::Linear).loops(-1).onComplete([&] {
        ++completed;
    });
    f.frames(600);  // 10 s: twenty turns
    EXPECT_TRUE(h.running());
    EXPECT_TRUE(f.tweens.isTweening(&ring));
    EXPECT_EQ(completed, 0);
    h.cancel();
    EXPECT_FALSE(h.running());
    EXPECT_EQ(f.tweens.runningCount(), 0u);
    EXPECT_EQ(completed, 0);
}

// ---- cancelling -----------------------------------------------------------------------------------

TEST(Tween, CancelWithCompleteJumpsToTheEndAndCallsBack) {
    Fixture f;
    Object& box = f.world.create("box");
    int completed = 0;
    float v = 0;
    f.tweens.move(&box, {0, 0, 8}, 1.0f).onComplete([&] { ++completed; });
    // The setter writes a local variable, but naming the box as target ties the tween to it, so
    // cancelling by object finds this one as well.
    f.tweens.value(&box, 0, 5, 1.0f, [&](float x) { v = x; }).onComplete([&] { ++completed; });
    f.frames(10);
    // Returns how many tweens were stopped. With true, the end values are written and the
    // callbacks run inside this call; no frame passes before the checks.
    EXPECT_EQ(f.tweens.cancel(&box, true), 2);
    EXPECT_EQ(box.position(), Vec3(0, 0, 8));
    EXPECT_EQ(v, 5.0f);
    EXPECT_EQ(completed, 2);
    // Later frames must not complete them a second time.
    f.frames(5);
    EXPECT_EQ(completed, 2);
}

TEST(Tween, CancelWithoutCompleteLeavesTheValueAndSkipsTheCallback) {
    Fixture f;
    Object& box = f.world.create("box");
    int completed = 0;
    f.tweens.move(&box, {0, 0, 8}, 1.0f).onComplete([&] { ++completed; });
    f.frames(10);
    // Ten frames into a tween of sixty. The position is kept so that the check below can show that
    // cancelling neither snaps to the end nor restores the start.
    const Vec3 midway = box.position();
    EXPECT_GT(midway.z, 0.0f);
    EXPECT_EQ(f.tweens.cancel(&box), 1);
    f.frames(10);
    EXPECT_EQ(box.position(), midway);
    EXPECT_EQ(completed, 0);
}

TEST(Tween, CompletingADelayedRelativeTweenStartsItWhereTheTargetIsThen) {
    Fixture f;
    Object& box = f.world.create("box");
    // Three frames cover 0.05 s of the 1 s delay, so this tween has not read its start when it is
    // cancelled.
    f.tweens.moveBy(&box, {0, 2, 0}, 0.5f).delay(1.0f);
    f.frames(3);
    box.setPosition({1, 0, 0});
    // Completing has to start the tween first: it reads the box at (1, 0, 0) and adds (0, 2, 0). A
    // start taken at creation would have ended at (0, 2, 0).
    f.tweens.cancel(&box, true);
    EXPECT_EQ(box.position(), Vec3(1, 2, 0));
}

TEST(Tween, CancelByHandleAndByIdStopOnlyThoseTweens) {
    Fixture f;
    Object& box = f.world.create("box");
    // Three tweens share one object, so cancelling by object would stop them all. One is stopped
    // by handle, one by id, and the third has to survive both.
    TweenHandle a = f.tweens.moveX(&box, 5, 1.0f);
    f.tweens.moveY(&box, 5, 1.0f).setId(7);
    TweenHandle c = f.tweens.moveZ(&box, 5, 1.0f);
    f.tweens.cancel(a);
    EXPECT_FALSE(a.running());
    EXPECT_TRUE(f.tweens.isTweeningId(7));
    // Completing by id puts y on 5 at once; the handle cancel above asked for no completion.
    EXPECT_EQ(f.tweens.cancelById(7, true), 1);
    EXPECT_EQ(box.position().y, 5.0f);
    EXPECT_TRUE(c.running());
    EXPECT_EQ(f.tweens.runningCount(), 1u);
}

TEST(Tween, StaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
    Fixture f;
    Object& box = f.world.create("box");
    // Finishes in the update below, which frees its slot for the next tween while this handle
    // still refers to it.
    TweenHandle old = f.tweens.move(&box, {1, 0, 0}, 0.0f);
    f.tweens.update(0, 0);
    EXPECT_FALSE(old.running());
    TweenHandle fresh = f.tweens.move(&box, {2, 0, 0}, 1.0f);
    // If the old handle matched on the slot alone, this would complete the new tween, and the
    // setters below would change its ease and delay it by 5 s. Calls on an outdated handle are
    // ignored, chained ones included.
    old.cancel(true);
    old.ease(Ease::Linear).delay(5);
    EXPECT_TRUE(fresh.running());
    EXPECT_FALSE(TweenHandle{}.running());
    TweenHandle{}.cancel();  // a handle to nothing is a no-op
}

// ---- queries ----------------------------------------------------------------------------------------

TEST(Tween, RunningCountAndIsTweeningIncludeDelayedTweens) {
    Fixture f;
    Object& box = f.world.create("box");
    Object& agent = f.world.create("agent");
    Object& idle = f.world.create("idle");
    f.tweens.scale(&box, 2.0f, 0.5f).delay(1.0f);
    f.tweens.value(&agent, 0, 1, 0.5f, [](float) {});
    EXPECT_EQ(f.tweens.runningCount(), 2u);
    // 0.1 s is less than the 1 s delay and less than the 0.5 s duration, so both tweens still
    // count.
    f.frames(6);
    EXPECT_EQ(f.tweens.runningCount(), 2u);
    EXPECT_TRUE(f.tweens.isTweening(&box));
    EXPECT_EQ(box.localScale(), Vec3(1));  // still waiting
    EXPECT_TRUE(f.tweens.isTweening(&agent));
    EXPECT_FALSE(f.tweens.isTweening(&idle));
    EXPECT_FALSE(f.tweens.isTweening(nullptr));
    f.tweens.cancelAll();
    EXPECT_EQ(f.tweens.runningCount(), 0u);
    EXPECT_FALSE(f.tweens.isTweening(&box));
}

TEST(Tween, OwnerCancelsATweenOfAnotherTarget) {
    Fixture f;
    Object& box = f.world.create("box");
    Object& carrier = f.world.create("carrier");
    // Gives the tween a second object to answer to: queries and cancels by the carrier match it,
    // although it moves the box.
    f.tweens.move(&box, {3, 0, 0}, 1.0f).owner(&carrier);
    EXPECT_TRUE(f.tweens.isTweening(&carrier));
    EXPECT_EQ(f.tweens.cancel(&carrier), 1);
    EXPECT_FALSE(f.tweens.isTweening(&box));
}

// ---- time ---------------------------------------------------------------------------------------------

TEST(Tween, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    Fixture f;
    Object& world = f.world.create("world item");
    Object& ui = f.world.create("ui item");
    f.tweens.move(&world, {1, 0, 0}, 0.1f);
    // Advances with real frame time, so it still plays while the game is paused.
    f.tweens.move(&ui, {1, 0, 0}, 0.1f).unscaled();
    f.engine.time().timeScale = 0;
    // 0.5 s of real time, five times what the unscaled tween needs, while the scaled one receives
    // none and stays at its start without being dropped.
    f.frames(30);
    EXPECT_EQ(world.position(), Vec3(0));
    EXPECT_EQ(ui.position(), Vec3(1, 0, 0));
    EXPECT_TRUE(f.tweens.isTweening(&world));
    f.engine.time().timeScale = 1;
    // The paused tween still needs its full six frames, which shows that no time built up during
    // the freeze.
    f.frames(6);
    EXPECT_EQ(world.position(), Vec3(1, 0, 0));
}

TEST(Tween, TimeScaleStretchesScaledTweens) {
    Fixture f;
    Object& box = f.world.create("box");
    int completed = 0;
    f.tweens.move(&box, {1, 0, 0}, 0.1f).onComplete([&] { ++completed; });
    f.engine.time().timeScale = 0.5f;
    // At half speed a frame adds 1/120 s, so 0.1 s takes twelve frames; after eleven the tween
    // must still be running.
    f.frames(11);
    EXPECT_EQ(completed, 0);
    f.frames(1);
    EXPECT_EQ(completed, 1);
}

// ---- targets ------------------------------------------------------------------------------------------

TEST(Tween, RunsOnInactiveObjects) {
    Fixture f;
    Object& box = f.world.create("box");
    // Being inactive does not hold a tween back: the manager writes to the object regardless.
    box.setActive(false);
    f.tweens.move(&box, {0, 1, 0}, 0.1f);
    f.frames(6);
    EXPECT_EQ(box.position(), Vec3(0, 1, 0));
}

TEST(Tween, DestroyedTargetOrOwnerCancelsSilently) {
    Fixture f;
    Object& box = f.world.create("box");
    Object& agent = f.world.create("agent");
    Object& other = f.world.create("other");
    int completed = 0, writes = 0;
    f.tweens.move(&box, {5, 0, 0}, 1.0f).onComplete([&] { ++completed; });
    f.tweens.value(&agent, 0, 1, 1.0f, [&](float) { ++writes; }).onComplete([&] { ++completed; });
    // The moved object outlives the test; here it is the death of the owner that has to end the
    // tween.
    f.tweens.move(&other, {5, 0, 0}, 1.0f).owner(&agent);
    f.frames(2);
    f.world.destroy(&box);
    f.world.destroy(&agent);
    f.frames(1);  // the destroys happen at the end of this frame
    EXPECT_EQ(f.tweens.runningCount(), 0u);
    // Taken after the frame of the destroys, because the agent's setter may still run in that
    // frame before the agent goes.
    const int writesBefore = writes;
    // Two seconds, longer than any of the tweens, so one that had survived would have completed
    // and been counted.
    f.frames(120);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_FALSE(f.tweens.isTweening(&other));
}

TEST(Tween, NullTargetMakesNoTween) {
    Fixture f;
    // A move needs an object to write to, unlike a value tween, so null yields an empty handle.
    // The options chained on it must still be callable.
    TweenHandle h = f.tweens.move(nullptr, {1, 1, 1}, 1.0f).ease(Ease::Linear).onComplete([] {});
    EXPECT_FALSE(h.running());
    EXPECT_EQ(f.tweens.runningCount(), 0u);
}

// ---- combining ------------------------------------------------------------------------------------------

TEST(Tween, PerAxisTweensCombine) {
    Fixture f;
    Object& parent = f.world.create("parent");
    parent.setPosition({10, 0, 0});
    Object& box = f.world.create("box", &parent);
    // Targets for moveX and moveY are world coordinates: with the parent at x = 10 the box goes
    // from 10 to 13. A per-axis tween must leave the other axes alone, or these would overwrite
    // one another.
    f.tweens.moveX(&box, 13, 0.1f).ease(Ease::Linear);
    f.tweens.moveY(&box, 2, 0.2f).ease(Ease::InQuad);
    f.tweens.localMoveZ(&box, -4, 0.1f);
    f.tweens.scaleX(&box, 3, 0.1f);
    f.tweens.scaleY(&box, 0.5f, 0.1f).delay(0.1f);
    // Half way through moveY, InQuad gives 0.25 of 2, which is 0.5. The y scale is still 1 because
    // its delay ends just now.
    f.frames(6);
    EXPECT_EQ(box.position().x, 13.0f);
    EXPECT_NEAR(box.position().y, 0.5f, 1e-4f);
    EXPECT_EQ(box.localPosition().z, -4.0f);
    EXPECT_EQ(box.localScale(), Vec3(3, 1, 1));
    f.frames(6);
    EXPECT_EQ(box.position(), Vec3(13, 2, -4));
    EXPECT_EQ(box.localScale(), Vec3(3, 0.5f, 1));
}

TEST(Tween, TheLaterTweenWinsOnTheSameValue) {
    Fixture f;
    Object& box = f.world.create("box");
    // Both tweens write x in every frame and finish together, so the result depends on the later
    // one being applied last.
    f.tweens.moveX(&box, 1, 0.1f);
    f.tweens.moveX(&box, -1, 0.1f);
    f.frames(6);
    EXPECT_EQ(box.position().x, -1.0f);
}

// ---- re-entrancy ----------------------------------------------------------------------------------------

TEST(Tween, CompletionMayStartAndCancelTweensOnTheSameObject) {
    Fixture f;
    Object& box = f.world.create("box");
    Object& crowd = f.world.create("crowd");
    int secondDone = 0;
    // Still running when the callback below cancels it, so a tween is removed in the middle of an
    // update.
    TweenHandle doomed = f.tweens.scale(&box, 4.0f, 1.0f);
    f.tweens.move(&box, {1, 0, 0}, 0.1f).onComplete([&] {
        doomed.cancel();
        // Enough new tweens to make the slot pool grow while update walks it.
        for (int i = 0; i < 2000; ++i) f.tweens.value(&crowd, 0, 1, 1.0f, [](float) {});
        f.tweens.move(&box, {1, 5, 0}, 0.1f).ease(Ease::Linear).onComplete([&] { ++secondDone; });
    });
    f.frames(6);
    EXPECT_EQ(box.position(), Vec3(1, 0, 0));
    EXPECT_FALSE(doomed.running());
    // The 2000 value tweens plus the second move; the finished move and the cancelled scale are
    // gone.
    EXPECT_EQ(f.tweens.runningCount(), 2001u);
    f.frames(3);
    expectNear(box.position(), {1, 2.5f, 0});  // the second tween started where the first ended
    f.frames(3);
    EXPECT_EQ(box.position(), Vec3(1, 5, 0));
    EXPECT_EQ(secondDone, 1);
    EXPECT_NE(box.localScale(), Vec3(4));
}

TEST(Tween, CallbacksMayCancelTheirOwnTweenAndEveryOther) {
    Fixture f;
    Object& box = f.world.create("box");
    int updates = 0, sets = 0;
    // Declared before the assignment so that the lambda can capture it by reference; it is read
    // when the callback runs, after the handle has been stored.
    TweenHandle self;
    self = f.tweens.moveX(&box, 1, 1.0f).onUpdate([&] {
        ++updates;
        self.cancel();
    });
    TweenHandle setter;
    // Completing normally writes the end value through the setter. Doing that here would call the
    // setter from within itself, so the count has to stay at 1.
    setter = f.tweens.value(&box, 0, 1, 1.0f, [&](float) {
        ++sets;
        setter.cancel(true);  // completing from inside its own write: the write in progress is the last
    });
    // Runs third in the first update and also cancels the moveY made after it, which the same pass
    // has yet to reach.
    f.tweens.value(nullptr, 0, 1, 1.0f, [&](float) { f.tweens.cancelAll(); });
    f.tweens.moveY(&box, 1, 1.0f);
    f.frames(5);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(f.tweens.runningCount(), 0u);
    EXPECT_EQ(box.position().y, 0.0f);  // cancelled before its first update
}

TEST(Tween, ASetterMayMakeEnoughTweensToGrowThePool) {
    Fixture f;
    int calls = 0;
    // Two references: small enough to live inside the slot, so it must not run from there.
    f.tweens.value(nullptr, 0, 1, 1.0f, [&f, &calls](float) {
        // Grows the pool on the first call alone. The loop keeps reading the captured f after the
        // slots may have moved, which is what makes running the setter from its slot dangerous.
        if (calls++ == 0)
            for (int i = 0; i < 3000; ++i) f.tweens.value(nullptr, 0, 1, 1.0f, [](float) {});
    });
    f.frames(2);
    EXPECT_EQ(calls, 2);
    // The 3000 new tweens plus the one whose setter made them.
    EXPECT_EQ(f.tweens.runningCount(), 3001u);
}

TEST(Tween, CancelFromACompletionCallbackLeavesTweensItStarts) {
    Fixture f;
    Object& box = f.world.create("box");
    // Completing this tween starts another on the same object while the cancel is still going
    // through that object's tweens.
    f.tweens.moveX(&box, 1, 1.0f).onComplete([&] { f.tweens.moveY(&box, 3, 0.1f); });
    f.tweens.moveZ(&box, 1, 1.0f);
    // Counts the two tweens that existed at the call; the moveY started by the callback is neither
    // counted nor stopped.
    EXPECT_EQ(f.tweens.cancel(&box, true), 2);
    EXPECT_TRUE(f.tweens.isTweening(&box));
    f.frames(6);
    EXPECT_EQ(box.position(), Vec3(1, 3, 1));
}

TEST(Tween, TweenMadeInACallbackFirstRunsOnTheNextUpdate) {
    Fixture f;
    float v = -1;
    f.tweens.value(nullptr, 0, 1, 0.0f, [](float) {}).onComplete([&] {
        f.tweens.value(nullptr, 10, 20, 1.0f, [&](float x) { v = x; }).ease(Ease::Linear);
    });
    // Completes the outer tween, whose callback makes the inner one. Running the new tween in the
    // same pass would already have changed v from -1.
    f.tweens.update(0.5f, 0.5f);
    EXPECT_EQ(v, -1.0f);
    // Its first 0.5 s of 1 s: 10 + 0.5 · (20 - 10) = 15.
    f.tweens.update(0.5f, 0.5f);
    EXPECT_NEAR(v, 15.0f, 1e-4f);
}

// ---- kinds ------------------------------------------------------------------------------------------

TEST(Tween, EveryKindEndsOnItsEndValue) {
    struct Case {
        const char* name;
        std::function<void(TweenManager&, Object&)> start;
        std::function<void(Object&)> check;
    };
    // The object starts at (2, 0, 0), unrotated and with scale 1, and all the durations are 0.3 s,
    // or 18 frames. So moveBy ends at x = 2 + 1 = 3, and the two punches must return exactly to
    // the scale and position they began with.
    const Case cases[] = {
        {"localMove", [](TweenManager& t, Object& o) { t.localMove(&o, {1, 2, 3}, 0.3f); },
         [](Object& o) { EXPECT_EQ(o.localPosition(), Vec3(1, 2, 3)); }},
        {"moveBy", [](TweenManager& t, Object& o) { t.moveBy(&o, {1, 1, 0}, 0.3f); },
         [](Object& o) { expectNear(o.position(), {3, 1, 0}); }},
        {"jump", [](TweenManager& t, Object& o) { t.jump(&o, {4, 0, 4}, 2.0f, 0.3f, 3); },
         [](Object& o) { expectNear(o.position(), {4, 0, 4}); }},
        {"rotate", [](TweenManager& t, Object& o) { t.rotate(&o, {0, 90, 0}, 0.3f); },
         [](Object& o) { expectNear(o.forward(), {1, 0, 0}); }},
        {"localRotate", [](TweenManager& t, Object& o) { t.localRotate(&o, {0, 0, 90}, 0.3f); },
         [](Object& o) { expectNear(o.localRotation() * kRight, {0, 1, 0}); }},
        {"rotateBy local", [](TweenManager& t, Object& o) { t.rotateBy(&o, kRight, 90, 0.3f); },
         [](Object& o) { expectNear(o.forward(), {0, -1, 0}); }},
        {"scale", [](TweenManager& t, Object& o) { t.scale(&o, {2, 3, 4}, 0.3f); },
         [](Object& o) { EXPECT_EQ(o.localScale(), Vec3(2, 3, 4)); }},
        {"scaleZ", [](TweenManager& t, Object& o) { t.scaleZ(&o, 0.0f, 0.3f); },
         [](Object& o) { EXPECT_EQ(o.localScale(), Vec3(1, 1, 0)); }},
        {"punchScale", [](TweenManager& t, Object& o) { t.punchScale(&o, Vec3(0.3f), 0.3f); },
         [](Object& o) { EXPECT_EQ(o.localScale(), Vec3(1)); }},
        {"punchPosition", [](TweenManager& t, Object& o) { t.punchPosition(&o, {0, 1, 0}, 0.3f); },
         [](Object& o) { EXPECT_EQ(o.position(), Vec3(2, 0, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        Object& o = f.world.create("o");
        o.setPosition({2, 0, 0});
        c.start(f.tweens, o);
        f.frames(18);
        EXPECT_FALSE(f.tweens.isTweening(&o));
        c.check(o);
    }
}

TEST(Tween, RotateByWorldAxisTurnsAboutTheWorldNotTheObject) {
    Fixture f;
    Object& o = f.world.create("o");
    // Rolling the object first separates the two axis meanings; on an unrotated object, world up
    // and its own up are the same and either reading would pass.
    o.setEuler({0, 0, 90});  // the object's own up now points along world -X
    f.tweens.rotateBy(&o, kUp, 90, 0.1f, /*worldAxis=*/true);
    f.frames(6);
    // About world Y: forward goes from +Z to +X and up from -X to +Z. About its own up (world -X)
    // forward would have gone to +Y instead.
    expectNear(o.forward(), {1, 0, 0});
    expectNear(o.up(), {0, 0, 1});
}

TEST(Tween, RotateByTurnsThroughAnyAngle) {
    Fixture f;
    Object& wheel = f.world.create("wheel");
    // A full turn ends in the orientation it began with, so blending between the two end rotations
    // would not move at all. The angle itself has to be tweened.
    f.tweens.rotateBy(&wheel, kUp, 360, 0.2f).ease(Ease::Linear);
    f.frames(6);  // half a turn
    expectNear(wheel.forward(), {0, 0, -1});
    f.frames(6);
    expectNear(wheel.forward(), {0, 0, 1});
}

TEST(Tween, JumpRisesItsHeightAtTheTopOfEachHop) {
    Fixture f;
    Object& box = f.world.create("box");
    // Two hops in 24 frames, twelve for each. The linear ease keeps time and distance in step, so
    // the peaks fall at a quarter and three quarters of the way.
    f.tweens.jump(&box, {4, 0, 0}, 1.5f, 0.4f, 2).ease(Ease::Linear);
    f.frames(6);  // a quarter of the way: the top of the first hop
    expectNear(box.position(), {1, 1.5f, 0});
    f.frames(6);  // half way: between the hops, on the ground
    expectNear(box.position(), {2, 0, 0});
    f.frames(12);
    EXPECT_EQ(box.position(), Vec3(4, 0, 0));
}

TEST(Tween, ColorAndVec3TweensWriteThroughTheirSetters) {
    Fixture f;
    Color c;
    Vec3 v{0};
    f.tweens.color(nullptr, Color{1, 1, 1, 1}, Color{2, 0, 0, 0.5f}, 0.1f, [&](Color x) { c = x; });
    f.tweens.vec3(nullptr, Vec3(0), Vec3(1, 2, 3), 0.1f, [&](Vec3 x) { v = x; }).ease(Ease::Linear);
    f.frames(3);
    // Half of the y target of 2. The colour tween keeps the default ease, and just its end is
    // checked.
    EXPECT_NEAR(v.y, 1.0f, 1e-4f);
    f.frames(3);
    EXPECT_EQ(c, (Color{2, 0, 0, 0.5f}));  // unclamped: a flash may go past 1
    EXPECT_EQ(v, Vec3(1, 2, 3));
}

TEST(Tween, OnUpdateRunsEveryUpdateAfterTheDelay) {
    Fixture f;
    Object& box = f.world.create("box");
    int updates = 0;
    // Three frames of delay and six of movement.
    f.tweens.moveX(&box, 1, 0.1f).delay(0.05f).onUpdate([&] { ++updates; });
    f.frames(3);  // the delay ends on the third frame, which also starts the tween
    EXPECT_EQ(updates, 1);
    f.frames(20);
    // One call on the frame that starts the tween, then one for each of the six frames that move
    // it: 1 + 6 = 7. The remaining frames come after completion and add none.
    EXPECT_EQ(updates, 7);
}

}  // namespace
