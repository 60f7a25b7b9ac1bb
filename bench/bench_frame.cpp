// Headless frame costs: the timeslice step against the number of registered items, game seconds
// per wall second on a level scene, and heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/headless/CommandLine.h"
#include "app/headless/GameSession.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "frame/Timeslice.h"

#include "bench/CountingAllocator.h"

namespace {

class Dummy : public eng::ComponentOf<Dummy> {};

void BM_TimesliceStep(benchmark::State& state) {
    eng::Engine engine{eng::EngineConfig{}};
    fp::Timeslice::Start(engine.world());
    eng::Object& o = engine.world().create("Owner");
    auto& owner = o.add<Dummy>();
    long long calls = 0;
    for (int i = 0; i < state.range(0); ++i)
        fp::Timeslice::Add(fp::Timeslice::Method::Update, owner, "Bench.Update", [&calls] { ++calls; }, 10);
    for (auto _ : state) fp::Timeslice::RunStep(fp::Timeslice::Method::Update);
    benchmark::DoNotOptimize(calls);
    state.counters["items"] = double(state.range(0));
}
BENCHMARK(BM_TimesliceStep)->Arg(10)->Arg(10000);

std::unique_ptr<app::GameSession> startLevel(const std::string& dataDir, int level) {
    std::string error;
    auto args = app::CommandLine::parse({"--headless", "--data-dir", dataDir}, &error);
    if (!args) return nullptr;
    int status = 0;
    auto session = app::GameSession::create(*args, true, FP_SOURCE_DIR "/content", &status);
    if (!session) return nullptr;
    eng::Engine& e = session->engine();
    e.prefs().setInt("PlayerLevel", level);  // read by the first scene when its bar is full
    e.onInput = [s = session.get(), &e] { s->inputPhase(e.time().time); };
    for (int i = 0; i < 60 * 5; ++i) e.runFrame(1.0f / 60);  // the first scene hands over to the level
    return session;
}

// range(0): the stored level. Level 2 is a near-empty park (ground, player, camera, manager, sign);
// level 1 is the real park with its customers and start money.
void BM_LevelSceneFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("floatpark-bench-frame-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto session = startLevel(dir.string(), int(state.range(0)));
    if (!session) {
        state.SkipWithError("the level scene did not start");
        return;
    }
    eng::Engine& e = session->engine();
    for (int i = 0; i < 600; ++i) e.runFrame(1.0f / 60);  // warm up: pools, first routines
    long long before = gAllocations.load();
    for (auto _ : state) e.runFrame(1.0f / 60);
    long long allocations = gAllocations.load() - before;
    state.counters["scene"] = double(e.scenes().currentIndex());
    state.counters["game_s_per_wall_s"] = benchmark::Counter(double(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    session.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelSceneFrame)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
