// Headless frame costs: the timeslice step against the number of registered items, game seconds
// per wall second on a level scene, and heap allocations per steady-state frame, also with every
// worker a level can have at work.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/headless/CommandLine.h"
#include "app/headless/GameSession.h"
#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/amusement/TicketControlPoint.h"
#include "attractions/amusement/TicketProducer.h"
#include "attractions/cannon/CannonController.h"
#include "attractions/dolphinpool/DolphinPoolConsumer.h"
#include "attractions/dolphinpool/DolphinPoolController.h"
#include "attractions/dropslide/DropSlideController.h"
#include "attractions/poolcar/PoolCarConsumer.h"
#include "attractions/poolcar/PoolCarMainManager.h"
#include "attractions/river/CanoeCustomer.h"
#include "attractions/river/RiverSlideManager.h"
#include "attractions/whirlwind/WhirlwindConsumer.h"
#include "attractions/whirlwind/WhirlwindManager.h"
#include "customers/Consumer.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "engine/UIButton.h"
#include "engine/World.h"
#include "frame/Cohorts.h"
#include "frame/GameManager.h"
#include "frame/Timeslice.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"
#include "progression/RewardedItem.h"
#include "progression/RewardedTapController.h"
#include "workers/CarrierServer.h"
#include "workers/CashierServer.h"
#include "workers/PumperServer.h"

#include "bench/CountingAllocator.h"
#include "bench/WallClock.h"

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

// Stored values written before the level scene loads, as a player who bought them earlier in the
// level would have left them.
struct StoredBefore {
    std::vector<std::pair<std::string, std::string>> strings;
    std::vector<std::pair<std::string, int>> ints;
};

// Every worker hired: four carriers and four pumpers (the most a level hires of a kind) and the
// cashier, with every pump and slide of level 5's chains bought, so that customers come and the
// workers have boxes and floats to carry. The level's zones restore them when its scene starts.
const StoredBefore kAllWorkersHired{{{"CarrierisSold", "1_4"}, {"PumperisSold", "1_4"}},
                                    {{"CashierSold", 1},
                                     {"WatermelonPumpisSold", 1},
                                     {"SinglePumpisSold", 1},
                                     {"MultiplePumpisSold", 1},
                                     {"BananaPumpisSold", 1},
                                     {"1SlideisSold", 1},
                                     {"2SlideisSold", 1},
                                     {"3SlideisSold", 1},
                                     {"4SlideisSold", 1}}};

// `cohort`: the cohort the publishing services report (empty: the default level list).
std::unique_ptr<app::GameSession> startLevel(const std::string& dataDir, int level, const StoredBefore& stored = {},
                                             const std::string& cohort = "") {
    std::string error;
    std::vector<std::string> line{"--headless", "--data-dir", dataDir};
    if (!cohort.empty()) line.insert(line.end(), {"--cohort", cohort});
    auto args = app::CommandLine::parse(line, &error);
    if (!args) return nullptr;
    int status = 0;
    auto session = app::GameSession::create(*args, true, FP_SOURCE_DIR "/content", &status);
    if (!session) return nullptr;
    eng::Engine& e = session->engine();
    e.prefs().setInt("PlayerLevel", level);  // read by the first scene when its bar is full
    for (const auto& [key, value] : stored.strings) e.prefs().setString(key, value);
    for (const auto& [key, value] : stored.ints) e.prefs().setInt(key, value);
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
    const auto start = benchclock::Clock::now();
    for (auto _ : state) e.runFrame(1.0f / 60);
    const double wall = benchclock::secondsSince(start);
    long long allocations = gAllocations.load() - before;
    state.counters["scene"] = double(e.scenes().currentIndex());
    state.counters["game_s_per_wall_s"] = wall > 0 ? double(state.iterations()) / 60.0 / wall : 0.0;
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    session.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelSceneFrame)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);

// Warms the park up to a steady state (customers at the slides, workers carrying, pools and queues
// at their size) for `warmUpSeconds` of game time, then runs the measured frames and reports their
// speed and heap allocations. `measuring` runs once, between the warm-up and the measured frames.
void runSteadyFrames(benchmark::State& state, eng::Engine& e, int warmUpSeconds = 120,
                     const std::function<void()>& measuring = {}) {
    for (int i = 0; i < 60 * warmUpSeconds; ++i) e.runFrame(1.0f / 60);
    if (measuring) measuring();
    const benchalloc::Counts before = benchalloc::Counts::now();
    const auto start = benchclock::Clock::now();
    for (auto _ : state) e.runFrame(1.0f / 60);
    const double wall = benchclock::secondsSince(start);
    const benchalloc::Counts allocations = benchalloc::Counts::now() - before;
    state.counters["scene"] = double(e.scenes().currentIndex());
    state.counters["game_s_per_wall_s"] = wall > 0 ? double(state.iterations()) / 60.0 / wall : 0.0;
    state.counters["allocs_per_frame"] = double(allocations.total) / double(state.iterations());
    // Of those, SQLite's (the store's commits) and C code's direct malloc calls.
    state.counters["sqlite_allocs_per_frame"] = double(allocations.sqlite) / double(state.iterations());
    state.counters["malloc_per_frame"] = double(allocations.malloced) / double(state.iterations());
}

// range(0): the stored level, whose scene is run with every worker hired (kAllWorkersHired). The
// counters say how many workers the scene's zones restored (a scene without worker zones shows 0)
// and whether its cashier stands at the register. One level alone: --benchmark_filter=AllWorkers/5.
void BM_LevelSceneFrameAllWorkers(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() /
               ("floatpark-bench-workers-" + std::to_string(::getpid()) + "-" + std::to_string(state.range(0)));
    std::filesystem::remove_all(dir);
    auto session = startLevel(dir.string(), int(state.range(0)), kAllWorkersHired);
    if (!session) {
        state.SkipWithError("the level scene did not start");
        return;
    }
    eng::Engine& e = session->engine();
    runSteadyFrames(state, e);
    const fp::GameManager* gm = fp::GameManager::gm;
    const fp::CashierServer* cashier = e.world().findObjectOfType<fp::CashierServer>();
    state.counters["carriers"] = gm ? double(gm->carrierServer.size()) : 0.0;
    state.counters["pumpers"] = gm ? double(gm->pumperServer.size()) : 0.0;
    state.counters["cashier_working"] = cashier && cashier->cashierState == fp::CashierServer::State::WORKING;
    // A steady park, not an idle one: customers about, workers with something in their hands.
    state.counters["customers"] = double(e.world().findObjectsOfType<fp::Consumer>().size());
    int carrying = 0;
    if (gm) {
        for (const auto& w : gm->carrierServer)
            if (w && !w->object().get<fp::PlayerInventory>()->items.empty()) ++carrying;
        for (const auto& w : gm->pumperServer)
            if (w && !w->object().get<fp::PlayerInventory>()->items.empty()) ++carrying;
    }
    state.counters["workers_carrying"] = carrying;
    session.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelSceneFrameAllWorkers)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

// Level 13 with everything it sells bought: six slides, the four pumps, every worker, both drop
// slides, both cannons, the pool and the money box; level 1 beside it in the same run.
StoredBefore level13AllBought() {
    StoredBefore stored = kAllWorkersHired;
    for (const char* key : {"5SlideisSold", "6SlideisSold", "DropSlideSold-1", "DropSlideSold-2", "CannonSold-1",
                            "CannonSold-2", "AmusementPoolSold-1", "MoneyBoxisSold"})
        stored.ints.emplace_back(key, 1);
    return stored;
}

// A player standing by the ride buttons: each frame, in the input phase, every drop slide and cannon
// with a rider ready is pressed through the handler its button zone calls when the player walks on
// (CheckSlide, CheckShot), so the player is paid and the rider drops or is shot. Nothing else is
// done for the game; the player never walks, so the notes fly to it wherever it stands.
struct RideButtons {
    std::vector<fp::DropSlideController*> dropSlides;
    std::vector<fp::CannonController*> cannons;
    fp::PlayerManager* player = nullptr;
    long long drops = 0;
    long long shots = 0;

    explicit RideButtons(eng::World& world)
        : dropSlides(world.findObjectsOfType<fp::DropSlideController>()),
          cannons(world.findObjectsOfType<fp::CannonController>()),
          player(world.findObjectOfType<fp::PlayerManager>()) {}
    void press() {
        if (!player) return;
        for (fp::DropSlideController* d : dropSlides)
            if (d->hasConsumer) {
                d->CheckSlide(*player);
                ++drops;
            }
        for (fp::CannonController* c : cannons)
            if (c->readyToShot) {
                c->CheckShot(player);
                ++shots;
            }
    }
};

// Level 13's park with everything bought keeps filling for about ten minutes of game time: more
// groups come than leave until the slides' queues are full, and the customer pool makes a copy for
// each one beyond its stock. Measured before that, the frames show the pool growing, not the park.
constexpr int kFullParkSeconds = 900;

// range(0): the stored level (13 with everything bought, 1 as it starts), with every attraction
// running: the workers and customers run the park, and RideButtons fires the drop slides and cannons
// whenever a rider is ready (level 1 has none), after kFullParkSeconds of warm-up. The counters say
// how many drop slides and cannons the scene has and how many rides they gave in the measured frames.
void BM_LevelSceneFrameEverythingBoughtRidesFiring(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() /
               ("floatpark-bench-all-" + std::to_string(::getpid()) + "-" + std::to_string(state.range(0)));
    std::filesystem::remove_all(dir);
    auto session = startLevel(dir.string(), int(state.range(0)), state.range(0) == 13 ? level13AllBought() : StoredBefore{});
    if (!session) {
        state.SkipWithError("the level scene did not start");
        return;
    }
    eng::Engine& e = session->engine();
    RideButtons buttons(e.world());
    e.onInput = [s = session.get(), &e, &buttons] {
        s->inputPhase(e.time().time);
        buttons.press();
    };
    runSteadyFrames(state, e, kFullParkSeconds, [&buttons] {
        buttons.drops = 0;
        buttons.shots = 0;
    });
    state.counters["customers"] = double(e.world().findObjectsOfType<fp::Consumer>().size());
    state.counters["drop_slides"] = double(buttons.dropSlides.size());
    state.counters["cannons"] = double(buttons.cannons.size());
    state.counters["drops"] = double(buttons.drops);
    state.counters["shots"] = double(buttons.shots);
    session.reset();
    std::filesystem::remove_all(dir);
}
// A fixed minute of game time per run: several rides fall in it, and the long warm-up runs once per
// repetition instead of once per trial count the library would try.
BENCHMARK(BM_LevelSceneFrameEverythingBoughtRidesFiring)
    ->Arg(1)
    ->Arg(13)
    ->Iterations(60 * 60)
    ->Unit(benchmark::kMicrosecond);

// The amusement scene (14 to 25) with the most objects written in its file, children counted and
// prefab instances once, as the balance report picks its largest amusement level; 0 when no file
// reads.
int largestAmusementScene() {
    int best = 0;
    std::size_t bestCount = 0;
    const std::function<std::size_t(const nlohmann::json&)> count = [&count](const nlohmann::json& objects) {
        std::size_t n = 0;
        if (!objects.is_array()) return n;
        for (const auto& o : objects) n += 1 + (o.is_object() && o.contains("children") ? count(o["children"]) : 0);
        return n;
    };
    for (int k = 14; k <= 25; ++k) {
        std::ifstream in(FP_SOURCE_DIR "/content/scenes/Level" + std::to_string(k) + ".json");
        const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
        if (scene.is_discarded() || !scene.is_object() || !scene.contains("objects")) continue;
        const std::size_t n = count(scene["objects"]);
        if (n > bestCount) {
            best = k;
            bestCount = n;
        }
    }
    return best;
}

// A player inside the opened amusement park keeping every ride supplied: each frame, in the input
// phase, it takes a ticket at the dispenser while it carries fewer than kCarried, drops one on each
// stand that has room (one drop at a time per stand, as when it stands in the stand's zone), and
// empties every ride's money pile, through the handlers the zones call when the player stands in
// them (TicketProducer::GetItem, TicketControlPoint::AddObject, AmusementParkMoneyZone::GetItem).
// The player never walks: tickets and notes fly wherever it stands. Per stand it counts the tickets
// dropped and the tickets riders took (5 a rider).
struct TicketRunner {
    static constexpr std::size_t kCarried = 10;
    struct Stand {
        fp::TicketControlPoint* point = nullptr;
        long long dropped = 0;
        int countAtReset = 0;
        long long taken() const { return countAtReset + dropped - point->oldTicket; }
    };
    fp::TicketProducer* dispenser = nullptr;
    std::vector<Stand> stands;
    std::vector<fp::AmusementParkMoneyZone*> piles;
    fp::PlayerInventory* inventory = nullptr;

    explicit TicketRunner(eng::World& world)
        : dispenser(world.findObjectOfType<fp::TicketProducer>()),
          piles(world.findObjectsOfType<fp::AmusementParkMoneyZone>()) {
        for (fp::TicketControlPoint* p : world.findObjectsOfType<fp::TicketControlPoint>()) stands.push_back({p});
        if (const fp::PlayerManager* player = world.findObjectOfType<fp::PlayerManager>())
            inventory = player->object().get<fp::PlayerInventory>();
    }
    void reset() {
        for (Stand& s : stands) {
            s.dropped = 0;
            s.countAtReset = s.point->oldTicket;
        }
    }
    void feed() {
        if (!inventory) return;
        if (dispenser && inventory->tickets.size() < kCarried) dispenser->GetItem(*inventory);
        for (Stand& s : stands) {
            const int before = s.point->oldTicket;
            s.point->AddObject(*inventory);
            s.dropped += s.point->oldTicket - before;
        }
        for (fp::AmusementParkMoneyZone* z : piles) z->GetItem(*inventory);
    }
    // Riders who paid at the stand named `name` since the last reset.
    double riders(const std::string& name) const {
        for (const Stand& s : stands)
            if (s.point->object().name == name) return double(s.taken() / fp::WhirlwindManager::kTicketsPerRide);
        return 0;
    }
};

// The largest amusement scene (largestAmusementScene) in the "AmusementPark - iOS" cohort, its stored
// level, with everything its water park sells bought and the park opened earlier in the level: the
// restore closes the water park and puts the player inside, and the whirlwind, the dolphin pool, the
// pool cars and the river canoes run with their customers. TicketRunner keeps the stands supplied and
// the piles emptied. After kFullParkSeconds of warm-up (the ride customers and the ticket, note and
// rider pools at their size) the measured frames are a full amusement park. The counters give the
// scene, the riders each ride boarded in the measured frames, the ride customers about and the
// lines at the end.
void BM_LargestAmusementSceneFrameParkOpenRidesBoarding(benchmark::State& state) {
    const int scene = largestAmusementScene();
    if (scene == 0) {
        state.SkipWithError("no amusement scene file reads");
        return;
    }
    auto dir = std::filesystem::temp_directory_path() / ("floatpark-bench-amusement-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    StoredBefore stored = level13AllBought();
    stored.ints.emplace_back("AmusementParkUnlocked", 1);
    auto session = startLevel(dir.string(), scene - 12, stored, std::string(fp::cohorts::AmusementParkIos));
    if (!session) {
        state.SkipWithError("the level scene did not start");
        return;
    }
    eng::Engine& e = session->engine();
    if (e.scenes().currentName() != "Level" + std::to_string(scene)) {
        state.SkipWithError("the amusement scene did not load");
        session.reset();
        std::filesystem::remove_all(dir);
        return;
    }
    TicketRunner runner(e.world());
    e.onInput = [s = session.get(), &e, &runner] {
        s->inputPhase(e.time().time);
        runner.feed();
    };
    runSteadyFrames(state, e, kFullParkSeconds, [&runner] { runner.reset(); });
    state.counters["stands"] = double(runner.stands.size());
    state.counters["whirlwind_riders"] = runner.riders("WhirlwindStand");
    state.counters["dolphin_riders"] = runner.riders("DolphinPoolStand");
    state.counters["poolcar_riders"] = runner.riders("PoolCarsStand");
    state.counters["canoe_riders"] = runner.riders("RiverStand");
    // The lines at the end (the dolphins, the pool cars and the canoes keep 10 customers coming).
    if (const fp::WhirlwindManager* m = e.world().findObjectOfType<fp::WhirlwindManager>())
        state.counters["whirlwind_queue"] = double(m->consumers.size());
    if (const fp::DolphinPoolController* d = e.world().findObjectOfType<fp::DolphinPoolController>())
        state.counters["dolphin_line"] = double(d->customersInLine.size());
    if (const fp::PoolCarMainManager* p = e.world().findObjectOfType<fp::PoolCarMainManager>())
        state.counters["poolcar_line"] = double(p->customersInLine.size());
    if (const fp::RiverSlideManager* r = e.world().findObjectOfType<fp::RiverSlideManager>())
        state.counters["canoe_line"] = double(r->customersInLine.size());
    eng::World& w = e.world();
    state.counters["ride_customers"] =
        double(w.findObjectsOfType<fp::WhirlwindConsumer>().size() + w.findObjectsOfType<fp::DolphinPoolConsumer>().size() +
               w.findObjectsOfType<fp::PoolCarConsumer>().size() + w.findObjectsOfType<fp::CanoeCustomer>().size());
    session.reset();
    std::filesystem::remove_all(dir);
}
// A fixed minute of game time, as for level 13 above: every ride boards several times in it.
BENCHMARK(BM_LargestAmusementSceneFrameParkOpenRidesBoarding)->Iterations(60 * 60)->Unit(benchmark::kMicrosecond);

// range(0): the stored level, run with the rewards window open on the daily calendar (pressed open
// through its trophy button after the warm-up, as a finger would, and left to finish growing): the
// window's rows, tabs, the trophy's notice and the calendar's checks run with the park behind them.
void BM_LevelSceneFrameRewardsWindowOpen(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() /
               ("floatpark-bench-rewards-" + std::to_string(::getpid()) + "-" + std::to_string(state.range(0)));
    std::filesystem::remove_all(dir);
    auto session = startLevel(dir.string(), int(state.range(0)));
    if (!session) {
        state.SkipWithError("the level scene did not start");
        return;
    }
    eng::Engine& e = session->engine();
    bool opened = false;
    runSteadyFrames(state, e, 120, [&e, &opened] {
        eng::Object* trophy = e.world().findByName("RewardsButton");
        eng::UIButton* button = trophy ? trophy->get<eng::UIButton>() : nullptr;
        opened = button && button->click();
        for (int i = 0; i < 60; ++i) e.runFrame(1.0f / 60);
    });
    const fp::RewardedTapController* window = e.world().findObjectOfType<fp::RewardedTapController>(true);
    state.counters["window_open"] = opened && window && window->isShown();
    state.counters["calendar_rows"] = double(e.world().findObjectsOfType<fp::RewardedItem>().size());
    session.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelSceneFrameRewardsWindowOpen)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
