// Navigation cost on a park-sized ground: building the mesh, planning a walk, and one crowd frame of
// 200 agents walking to random destinations.
//
// BM_NavCrowdUpdate times each NavCrowd::update whole by the wall clock, and inside it the Detour crowd
// step that frame takes (dtCrowd::update, through the crowd's step probe): the same agents, the same
// targets, the same step, so the ratio is what NavCrowd costs on top of Detour. Every agent walks:
// one that arrived gets a new destination between frames (outside the timing). Counters:
//   frame_us        NavCrowd::update, microseconds (the Time column too)
//   detour_step_us  the dtCrowd::update inside it, microseconds
//   ratio           frame_us / detour_step_us (target <= 1.3)
//   walking         agents walking when the frame began, on average
//   allocs/frame    heap allocations per crowd frame, every allocator counted; steady state is 0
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
#include "bench/WallClock.h"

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

    // New destinations for agents that arrived.
    int retarget() {
        int walking = 0;
        for (const int id : ids) {
            if (!crowd.hasPath(id)) crowd.setDestination(id, points.next());
            walking += crowd.hasPath(id);
        }
        return walking;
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

void BM_NavCrowdUpdate(benchmark::State& state) {
    Walkers w;
    // Two seconds to reach steady state (corridors, neighbour lists, path queue).
    for (int i = 0; i < 120; ++i) {
        w.crowd.update(kFrame);
        w.retarget();
    }
    benchclock::DetourStepTimer detour;
    detour.attach(w.crowd);
    double frameSeconds = 0;
    long long allocations = 0, walking = w.retarget();
    for (auto _ : state) {
        const long long before = gAllocations.load(std::memory_order_relaxed);
        const auto start = benchclock::Clock::now();
        w.crowd.update(kFrame);
        const double seconds = benchclock::secondsSince(start);
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        frameSeconds += seconds;
        state.SetIterationTime(seconds);
        walking += w.retarget();
    }
    benchclock::DetourStepTimer::detach(w.crowd);
    const double n = double(state.iterations());
    state.counters["frame_us"] = frameSeconds / n * 1e6;
    state.counters["detour_step_us"] = detour.seconds / n * 1e6;
    state.counters["ratio"] = detour.seconds > 0 ? frameSeconds / detour.seconds : 0.0;
    state.counters["walking"] = double(walking) / (n + 1);
    state.counters["allocs/frame"] = double(allocations) / n;
    state.counters["agents"] = kAgents;
}
BENCHMARK(BM_NavCrowdUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
