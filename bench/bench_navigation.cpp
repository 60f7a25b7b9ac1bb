// Navigation cost on a park-sized ground: building the mesh, planning a walk, and one crowd frame of
// 200 agents walking to random destinations, through NavCrowd and through Detour's own crowd step alone.
//
// Counters: "allocs/frame" is the number of heap allocations (ours and Detour's) per crowd frame; steady
// state is 0.
#include "engine/NavCrowd.h"
#include "engine/NavMesh.h"

#include <DetourAlloc.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "bench/CountingAllocator.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kAgents = 200;

// A 60 x 60 park: ground top at y = 0, eight buildings and a long fence.
eng::NavBuildInput park() {
    eng::NavBuildInput in;
    in.ground.push_back({{0, -0.5f, 0}, {30, 0.5f, 30}, 0});
    for (int i = 0; i < 8; ++i) {
        const float x = -21.0f + 6.0f * i, z = (i % 2 ? 12.0f : -12.0f);
        in.obstacles.push_back({{x, 1.5f, z}, {2.0f, 1.5f, 3.0f}, 20.0f * i});
    }
    in.obstacles.push_back({{0, 1, 0}, {18, 1, 0.3f}, 0});
    return in;
}

const eng::NavMesh& parkMesh() {
    static const eng::NavMesh* mesh = [] {
        auto* m = new eng::NavMesh;
        std::string error;
        if (!m->build(park(), &error)) {
            std::fprintf(stderr, "bench_navigation: %s\n", error.c_str());
            std::exit(1);
        }
        return m;
    }();
    return *mesh;
}

// Fixed-seed points spread over the park, the same on every machine.
struct Points {
    std::mt19937 rng{12345};
    float unit() { return static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f); }
    glm::vec3 next() { return {-28.0f + 56.0f * unit(), 0.0f, -28.0f + 56.0f * unit()}; }
};

struct Walkers {
    eng::NavCrowd crowd;
    std::vector<int> ids;
    Points points;

    Walkers() {
        crowd.init(parkMesh(), 512);
        for (int i = 0; i < kAgents; ++i) {
            eng::NavAgentParams params;
            params.avoidancePriority = 30 + i % 40;
            params.stoppingDistance = (i % 3) * 0.5f;
            const int id = crowd.addAgent(points.next(), params);
            crowd.setDestination(id, points.next());
            ids.push_back(id);
        }
    }

    // New destinations for agents that arrived (or, under the raw step, came close).
    void retarget(bool raw) {
        for (const int id : ids) {
            const bool done = raw ? glm::distance(crowd.position(id), crowd.destination(id)) < 1.0f
                                  : !crowd.hasPath(id);
            if (done) crowd.setDestination(id, points.next());
        }
    }
};

void BM_NavMeshBuild(benchmark::State& state) {
    const eng::NavBuildInput in = park();
    for (auto _ : state) {
        eng::NavMesh mesh;
        std::string error;
        benchmark::DoNotOptimize(mesh.build(in, &error));
    }
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

void BM_NavCrowdSetDestination(benchmark::State& state) {
    Walkers w;
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.crowd.setDestination(w.ids[static_cast<size_t>(k)], w.points.next()));
        k = (k + 1) % kAgents;
    }
}
BENCHMARK(BM_NavCrowdSetDestination)->Unit(benchmark::kMicrosecond);

void crowdFrame(benchmark::State& state, bool raw) {
    Walkers w;
    // Two seconds to reach steady state (corridors, neighbour lists, path queue).
    for (int i = 0; i < 120; ++i) {
        raw ? w.crowd.updateRaw(kFrame) : w.crowd.update(kFrame);
        w.retarget(raw);
    }
    std::int64_t allocations = 0;
    for (auto _ : state) {
        const std::int64_t before = gAllocations.load(std::memory_order_relaxed);
        raw ? w.crowd.updateRaw(kFrame) : w.crowd.update(kFrame);
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        state.PauseTiming();
        w.retarget(raw);
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["agents"] = kAgents;
}

void BM_NavCrowdUpdate(benchmark::State& state) { crowdFrame(state, false); }
void BM_DetourCrowdUpdateRaw(benchmark::State& state) { crowdFrame(state, true); }
BENCHMARK(BM_NavCrowdUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourCrowdUpdateRaw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
