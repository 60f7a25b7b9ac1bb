#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/Engine.h"
#include "engine/World.h"

namespace {

using namespace eng;

// A park that rises to a peak, falls back and rises again gets the same blocks the second time:
// the pool, not the heap, serves a peak it has seen. Every block is its own, whole storage.
TEST(BlockPool, APeakSeenBeforeIsServedFromTheSameBlocks) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "blocks go straight to the heap under the address sanitizer";
#endif
    constexpr std::size_t kBytes = 40;
    constexpr int kPeak = 700;  // past several slabs of the class
    auto rise = [&] {
        std::vector<void*> blocks;
        for (int i = 0; i < kPeak; ++i) {
            void* p = blockpool::take(kBytes);
            std::memset(p, i & 0xff, kBytes);
            blocks.push_back(p);
        }
        for (int i = 0; i < kPeak; ++i)
            for (std::size_t b = 0; b < kBytes; ++b)
                if (static_cast<unsigned char*>(blocks[i])[b] != (i & 0xff)) ADD_FAILURE() << "block " << i << " overlaps another";
        return blocks;
    };
    std::vector<void*> first = rise();
    EXPECT_EQ(std::set<void*>(first.begin(), first.end()).size(), std::size_t(kPeak));
    for (void* p : first) blockpool::give(p, kBytes);
    std::vector<void*> second = rise();
    for (void* p : second) blockpool::give(p, kBytes);
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first, second);
}

class Ticker : public ComponentOf<Ticker> {};

// Hundreds of routines alive at once (the scheduler grows its slots in batches meanwhile) each
// resume once a frame in the order they started, and a handle names only its own routine: the
// slot a stopped routine leaves is taken by the next one to start, under a new generation.
TEST(Routines, HundredsAtOnceResumeInStartOrderAndHandlesStayTheirOwn) {
    Engine engine{EngineConfig{}};
    Object& o = engine.world().create("o");
    auto& owner = o.add<Ticker>();
    std::vector<int> log;
    auto tick = [&](int id) -> Routine {
        for (;;) {
            co_await nextFrame();
            log.push_back(id);
        }
    };
    constexpr int kCount = 300;
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < kCount; ++i) handles.push_back(owner.startRoutine(tick(i)));
    engine.runFrame(1.0f / 60);
    std::vector<int> expected(kCount);
    for (int i = 0; i < kCount; ++i) expected[i] = i;
    EXPECT_EQ(log, expected);

    handles[10].stop();
    EXPECT_FALSE(handles[10].running());
    RoutineHandle late = owner.startRoutine(tick(kCount));
    EXPECT_FALSE(handles[10].running());
    EXPECT_TRUE(late.running());
    EXPECT_TRUE(handles[11].running());
    log.clear();
    engine.runFrame(1.0f / 60);
    expected.erase(expected.begin() + 10);
    expected.push_back(kCount);
    EXPECT_EQ(log, expected);

    owner.stopAllRoutines();
    EXPECT_EQ(engine.world().routines().runningCount(), 0u);
    log.clear();
    engine.runFrame(1.0f / 60);
    EXPECT_TRUE(log.empty());
}

}  // namespace
