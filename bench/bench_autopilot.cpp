// Headless speed of a real game: level scene 1 played by the autopilot, as
// `floatpark --headless --autopilot` plays it after `floatpark prefs set PlayerLevel int 1`.
//
// One iteration is one frame of 1/60 s; a run is ten minutes of game time from the moment the level
// scene is up (the first scene and the scene load are set-up, outside the timing). Counters:
//   game_s_per_wall_s  game seconds played per wall second, by the wall clock (steady_clock) over the
//                      timed frames (target >= 2000)
//   allocs_per_frame   heap allocations per frame over the run, every allocator counted (informative:
//                      the game plays on)
//   sqlite_allocs      of those, SQLite's: the store commits each frame's writes (purchases, the wallet)
//   groups_served      customer groups the bot served in the run
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/headless/CommandLine.h"
#include "app/headless/GameSession.h"
#include "app/headless/HeadlessRunner.h"
#include "app/headless/PrefsCommand.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "frame/GameManager.h"

#include "bench/CountingAllocator.h"
#include "bench/WallClock.h"

namespace {

constexpr int kFramesPerRun = 600 * 60;  // ten minutes of game time

struct LevelOneWithAutopilot {
    std::filesystem::path dir;
    std::unique_ptr<app::GameSession> session;
    std::uint64_t frames = 0;

    explicit LevelOneWithAutopilot(const std::filesystem::path& folder) : dir(folder) {
        std::filesystem::remove_all(dir);
        std::string error;
        auto prefs = app::CommandLine::parse({"prefs", "set", "PlayerLevel", "int", "1", "--data-dir", dir.string()}, &error);
        std::ostringstream out, err;
        if (!prefs || app::PrefsCommand(*prefs).run(out, err) != 0) return;
        auto args = app::CommandLine::parse({"--headless", "--autopilot", "--data-dir", dir.string()}, &error);
        if (!args) return;
        int status = 0;
        session = app::GameSession::create(*args, true, FP_SOURCE_DIR "/content", &status);
        if (!session) return;
        eng::Engine& e = session->engine();
        e.onInput = [this] { session->inputPhase(clock()); };
        // The first scene hands over to the level scene.
        while (frames < 60 * 10 && (e.scenes().currentName() != "Level1" || !fp::GameManager::gm)) frame();
        if (e.scenes().currentName() != "Level1") session.reset();
    }
    ~LevelOneWithAutopilot() {
        if (session) session->engine().onInput = nullptr;
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    double clock() const { return static_cast<double>(frames) * app::HeadlessRunner::kFrameSeconds; }
    void frame() {
        ++frames;
        session->engine().runFrame(static_cast<float>(app::HeadlessRunner::kFrameSeconds));
    }
};

void BM_AutopilotLevelOne(benchmark::State& state) {
    LevelOneWithAutopilot run(std::filesystem::temp_directory_path() / ("floatpark-bench-autopilot-" + std::to_string(::getpid())));
    if (!run.session) {
        state.SkipWithError("level scene 1 did not start");
        return;
    }
    if (!benchalloc::sqliteCounted) {
        state.SkipWithError("SQLite started before its allocator could be counted");
        return;
    }
    const long long before = gAllocations.load(), sqliteBefore = gSqliteAllocations.load();
    const auto start = benchclock::Clock::now();
    for (auto _ : state) run.frame();
    const double wall = benchclock::secondsSince(start);
    const long long allocations = gAllocations.load() - before;
    const double frames = double(state.iterations());
    state.counters["game_s_per_wall_s"] = wall > 0 ? frames * app::HeadlessRunner::kFrameSeconds / wall : 0.0;
    state.counters["allocs_per_frame"] = double(allocations) / frames;
    state.counters["sqlite_allocs"] = double(gSqliteAllocations.load() - sqliteBefore);
    state.counters["groups_served"] = fp::GameManager::gm ? double(fp::GameManager::gm->consumerCounter) : 0.0;
}
BENCHMARK(BM_AutopilotLevelOne)->Iterations(kFramesPerRun)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
