// 200 customers in groups walking and queueing, spawned by the game's own ConsumerManager from the
// item pool, on level scene 1 widened for them: the park's ground made 200 x 200, the hedges and the
// start money piles taken away (their notes would lie on the ground all along, as no one picks them
// up here), and the slide manager copied so that there are kManagers queues (each with its slides)
// side by side. The copies go into a content folder of the bench's own (the shipped prefabs and tables
// linked in), so the real loader, templates and components make everything.
//
// Set-up (outside the timing): the spawner runs with a short period until the crowd holds kCustomers
// agents, then the queues are closed, and 40 game seconds pass for everyone to arrive. Every kShuffleSeconds the bench moves each queue's waiting point
// back or forth by kShuffleStep units and lets the slide manager re-sort its queue, so groups keep
// walking to their spots (the game's own re-sort, as when a head group leaves).
//
// One iteration is one frame of 1/60 s. Each frame is timed whole by the wall clock (game, physics,
// navigation, tweens: Engine::runFrame), and inside it the Detour crowd step that frame takes
// (dtCrowd::update inside NavCrowd::update, through the crowd's step probe): the same agents with the
// same targets, so the ratio is what the whole frame costs over its own Detour step. Counters:
//   frame_us         whole frame, microseconds
//   detour_step_us   the frame's own dtCrowd::update, microseconds
//   ratio            frame_us / detour_step_us
//   walking          agents walking at the end of a frame, on average
//   allocs_per_frame heap allocations inside the frames, every allocator counted (target 0)
//   agents           agents in the crowd
#include <DetourAlloc.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include "app/headless/CommandLine.h"
#include "app/headless/GameSession.h"
#include "app/headless/HeadlessRunner.h"
#include "customers/ConsumerManager.h"
#include "customers/SlideManager.h"
#include "engine/Engine.h"
#include "engine/NavAgent.h"
#include "engine/NavSystem.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "frame/GameManager.h"

#include "bench/CountingAllocator.h"
#include "bench/WallClock.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kCustomers = 200;
constexpr int kManagers = 10;            // queues side by side
constexpr int kQueueGroups = 14;         // most groups in one queue while spawning
constexpr float kGround = 200;           // units, the widened ground's side
constexpr float kShuffleSeconds = 4;     // game seconds between queue moves
constexpr float kShuffleStep = 3;        // units a waiting point moves
constexpr double kFrame = app::HeadlessRunner::kFrameSeconds;

// Level scene 1 widened as the file comment says; false with a message when the scene has changed
// shape (no ground or slide manager where expected).
bool widenLevelOne(const fs::path& from, const fs::path& to, std::string* error) {
    std::ifstream in(from, std::ios::binary);
    json scene = json::parse(in, nullptr, false);
    if (scene.is_discarded() || !scene.contains("objects")) {
        *error = from.string() + ": not a scene";
        return false;
    }
    json& objects = scene["objects"];
    json manager;
    for (auto it = objects.begin(); it != objects.end();) {
        const std::string name = it->value("name", "");
        if (name == "Hedges" || name == "StartMoney") {
            it = objects.erase(it);
            continue;
        }
        if (name == "Ground") (*it)["scale"] = json::array({kGround, 1, kGround});
        if (name == "SlideManager") manager = *it;
        if (name == "GameManager")
            for (auto& c : (*it)["components"])
                if (c.value("type", "") == "ConsumerManager") {
                    c["spawnDelay"] = 0.1;
                    c["enabled"] = true;  // in the shipped scene the first pump bought starts the spawner
                }
        ++it;
    }
    if (manager.is_null()) {
        *error = from.string() + ": no SlideManager";
        return false;
    }
    // Copies north of the park in two columns; each copy's own paths point into the copy.
    const std::string text = manager.dump();
    for (int k = 1; k < kManagers; ++k) {
        const std::string name = "SlideManager" + std::to_string(k);
        std::string copy = text;
        for (std::size_t at = 0; (at = copy.find("/SlideManager/", at)) != std::string::npos; at += name.size() + 2)
            copy.replace(at, 14, "/" + name + "/");
        json j = json::parse(copy);
        j["name"] = name;
        const int column = (k - 1) % 2, row = (k - 1) / 2;
        j["position"] = json::array({column == 0 ? -75.0 : -10.0, 0.0, 24.0 + 14.0 * row});
        objects.push_back(std::move(j));
    }
    std::ofstream out(to, std::ios::binary);
    out << scene.dump(1);
    return bool(out);
}

// A content folder of the bench's own: the shipped one linked in, level scene 1 widened.
bool makeContent(const fs::path& root, std::string* error) {
    const fs::path shipped = FP_SOURCE_DIR "/content";
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "scenes") fs::create_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(shipped / "scenes"))
        if (entry.path().filename() != "Level1.json")
            fs::create_symlink(entry.path(), root / "scenes" / entry.path().filename());
    return widenLevelOne(shipped / "scenes" / "Level1.json", root / "scenes" / "Level1.json", error);
}

struct Crowd200 {
    fs::path root;
    std::unique_ptr<app::GameSession> session;
    std::uint64_t frames = 0;
    std::string error;

    explicit Crowd200(const fs::path& folder) : root(folder) {
        if (!makeContent(root / "content", &error)) return;
        auto args = app::CommandLine::parse(
            {"--headless", "--data-dir", (root / "data").string(), "--content", (root / "content").string()}, &error);
        if (!args) return;
        int status = 0;
        session = app::GameSession::create(*args, true, FP_SOURCE_DIR "/content", &status);
        if (!session) {
            error = "the session did not start";
            return;
        }
        engine().onInput = [this] { session->inputPhase(clock()); };
        while (frames < 60 * 10 && (engine().scenes().currentName() != "Level1" || !fp::ConsumerManager::shared)) frame();
        if (!fp::ConsumerManager::shared) {
            error = "level scene 1 did not start";
            session.reset();
            return;
        }
        for (auto* m : managers()) m->consumerInputCapacity = kQueueGroups;
        // Spawn until the crowd is full, then close the queues.
        while (frames < 60 * 120 && crowd().agentCount() < kCustomers) frame();
        if (crowd().agentCount() < kCustomers) {
            error = "only " + std::to_string(crowd().agentCount()) + " customers came in two minutes";
            session.reset();
            return;
        }
        for (auto* m : managers()) m->consumerInputCapacity = static_cast<int>(m->consumers.size());
        // Until the last ones have reached their queues and the head groups their slides (each
        // arrival shows a wish bubble, activating objects for the first time), with the queue moves
        // the timed frames will see.
        for (int i = 0; i < 60 * 40; ++i) {
            if (i % static_cast<int>(kShuffleSeconds * 60) == 0) shuffle(i / static_cast<int>(kShuffleSeconds * 60) % 2 == 0);
            frame();
        }
    }
    ~Crowd200() {
        if (session) engine().onInput = nullptr;
        session.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    eng::Engine& engine() { return session->engine(); }
    eng::NavCrowd& crowd() { return engine().nav().crowd(); }
    std::vector<fp::SlideManager*> managers() { return engine().world().findObjectsOfType<fp::SlideManager>(); }
    double clock() const { return static_cast<double>(frames) * kFrame; }
    void frame() {
        ++frames;
        engine().runFrame(static_cast<float>(kFrame));
    }
    int walking() {
        int k = 0;
        for (eng::NavAgent* a : engine().world().findObjectsOfType<eng::NavAgent>()) k += a->hasPath();
        return k;
    }
    // Every queue's waiting point steps back or forth, and its groups walk to their new spots.
    void shuffle(bool forth) {
        for (fp::SlideManager* m : managers()) {
            eng::Object* wait = m->waitPos.get();
            if (!wait) continue;
            wait->setPosition(wait->position() + wait->forward() * (forth ? kShuffleStep : -kShuffleStep));
            m->SortConsumers();
        }
    }
};

void BM_CustomersWalkingAndQueueing(benchmark::State& state) {
    Crowd200 park(fs::temp_directory_path() / ("floatpark-bench-customers-" + std::to_string(::getpid())));
    if (!park.session) {
        state.SkipWithError(park.error.c_str());
        return;
    }
    const int shuffleFrames = static_cast<int>(kShuffleSeconds * 60);
    benchclock::DetourStepTimer detour;
    detour.attach(park.crowd());
    double frameSeconds = 0;
    long long allocations = 0, walking = 0;
    long long n = 0;
    bool forth = true;
    for (auto _ : state) {
        if (n % shuffleFrames == 0) {
            park.shuffle(forth);
            forth = !forth;
        }
        const long long before = gAllocations.load(std::memory_order_relaxed);
        const auto start = benchclock::Clock::now();
        park.frame();
        const double whole = benchclock::secondsSince(start);
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        frameSeconds += whole;
        state.SetIterationTime(whole);
        walking += park.walking();
        ++n;
    }
    benchclock::DetourStepTimer::detach(park.crowd());
    if (n == 0) return;
    state.counters["frame_us"] = frameSeconds / double(n) * 1e6;
    state.counters["detour_step_us"] = detour.seconds / double(n) * 1e6;
    state.counters["ratio"] = detour.seconds > 0 ? frameSeconds / detour.seconds : 0.0;
    state.counters["walking"] = double(walking) / double(n);
    state.counters["allocs_per_frame"] = double(allocations) / double(n);
    state.counters["agents"] = park.crowd().agentCount();
}
// Ten game minutes' worth of frames would take long; a minute of game time is steady enough.
BENCHMARK(BM_CustomersWalkingAndQueueing)->Iterations(60 * 60)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
