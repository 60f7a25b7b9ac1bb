// The preference store as a playing game uses it: each frame writes a few keys (the wallet, the
// register's pile, a counter) and commits them as one transaction. Shows that SQLite's allocations
// are counted with the rest, and how many a committed frame costs.
//
// Set-up (outside the timing): a store in a fresh folder, and 100 frames of the same writes, so that
// whatever SQLite keeps for reuse is in place. One iteration is one frame: beginFrame, three writes,
// endFrame (the commit). Counters:
//   allocs/frame         heap allocations per frame, every allocator counted
//   sqlite_allocs/frame  of those, SQLite's (through its allocator; lookaside slots need none)
//   sqlite_allocs_setup  SQLite's allocations while the store opened and ran its first 100 frames
//                        (few after the first run: SQLite's memory is kept for reuse across stores)
//   sqlite_allocs_process  SQLite's allocations since the program started
//   sqlite_counted       1 when SQLite's allocator is counted (it had not started before the bench)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/PreferenceStore.h"

#include "bench/CountingAllocator.h"

namespace {

struct Frames {
    eng::PreferenceStore& store;
    int k = 0;
    bool frame() {
        store.beginFrame();
        ++k;
        store.setInt("Wallet", 1000 + k);
        store.setInt("RegisterMoney", k % 97);
        store.setInt("ConsumerCounter", k);
        return store.endFrame();
    }
};

void BM_StoreCommitFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("floatpark-bench-store-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        const long long sqliteAtStart = gSqliteAllocations.load();
        std::string warning;
        auto store = eng::PreferenceStore::open(dir / "prefs.sqlite", &warning);
        if (store->file().empty()) {
            state.SkipWithError(("the store could not be opened on disk: " + warning).c_str());
            return;
        }
        Frames frames{*store};
        for (int i = 0; i < 100; ++i) frames.frame();
        const double sqliteSetUp = double(gSqliteAllocations.load() - sqliteAtStart);
        benchalloc::Counts allocations;
        bool saved = true;
        for (auto _ : state) {
            const benchalloc::Counts before = benchalloc::Counts::now();
            saved = frames.frame() && saved;
            allocations += benchalloc::Counts::now() - before;
        }
        if (!saved) state.SkipWithError(("a frame's commit failed: " + store->lastError()).c_str());
        const double n = double(state.iterations());
        state.counters["allocs/frame"] = double(allocations.total) / n;
        state.counters["sqlite_allocs/frame"] = double(allocations.sqlite) / n;
        state.counters["sqlite_allocs_setup"] = sqliteSetUp;
        state.counters["sqlite_allocs_process"] = double(gSqliteAllocations.load());
        state.counters["sqlite_counted"] = benchalloc::sqliteCounted ? 1 : 0;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreCommitFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
