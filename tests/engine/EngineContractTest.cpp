#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace {

using namespace eng;

// Counts its routine's passes; the routine loops on a one-second wait until stopped.
class Ticker : public ComponentOf<Ticker> {
public:
    int* ticks = nullptr;
    RoutineHandle loop;
    void begin() { loop = startRoutine(run()); }

private:
    Routine run() {
        for (;;) {
            co_await seconds(1.0f);
            if (ticks) ++*ticks;
        }
    }
};

// Counts the trigger calls it receives.
class ContactCount : public ComponentOf<ContactCount> {
public:
    int enters = 0, stays = 0;
    void onTriggerEnter(Collider&) override { ++enters; }
    void onTriggerStay(Collider&) override { ++stays; }
};

void frames(Engine& e, int n, float seconds = 1.0f / 60) {
    for (int i = 0; i < n; ++i) e.runFrame(seconds);
}

TEST(ObjectCopy, ACopyOfALiveObjectCannotStopTheTemplatesRoutine) {
    Engine engine{EngineConfig{}};
    World& w = engine.world();
    int templateTicks = 0, copyTicks = 0;
    Object& templ = w.create("templ");
    Ticker& t = templ.add<Ticker>();
    t.ticks = &templateTicks;
    t.begin();
    ASSERT_TRUE(t.loop.running());

    Object& copy = w.instantiate(templ);
    Ticker& c = *copy.get<Ticker>();
    c.ticks = &copyTicks;
    EXPECT_FALSE(c.loop.running()) << "the copy names none of the template's routines";
    c.loop.stop();
    EXPECT_TRUE(t.loop.running());
    frames(engine, 70);
    EXPECT_EQ(templateTicks, 1);
    EXPECT_EQ(copyTicks, 0);  // started none of its own

    c.begin();  // a routine of its own stops independently
    t.loop.stop();
    frames(engine, 70);
    EXPECT_EQ(templateTicks, 1);
    EXPECT_EQ(copyTicks, 1);
    EXPECT_TRUE(c.loop.running());
}

TEST(ObjectCopy, ACopyOfATweeningObjectStartsWithNoTweens) {
    Engine engine{EngineConfig{}};
    World& w = engine.world();
    Object& templ = w.create("templ");
    engine.tweens().move(&templ, Vec3(10, 0, 0), 1.0f).ease(Ease::Linear);
    frames(engine, 6);
    Object& copy = w.instantiate(templ);
    EXPECT_TRUE(engine.tweens().isTweening(&templ));
    EXPECT_FALSE(engine.tweens().isTweening(&copy));
    const Vec3 placed = copy.position();
    frames(engine, 6);
    EXPECT_EQ(copy.position(), placed);
    EXPECT_GT(templ.position().x, placed.x);
}

struct LongFrame {
    float seconds;
    int steps;  // physics steps the frame runs
};

class FrameTimeCap : public ::testing::TestWithParam<LongFrame> {};

TEST_P(FrameTimeCap, GameTimeAdvancesOnlyAsFarAsThePhysicsStepped) {
    Engine engine{EngineConfig{}};
    Time& t = engine.time();
    int ticks = 0;
    Object& o = engine.world().create("o");
    Ticker& k = o.add<Ticker>();
    k.ticks = &ticks;
    k.begin();
    engine.runFrame(GetParam().seconds);
    EXPECT_EQ(t.fixedStepCount, std::uint64_t(GetParam().steps));
    EXPECT_NEAR(t.time, t.fixedTime, 1e-4);
    EXPECT_FLOAT_EQ(t.deltaTime, float(t.time));
    EXPECT_EQ(ticks, t.time >= 1.0 ? 1 : 0);  // a one-second wait sees the capped time
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, GetParam().seconds);  // real time is not capped
}

INSTANTIATE_TEST_SUITE_P(Engine, FrameTimeCap,
                         ::testing::Values(LongFrame{0.1f, 5}, LongFrame{0.16f, 8}, LongFrame{0.5f, 8},
                                           LongFrame{3.0f, 8}),
                         [](const ::testing::TestParamInfo<LongFrame>& info) {
                             return "Frame" + std::to_string(int(info.param.seconds * 1000 + 0.5f)) + "ms";
                         });

TEST(FrameTime, SixtyFramesASecondAreNotCapped) {
    Engine engine{EngineConfig{}};
    frames(engine, 600);
    EXPECT_NEAR(engine.time().time, 10.0, 1e-4);
    EXPECT_EQ(engine.time().fixedStepCount, 500u);
}

// A trigger box of `size` at the origin, counting its contacts.
ContactCount& countingZone(World& w, const char* name, float size) {
    Object& zone = w.create(name);
    auto& trigger = zone.add<BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = Vec3(size);
    return zone.add<ContactCount>();
}

// A still trigger zone over a still block: the pair is found once and then carried from step to
// step without testing the shapes again, and its stays are still reported every step.
TEST(PhysicsTrigger, AStillPairIsNotTestedAgainButStaysEveryStep) {
    Engine engine{EngineConfig{}};
    World& w = engine.world();
    ContactCount& seen = countingZone(w, "zone", 2);
    Object& block = w.create("block");
    block.add<BoxCollider>().size = Vec3(1);
    block.add<Rigidbody>().isKinematic = true;  // at rest, but a body
    block.setPosition(Vec3(0.5f, 0, 0));
    engine.runFrame(0.02f);
    EXPECT_EQ(seen.enters, 1);
    const std::uint64_t testsAfterFirst = engine.physics().shapeTestCount();
    frames(engine, 100, 0.02f);
    EXPECT_EQ(seen.stays, 100);
    EXPECT_EQ(engine.physics().shapeTestCount(), testsAfterFirst);
    block.setPosition(Vec3(0.6f, 0, 0));  // a move is tested again, once
    engine.runFrame(0.02f);
    EXPECT_EQ(seen.stays, 101);
    EXPECT_EQ(engine.physics().shapeTestCount(), testsAfterFirst + 1);
}

// A pad under a zone, a zone over a zone: colliders that never move never trigger, however long they
// overlap, until one of them moves.
TEST(PhysicsTrigger, CollidersThatNeverMoveNeverMeetUntilOneMoves) {
    Engine engine{EngineConfig{}};
    World& w = engine.world();
    ContactCount& seen = countingZone(w, "zone", 2);
    Object& pad = w.create("pad");
    pad.add<BoxCollider>().size = Vec3(1);
    countingZone(w, "other zone", 3);
    frames(engine, 100, 0.02f);
    EXPECT_EQ(seen.enters + seen.stays, 0);
    EXPECT_EQ(engine.physics().triggerContactCount(), 0u);
    pad.setPosition(Vec3(0.1f, 0, 0));
    engine.runFrame(0.02f);
    EXPECT_EQ(seen.enters, 1);
    EXPECT_EQ(engine.physics().triggerContactCount(), 2u);  // the pad with each zone; the two zones never meet
    frames(engine, 10, 0.02f);
    EXPECT_EQ(seen.stays, 10);  // it stopped, but once moved it counts as one that moves
}

// How a waiting routine's object goes.
enum class Ending { DestroyedByOther, DeactivatedThenDestroyed, DestroysItselfThenWaits, DestroyedWhileAwaitingCondition, SceneDestroyed, ParentDestroyed };

// Waits a minute (or for a condition that comes true later) and counts the resumes after the wait.
class Waiter : public ComponentOf<Waiter> {
public:
    Ending ending = Ending::DestroyedByOther;
    const bool* go = nullptr;
    int* resumed = nullptr;
    void begin() { startRoutine(run()); }

private:
    Routine run() {
        if (ending == Ending::DestroysItselfThenWaits) world().destroy(&object());
        if (ending == Ending::DestroyedWhileAwaitingCondition)
            co_await until([this] { return *go; });
        else
            co_await seconds(60.0f);
        ++*resumed;
    }
};

class DestroyedRoutine : public ::testing::TestWithParam<Ending> {};

TEST_P(DestroyedRoutine, NeverResumes) {
    Engine engine{EngineConfig{}};
    World& w = engine.world();
    int resumed = 0;
    bool go = false;
    Object& parent = w.create("parent");
    Object& o = w.create("o", &parent);
    Waiter& k = o.add<Waiter>();
    k.ending = GetParam();
    k.resumed = &resumed;
    k.go = &go;
    k.begin();
    frames(engine, 3);
    switch (GetParam()) {
        case Ending::DestroyedByOther: w.destroy(&o); break;
        case Ending::DeactivatedThenDestroyed:
            o.setActive(false);
            w.destroy(&o);
            break;
        case Ending::DestroysItselfThenWaits: break;
        case Ending::DestroyedWhileAwaitingCondition: w.destroy(&o); break;
        case Ending::SceneDestroyed: w.destroyScene(); break;
        case Ending::ParentDestroyed: w.destroy(&parent); break;
    }
    frames(engine, 1);  // the destroy lands at this frame's end
    go = true;
    frames(engine, 61 * 60);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(w.routines().runningCount(), 0u);
}

std::string endingName(const ::testing::TestParamInfo<Ending>& info) {
    static const char* const names[] = {"DestroyedByOther", "DeactivatedThenDestroyed", "DestroysItselfThenWaits",
                                        "DestroyedWhileAwaitingCondition", "SceneDestroyed", "ParentDestroyed"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Engine, DestroyedRoutine,
                         ::testing::Values(Ending::DestroyedByOther, Ending::DeactivatedThenDestroyed,
                                           Ending::DestroysItselfThenWaits, Ending::DestroyedWhileAwaitingCondition,
                                           Ending::SceneDestroyed, Ending::ParentDestroyed),
                         endingName);

}  // namespace
