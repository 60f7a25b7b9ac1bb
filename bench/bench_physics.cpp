// Physics step, character mover and ray cost on a park-sized scene: a ground, a grid of solid props,
// trigger zones, walking movers and a few resting bodies. Also counts heap allocations per step,
// which must be zero once the contact buffers have grown.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/BoxCollider.h"
#include "engine/CapsuleCollider.h"
#include "engine/CharacterMover.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"
#include "engine/World.h"

#include "bench/CountingAllocator.h"

namespace {

using namespace eng;

struct Park {
    Engine engine{EngineConfig{}};
    std::vector<CharacterMover*> movers;

    // `props` solid boxes on a grid, a quarter as many trigger zones, 20 movers, 10 resting bodies.
    explicit Park(int props) {
        World& w = engine.world();
        Object& ground = w.create("ground");
        ground.setPosition(Vec3(0, -0.5f, 0));
        ground.add<BoxCollider>().size = Vec3(200, 1, 200);
        int side = 1;
        while (side * side < props) ++side;
        for (int i = 0; i < props; ++i) {
            Object& o = w.create("prop");
            o.setPosition(Vec3(float(i % side) * 4 - 80, 0.5f, float(i / side) * 4 - 80));
            o.add<BoxCollider>();
        }
        for (int i = 0; i < props / 4; ++i) {
            Object& o = w.create("zone");
            o.setPosition(Vec3(float(i % side) * 8 - 78, 0.05f, float(i / side) * 8 - 78));
            auto& c = o.add<BoxCollider>();
            c.size = Vec3(2, 0.1f, 2);
            c.isTrigger = true;
        }
        for (int i = 0; i < 20; ++i) {
            Object& o = w.create("walker");
            o.setPosition(Vec3(float(i) * 3 - 30, 0, -2));
            movers.push_back(&o.add<CharacterMover>());
        }
        for (int i = 0; i < 10; ++i) {
            Object& o = w.create("crate");
            o.setPosition(Vec3(float(i) * 2 - 10, 0.5f, 6));
            o.add<BoxCollider>();
            o.add<Rigidbody>();
        }
    }
    void walk(int frame) {
        const Vec3 dir = (frame / 100) % 2 ? Vec3(0.03f, 0, 0.02f) : Vec3(-0.03f, 0, -0.02f);
        for (CharacterMover* m : movers) m->move(dir);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Park park(int(state.range(0)));
    Physics& physics = park.engine.physics();
    int frame = 0;
    for (int i = 0; i < 400; ++i) {  // warm up: buffers reach their steady size
        park.walk(frame++);
        physics.step(0.02f);
    }
    long steps = 0;
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        park.walk(frame++);
        state.ResumeTiming();
        // Only the step's own allocations (the benchmark library allocates once as its loop starts or ends).
        const long long before = gAllocations.load();
        physics.step(0.02f);
        allocations += gAllocations.load() - before;
        ++steps;
    }
    state.counters["colliders"] = double(physics.colliders().size());
    state.counters["allocs_per_step"] = double(allocations) / double(steps);
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

void BM_CharacterMoverMove(benchmark::State& state) {
    Park park(int(state.range(0)));
    park.engine.physics().step(0.02f);  // movers find solids from where the last step saw them
    int frame = 0;
    for (auto _ : state) park.walk(frame++);
    state.SetItemsProcessed(state.iterations() * std::int64_t(park.movers.size()));
}
BENCHMARK(BM_CharacterMoverMove)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Park park(int(state.range(0)));
    Physics& physics = park.engine.physics();
    float x = 0;
    for (auto _ : state) {
        auto hit = physics.raycast(Vec3(x, 10, 0), Vec3(0, -1, 0.1f));
        benchmark::DoNotOptimize(hit);
        x = x > 50 ? -50 : x + 0.37f;
    }
}
BENCHMARK(BM_Raycast)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
