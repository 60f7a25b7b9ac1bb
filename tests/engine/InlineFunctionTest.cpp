#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/InlineFunction.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace {

using namespace eng;

// A money note's send-off: the callback holds the note, the player and the two tweens it stops,
// more than std::function keeps in place. Hundreds of tweens made after it move the slots around
// (the manager's storage grows); the callback still runs once, at its time, with what it captured.
TEST(TweenCallback, KeepsLargeCapturesThroughTheManagersGrowthAndRunsOnce) {
    Engine engine{EngineConfig{}};
    World& world = engine.world();
    TweenManager& tw = engine.tweens();
    Object& note = world.create("Note");
    Object& player = world.create("Player");
    const TweenHandle hop = tw.moveBy(&note, Vec3(0, 2, 0), 0.5f);
    const TweenHandle spin = tw.rotate(&note, Vec3(0, 90, 0), 0.5f);
    int runs = 0;
    std::string sentTo;
    const Ref<Object> noteRef = &note, playerRef = &player;
    tw.value(&note, 0, 1, 0, [](float) {}).delay(0.45f).onComplete([noteRef, playerRef, hop, spin, &runs, &sentTo] {
        hop.cancel();
        spin.cancel();
        ++runs;
        if (noteRef && playerRef) sentTo = noteRef->name + " to " + playerRef->name;
    });
    for (int i = 0; i < 500; ++i) tw.moveBy(&world.create("Crowd"), Vec3(1, 0, 0), 5.0f);

    for (int i = 0; i < 60; ++i) engine.runFrame(1.0f / 60);

    EXPECT_EQ(runs, 1);
    EXPECT_EQ(sentTo, "Note to Player");
    EXPECT_LT(note.position().y, 1.999f);  // the hop was stopped short of its end
}

struct ThrowingMove {
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    ThrowingMove() = default;
    ThrowingMove(const ThrowingMove&) = default;
    ThrowingMove(ThrowingMove&& o) noexcept(false) : calls(o.calls) {}
    void operator()() const { ++*calls; }
};

// What does not fit inside (too large, or a move that may throw) is kept on the heap and works the
// same; an empty std::function stays empty; a moved-from holder is empty.
TEST(InlineFunction, HoldsWhatDoesNotFitAndKeepsEmptinessAcrossMoves) {
    std::array<int, 64> big{};
    big[63] = 7;
    InlineFunction<int()> large = [big] { return big[63]; };
    InlineFunction<int()> movedLarge = std::move(large);
    EXPECT_FALSE(large);
    EXPECT_EQ(movedLarge(), 7);

    ThrowingMove t;
    InlineFunction<void()> onHeap = t;
    InlineFunction<void()> movedHeap;
    movedHeap = std::move(onHeap);
    movedHeap();
    EXPECT_EQ(*t.calls, 1);
    EXPECT_FALSE(onHeap);

    InlineFunction<void(int)> none = std::function<void(int)>{};
    EXPECT_FALSE(none);
    int seen = 0;
    InlineFunction<void(int)> some = std::function<void(int)>([&seen](int v) { seen = v; });
    some(3);
    EXPECT_EQ(seen, 3);
    some = nullptr;
    EXPECT_FALSE(some);
}

}  // namespace
