// The tween phase with 10 000 tweens running: the cost of one update, and the heap allocations it
// makes (counted by a replaced global operator new; the target is 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/World.h"

#include "bench/CountingAllocator.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60;

// Times updates of the tweens that `setUp` makes, then reports allocations per update.
template <class SetUp>
void runUpdates(benchmark::State& state, SetUp setUp) {
    eng::Engine engine{eng::EngineConfig{}};
    eng::TweenManager& tweens = engine.tweens();
    const long long atSetUp = gAllocations.load();
    setUp(engine, tweens);
    tweens.update(kFrame, kFrame);  // every tween has started: the steady state
    state.counters["allocs_setup"] = static_cast<double>(gAllocations.load() - atSetUp);  // shows the counter counts

    const long long before = gAllocations.load();
    for (auto _ : state) tweens.update(kFrame, kFrame);
    const long long allocations = gAllocations.load() - before;

    state.counters["tweens"] = static_cast<double>(tweens.runningCount());
    state.counters["allocs_per_update"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations() * kTweens);
}

// World-position moves on 10 000 root objects, ping-pong forever.
void BM_UpdateMoveTweens(benchmark::State& state) {
    runUpdates(state, [](eng::Engine& engine, eng::TweenManager& tweens) {
        for (int i = 0; i < kTweens; ++i) {
            eng::Object& o = engine.world().create("box");
            tweens.move(&o, {static_cast<float>(i % 100), 1, 0}, 1.0f).loops(-1, eng::LoopType::PingPong);
        }
    });
}
BENCHMARK(BM_UpdateMoveTweens)->Unit(benchmark::kMicrosecond);

// Per-axis moves on children (two tweens per object combine) plus a scale, with update callbacks.
void BM_UpdateMixedTweens(benchmark::State& state) {
    runUpdates(state, [](eng::Engine& engine, eng::TweenManager& tweens) {
        eng::Object& root = engine.world().create("root");
        for (int i = 0; i < kTweens / 2; ++i) {
            eng::Object& o = engine.world().create("rider", &root);
            tweens.moveX(&o, 5, 0.7f).loops(-1, eng::LoopType::PingPong).ease(eng::Ease::InOutSine);
            tweens.scaleY(&o, 2, 0.3f).loops(-1).ease(eng::Ease::OutElastic).onUpdate([] {});
        }
    });
}
BENCHMARK(BM_UpdateMixedTweens)->Unit(benchmark::kMicrosecond);

// Float value tweens writing through a setter with an owner, as agent speeds and UI fills do.
void BM_UpdateValueTweens(benchmark::State& state) {
    static float sink[kTweens];
    runUpdates(state, [](eng::Engine& engine, eng::TweenManager& tweens) {
        eng::Object& owner = engine.world().create("owner");
        for (int i = 0; i < kTweens; ++i)
            tweens.value(&owner, 0, 1, 2.0f, [i](float v) { sink[i] = v; }).loops(-1, eng::LoopType::PingPong);
    });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_UpdateValueTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
