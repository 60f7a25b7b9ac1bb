// SQLite's memory pool under the preference store: a game writing its keys frame after frame stops
// taking blocks from the heap, and what SQLite keeps in pooled blocks (small and large values, values
// that grow and shrink) reads back exactly, in the run and after a restart.
#include "engine/SqliteMemory.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/PreferenceStore.h"

namespace fs = std::filesystem;
using eng::PreferenceStore;

namespace {

class SqliteMemory : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("fp-sqlite-memory-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<PreferenceStore> open() {
        std::string warning;
        auto store = PreferenceStore::open(dir / "prefs.db", &warning);
        EXPECT_TRUE(warning.empty()) << warning;
        return store;
    }
    // A stretch of play: every frame the wallet, a ticket count and a money pile change.
    static void play(PreferenceStore& store, int from, int frames) {
        for (int f = from; f < from + frames; ++f) {
            store.beginFrame();
            store.setInt("Money", 1000 + f);
            store.setInt("TicketCount(18.0, 0.0, 81.0)", f % 50);
            store.setInt("OldMoney(20.0, 0.0, 84.0)", f % 37);
            ASSERT_TRUE(store.endFrame());
        }
    }

    static constexpr int kWarmFrames = 1200;
    fs::path dir;
};

// A counting allocator put under SQLite and SQLite started on it before any store opens, as a
// benchmark that counts every allocation does.
std::atomic<long long> gCounted{0};
sqlite3_mem_methods gSystem{};
void* countedMalloc(int n) {
    ++gCounted;
    return gSystem.xMalloc(n);
}
void countedFree(void* p) { gSystem.xFree(p); }
void* countedRealloc(void* p, int n) {
    ++gCounted;
    return gSystem.xRealloc(p, n);
}
int countedSize(void* p) { return gSystem.xSize(p); }
int countedRoundup(int n) { return gSystem.xRoundup(n); }
int countedInit(void*) { return gSystem.xInit(gSystem.pAppData); }
void countedShutdown(void*) { gSystem.xShutdown(gSystem.pAppData); }

std::string pattern(std::size_t bytes, char seed) {
    std::string s(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i) s[i] = static_cast<char>('a' + (seed + i * 7) % 26);
    return s;
}

}  // namespace

TEST_F(SqliteMemory, FramesOfWritesTakeNoNewBlocksOnceTheStoreIsWarm) {
    auto store = open();
    ASSERT_NE(store, nullptr);
    if (!eng::sqlitememory::install())
        GTEST_SKIP() << "SQLite runs on its own allocator here (the address sanitizer, or SQLite started with memory held)";
    // Warm: past the first checkpoint of the write-ahead log (SQLite's default, every 1000 commits),
    // which takes a buffer of its own; later checkpoints find it.
    play(*store, 0, kWarmFrames);
    const std::size_t warm = eng::sqlitememory::blocksMade();
    play(*store, kWarmFrames, 3000);
    EXPECT_EQ(eng::sqlitememory::blocksMade(), warm) << "the pool asked the heap again in a steady run";
    EXPECT_EQ(store->getInt("Money"), 1000 + kWarmFrames + 2999);
}

// SQLite already started (on a counting allocator) and a file system registered as the default
// before the first store: the pool goes on top of that allocator, takes its blocks from it and
// stops taking them once warm, and the registered file system is still the default.
TEST_F(SqliteMemory, ASqliteStartedEarlyGetsThePoolOnTopOfItsAllocatorAndKeepsItsDefaultFileSystem) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "SQLite keeps its own allocator under the address sanitizer";
#endif
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &gSystem) != SQLITE_OK)
        GTEST_SKIP() << "SQLite started earlier in this process (ctest runs each test alone)";
    static const sqlite3_mem_methods counted{countedMalloc, countedFree,     countedRealloc, countedSize,
                                             countedRoundup, countedInit, countedShutdown, nullptr};
    ASSERT_EQ(sqlite3_config(SQLITE_CONFIG_MALLOC, &counted), SQLITE_OK);
    ASSERT_EQ(sqlite3_initialize(), SQLITE_OK);
    sqlite3_vfs renamed = *sqlite3_vfs_find(nullptr);
    renamed.zName = "fp-renamed-disk";
    renamed.pNext = nullptr;
    ASSERT_EQ(sqlite3_vfs_register(&renamed, 1), SQLITE_OK);

    auto store = open();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(eng::sqlitememory::install());
    EXPECT_EQ(sqlite3_vfs_find(nullptr), &renamed);
    play(*store, 0, kWarmFrames);
    const long long warm = gCounted.load();
    EXPECT_GT(warm, 0) << "the pool's blocks come from the allocator beneath it";
    play(*store, kWarmFrames, 3000);
    EXPECT_EQ(gCounted.load(), warm) << "a steady run reached the allocator beneath";
    store.reset();
    sqlite3_vfs_unregister(&renamed);
}

// Values from a few bytes to well past the pool's largest class, each rewritten larger and then
// smaller, so SQLite's buffers move between classes, grow in place and go beyond the pool.
TEST_F(SqliteMemory, ValuesOfEverySizeReadBackExactlyAfterGrowingAndShrinking) {
    const std::size_t sizes[] = {1, 31, 33, 200, 4000, 5000, 70000, 300000};
    {
        auto store = open();
        ASSERT_NE(store, nullptr);
        for (int round = 0; round < 3; ++round) {
            store->beginFrame();
            for (std::size_t i = 0; i < std::size(sizes); ++i) {
                const std::size_t bytes = round == 1 ? sizes[i] * 2 : sizes[i];
                ASSERT_TRUE(store->setString("Value" + std::to_string(i), pattern(bytes, char(i + round))));
            }
            ASSERT_TRUE(store->endFrame());
        }
        for (std::size_t i = 0; i < std::size(sizes); ++i)
            EXPECT_EQ(store->getString("Value" + std::to_string(i)), pattern(sizes[i], char(i + 2))) << sizes[i];
    }
    auto again = open();
    ASSERT_NE(again, nullptr);
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        EXPECT_EQ(again->getString("Value" + std::to_string(i)), pattern(sizes[i], char(i + 2))) << sizes[i];
}
