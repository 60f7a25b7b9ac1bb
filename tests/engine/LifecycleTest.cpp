/*
 * Checks the order and timing of component hooks, the waits of coroutine routines, and component
 * lookup by type. Most tests build a Fixture, add Recorders to objects, step the engine with
 * runFrame at 1/60 s and then compare the shared log or a counter with the expected sequence.
 * Hooks caused by activating or enabling run inside that call, while start, the per-frame hooks
 * and the resuming of routines need a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/World.h"

namespace {

using namespace eng;

// Records every lifecycle call it receives, in order, into a shared log.
class Recorder : public ComponentOf<Recorder> {
public:
    // Null until Fixture::add sets it, after the component has been added; note() drops hooks that
    // run before then.
    std::vector<std::string>* log = nullptr;
    std::string label;
    // Lower values go first: in the first test b at -10 wakes and starts before a at 0, although a
    // was created earlier.
    int order = 0;
    int executionOrder() const override { return order; }
    void wake() override { note("wake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* what) {
        if (log) log->push_back(label + ":" + what);
    }
};

struct Fixture {
    std::vector<std::string> log;  // outlives the engine: components log while they are destroyed
    Engine engine{EngineConfig{}};
    // Bound to the engine's world, so it must stay declared after engine, since members are
    // initialised in declaration order.
    World& world = engine.world();
    Recorder& add(Object& o, std::string label, int order = 0) {
        auto& r = o.add<Recorder>();
        r.log = &log;
        r.label = std::move(label);
        r.order = order;
        return r;
    }
};

TEST(Lifecycle, WakeThenEnableThenStartBeforeTheFirstFrame) {
    Fixture f;
    // The batch holds the wakes back until endBatch(), by which time add() has set each log, label
    // and order. Each component then gets wake and enable as a pair before the next one wakes.
    f.world.beginBatch();
    Object& a = f.world.create("a");
    f.add(a, "a");
    Object& b = f.world.create("b");
    f.add(b, "b", -10);
    f.world.endBatch();
    EXPECT_EQ(f.log, (std::vector<std::string>{"b:wake", "b:enable", "a:wake", "a:enable"}));
    f.log.clear();
    f.engine.runFrame(1.0f / 60);
    // Stops before the indexing below if entries are missing. Only the two starts are pinned to a
    // place; what follows them in the frame is left open.
    ASSERT_GE(f.log.size(), 4u);
    EXPECT_EQ(f.log[0], "b:start");
    EXPECT_EQ(f.log[1], "a:start");
}

TEST(Lifecycle, InactiveObjectsDoNotWakeUntilActivated) {
    Fixture f;
    Object& o = f.world.create("o", nullptr, false);
    f.add(o, "o");
    f.engine.runFrame(1.0f / 60);
    EXPECT_TRUE(f.log.empty());
    // Wake and enable run inside setActive itself; no frame is stepped before the log is read.
    o.setActive(true);
    EXPECT_EQ(f.log, (std::vector<std::string>{"o:wake", "o:enable"}));
}

TEST(Lifecycle, ADisabledComponentWakesButWaitsToEnableAndStart) {
    Fixture f;
    Object& o = f.world.create("o", nullptr, false);
    auto& r = f.add(o, "o");
    // Disabled while the object is still inactive, so that activation finds it disabled: wake runs
    // then, but enable waits for setEnabled(true) and start for the frame after it.
    r.setEnabled(false);
    o.setActive(true);
    f.engine.runFrame(1.0f / 60);
    EXPECT_EQ(f.log, (std::vector<std::string>{"o:wake"}));
    r.setEnabled(true);
    f.engine.runFrame(1.0f / 60);
    EXPECT_EQ(f.log[1], "o:enable");
    EXPECT_EQ(f.log[2], "o:start");
}

TEST(Lifecycle, DeactivatingStopsTheObjectsRoutinesButDisablingTheComponentDoesNot) {
    Fixture f;
    Object& o = f.world.create("o");
    auto& r = f.add(o, "o");
    int ticks = 0;
    // A lambda's captures live in the lambda object, not in the coroutine's frame, so the lambda
    // is kept in a named local that outlives each resume. Calling a temporary one would leave the
    // routine with dangling captures.
    auto loop = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    };
    RoutineHandle h = r.startRoutine(loop());
    EXPECT_EQ(ticks, 1);  // ran at once up to its first wait
    f.engine.runFrame(1.0f / 60);
    EXPECT_EQ(ticks, 2);
    r.setEnabled(false);
    f.engine.runFrame(1.0f / 60);
    EXPECT_EQ(ticks, 3);
    o.setActive(false);
    EXPECT_FALSE(h.running());
    // Activating again does not revive the stopped routine, so ticks stays at 3.
    o.setActive(true);
    f.engine.runFrame(1.0f / 60);
    EXPECT_EQ(ticks, 3);
}

TEST(Lifecycle, DestroyIsDeferredAndRefsExpire) {
    Fixture f;
    Object& o = f.world.create("o");
    f.add(o, "o");
    Ref<Object> ref(&o);
    f.world.destroy(&o);
    // destroy() only marks the object; it goes during the next runFrame, and until then the
    // reference still holds.
    EXPECT_TRUE(ref);
    f.engine.runFrame(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_EQ(f.log.back(), "o:destroy");
}

// A class that overrides a per-frame hook through a base of its own must still be called, and one
// that overrides none must still wake, start and take routines.
class LateOnly : public ComponentOf<LateOnly> {
public:
    int late = 0;
    void lateUpdate() override { ++late; }
};
class CountingBase : public Component {
public:
    int updates = 0;
    void update() override { ++updates; }
};
// Declares no hook itself: update() comes from CountingBase, so a check of this class's own
// members alone would miss it.
class ThroughABase : public ComponentOf<ThroughABase, CountingBase> {};
class NoFrameHooks : public ComponentOf<NoFrameHooks> {
public:
    bool started = false;
    int resumed = 0;
    void start() override {
        started = true;
        // The routine runs at once to its first wait, so resumed is still 0 when start() returns.
        startRoutine(tick());
    }
    Routine tick() {
        for (;;) {
            co_await nextFrame();
            ++resumed;
        }
    }
};

TEST(Lifecycle, PerFrameHooksReachTheClassesThatOverrideThemHoweverDerived) {
    Fixture f;
    Object& o = f.world.create("o");
    auto& late = o.add<LateOnly>();
    auto& through = o.add<ThroughABase>();
    auto& none = o.add<NoFrameHooks>();
    EXPECT_EQ(late.frameHooks(), Component::kLateUpdate);
    EXPECT_EQ(none.frameHooks(), 0);
    for (int i = 0; i < 3; ++i) f.engine.runFrame(1.0f / 60);
    EXPECT_EQ(late.late, 3);
    EXPECT_EQ(through.updates, 3);
    EXPECT_TRUE(none.started);
    // The first frame runs start(), which begins the routine; only the second and third frames
    // resume it.
    EXPECT_EQ(none.resumed, 2);
    // Re-enabled, a component with hooks goes back on the per-frame list.
    late.setEnabled(false);
    f.engine.runFrame(1.0f / 60);
    late.setEnabled(true);
    f.engine.runFrame(1.0f / 60);
    // Three frames, none while disabled, then one more make 4.
    EXPECT_EQ(late.late, 4);
}

TEST(Routines, SecondsWaitResumesOnTheFirstFrameAtOrPastTheTime) {
    Fixture f;
    Object& o = f.world.create("o");
    auto& r = f.add(o, "o");
    std::vector<std::uint64_t> frames;
    auto seq = [&]() -> Routine {
        co_await seconds(0.1f);
        frames.push_back(f.engine.time().frameCount);
        co_await seconds(0);
        frames.push_back(f.engine.time().frameCount);
        co_await physicsStep();
        frames.push_back(f.engine.time().frameCount);
    };
    r.startRoutine(seq());
    // Six frames of 1/60 s reach 0.1 s, so the first wait ends in frame 6. A wait of zero seconds
    // still gives up the frame and ends in 7, and the physics step is met in 8. The other frames
    // are slack.
    for (int i = 0; i < 12; ++i) f.engine.runFrame(1.0f / 60);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], 6u);
    EXPECT_EQ(frames[1], 7u);
    EXPECT_EQ(frames[2], 8u);
}

TEST(Routines, NestedRoutinesRunInPlaceAndStopWithTheirParent) {
    Fixture f;
    Object& o = f.world.create("o");
    auto& r = f.add(o, "o");
    std::vector<int> steps;
    auto child = [&](int base) -> Routine {
        steps.push_back(base);
        co_await nextFrame();
        steps.push_back(base + 1);
    };
    auto parent = [&]() -> Routine {
        co_await child(10);
        steps.push_back(99);
        co_await child(20);
    };
    // Starting the parent enters the child at once and logs 10. The one frame then resumes the
    // child (11), returns to the parent (99) and enters the second child up to its wait (20), all
    // without a further frame.
    RoutineHandle h = r.startRoutine(parent());
    f.engine.runFrame(1.0f / 60);
    EXPECT_EQ(steps, (std::vector<int>{10, 11, 99, 20}));
    h.stop();
    f.engine.runFrame(1.0f / 60);
    // Stopping the parent stops the waiting child too; otherwise 21 would be the fifth step.
    EXPECT_EQ(steps.size(), 4u);
    EXPECT_FALSE(h.running());
}

TEST(Routines, TimeScaleZeroStopsScaledWaitsButNotUnscaledOnes) {
    Fixture f;
    Object& o = f.world.create("o");
    auto& r = f.add(o, "o");
    bool scaled = false, unscaled = false;
    auto a = [&]() -> Routine { co_await seconds(0.05f); scaled = true; };
    auto b = [&]() -> Routine { co_await secondsUnscaled(0.05f); unscaled = true; };
    f.engine.time().timeScale = 0;
    r.startRoutine(a());
    r.startRoutine(b());
    // Ten frames are about 0.17 s of real time, well past both waits, but at time scale 0 the
    // scaled clock does not move.
    for (int i = 0; i < 10; ++i) f.engine.runFrame(1.0f / 60);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(unscaled);
}

// Lookups by type are remembered per concrete class; every answer stays the one a plain dynamic_cast
// gives: bases find their subclasses, a second base (at an offset) is found at its own address, and
// unrelated classes are never found, however often and in whatever order they are asked.
class Marker {
public:
    virtual ~Marker() = default;
    int mark = 7;
};
class BaseThing : public ComponentOf<BaseThing> {};
// Marker is the second base and no Component, so its part has its own address inside the object,
// and a lookup must adjust the pointer to reach it.
class DerivedThing : public ComponentOf<DerivedThing, BaseThing>, public Marker {};
class OtherThing : public ComponentOf<OtherThing> {};

TEST(ComponentLookup, TypeLookupsAnswerAsDynamicCastForEveryClassAndBase) {
    Fixture f;
    Object& a = f.world.create("a");
    Object& b = f.world.create("b", &a);
    auto& base = a.add<BaseThing>();
    auto& other = a.add<OtherThing>();
    auto& derived = b.add<DerivedThing>();
    // The first round meets each question fresh; the later ones repeat them, so remembered hits
    // and remembered misses are both checked.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(a.get<BaseThing>(), &base);
        EXPECT_EQ(b.get<BaseThing>(), static_cast<BaseThing*>(&derived));
        EXPECT_EQ(b.get<DerivedThing>(), &derived);
        EXPECT_EQ(a.get<DerivedThing>(), nullptr);
        EXPECT_EQ(b.get<OtherThing>(), nullptr);
        EXPECT_EQ(a.get<OtherThing>(), &other);
        Marker* m = b.get<Marker>();
        ASSERT_EQ(m, static_cast<Marker*>(&derived));
        EXPECT_EQ(m->mark, 7);
        EXPECT_EQ(a.get<Marker>(), nullptr);
        // The search includes the object itself: base on a and derived on its child b make two.
        EXPECT_EQ(a.getAllInChildren<BaseThing>().size(), 2u);
        EXPECT_EQ(a.getInChildren<Marker>(), static_cast<Marker*>(&derived));
    }
}

}  // namespace
