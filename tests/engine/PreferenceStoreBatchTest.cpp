// The preference store inside frames: one transaction per frame, writes of unchanged values left
// out, other programs' changes taken in at the next frame, and a commit that fails undone and told.
#include "engine/PreferenceStore.h"
#include "engine/NumberText.h"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/Engine.h"

namespace fs = std::filesystem;
using eng::PreferenceStore;

namespace {

class PreferenceStoreBatch : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("fp-prefs-batch-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        file = dir / "prefs.sqlite";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<PreferenceStore> open() {
        std::string warning;
        auto store = PreferenceStore::open(file, &warning);
        EXPECT_EQ(warning, "");
        EXPECT_FALSE(store->file().empty());
        return store;
    }

    fs::path dir;
    fs::path file;
};

// A plain SQLite connection to the file, as another program would hold: PRAGMA data_version on it
// moves exactly when some other connection commits.
class Onlooker {
public:
    explicit Onlooker(const fs::path& file) { sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, "unix"); }
    ~Onlooker() { sqlite3_close(db_); }
    void run(const char* sql) { ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    std::int64_t rows() { return number("SELECT count(*) FROM kv"); }
    std::int64_t dataVersion() { return number("PRAGMA data_version"); }

private:
    // The first column of the first row of `sql`; -1 when there is none.
    std::int64_t number(const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        const std::int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        return n;
    }
    sqlite3* db_ = nullptr;
};

std::uint32_t bits(float f) { return eng::bitCast<std::uint32_t>(f); }

// The default SQLite file system, watched: it counts the times a connection takes the log's write
// lock (a transaction that may write), and its writes fail as on a full disk while `full` is set.
// Installed as the default for the lifetime of the object, so a store opened meanwhile uses it.
class WatchedDisk {
public:
    static inline bool full = false;
    static inline int writeLocks = 0;

    WatchedDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "fp-watched-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &WatchedDisk::openFile;
        vfs_.pNext = nullptr;
        methods_ = {3,       &close,     &read,     &write,      &truncate,  &sync,
                    &size,   &lock,      &unlock,   &reserved,   &control,   &sectorSize,
                    &device, &shmMap,    &shmLock,  &shmBarrier, &shmUnmap,  &fetch,
                    &unfetch};
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~WatchedDisk() {
        sqlite3_vfs_unregister(&vfs_);
        full = false;
        writeLocks = 0;
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // the default file system's file, right behind this one
    };
    static sqlite3_file* in(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static const sqlite3_io_methods& m(sqlite3_file* f) { return *in(f)->pMethods; }

    static int openFile(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        const int rc = real_->xOpen(real_, name, file->real, flags, outFlags);
        file->base.pMethods = file->real->pMethods ? &methods_ : nullptr;
        return rc;
    }
    static int close(sqlite3_file* f) { return m(f).xClose(in(f)); }
    static int read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return m(f).xRead(in(f), p, n, at); }
    static int write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        return full ? SQLITE_FULL : m(f).xWrite(in(f), p, n, at);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 n) { return m(f).xTruncate(in(f), n); }
    static int sync(sqlite3_file* f, int flags) { return m(f).xSync(in(f), flags); }
    static int size(sqlite3_file* f, sqlite3_int64* n) { return m(f).xFileSize(in(f), n); }
    static int lock(sqlite3_file* f, int level) { return m(f).xLock(in(f), level); }
    static int unlock(sqlite3_file* f, int level) { return m(f).xUnlock(in(f), level); }
    static int reserved(sqlite3_file* f, int* out) { return m(f).xCheckReservedLock(in(f), out); }
    static int control(sqlite3_file* f, int op, void* arg) { return m(f).xFileControl(in(f), op, arg); }
    static int sectorSize(sqlite3_file* f) { return m(f).xSectorSize(in(f)); }
    static int device(sqlite3_file* f) { return m(f).xDeviceCharacteristics(in(f)); }
    static int shmMap(sqlite3_file* f, int region, int bytes, int extend, void volatile** out) {
        return m(f).xShmMap(in(f), region, bytes, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        constexpr int kWriteLockSlot = 0;  // the log index's lock slots: the writer's comes first
        if (offset == kWriteLockSlot && (flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_EXCLUSIVE)) ++writeLocks;
        return m(f).xShmLock(in(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { m(f).xShmBarrier(in(f)); }
    static int shmUnmap(sqlite3_file* f, int remove) { return m(f).xShmUnmap(in(f), remove); }
    static int fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return m(f).xFetch(in(f), at, n, out); }
    static int unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return m(f).xUnfetch(in(f), at, p); }

    static inline sqlite3_vfs* real_ = nullptr;
    static inline sqlite3_vfs vfs_{};
    static inline sqlite3_io_methods methods_{};
};

}  // namespace

TEST_F(PreferenceStoreBatch, FrameWritesAreReadAtOnceAndReachTheFileWhenTheFrameEnds) {
    auto game = open();
    auto other = open();
    ASSERT_TRUE(game->setString("name", "Ana"));

    game->beginFrame();
    EXPECT_TRUE(game->setInt("coins", 5));
    EXPECT_TRUE(game->setInt("coins", 6));
    EXPECT_TRUE(game->setFloat("speed", -0.0f));
    EXPECT_TRUE(game->deleteKey("name"));
    EXPECT_EQ(game->getInt("coins"), 6);
    EXPECT_EQ(bits(game->getFloat("speed", 1)), bits(-0.0f));
    EXPECT_FALSE(game->hasKey("name"));
    EXPECT_EQ(game->list().size(), 2u);
    // Nothing of the frame is in the file yet.
    EXPECT_FALSE(other->hasKey("coins"));
    EXPECT_EQ(other->getString("name"), "Ana");

    EXPECT_TRUE(game->endFrame());
    EXPECT_EQ(other->getInt("coins"), 6);
    EXPECT_EQ(bits(other->getFloat("speed", 1)), bits(-0.0f));
    EXPECT_FALSE(other->hasKey("name"));
}

TEST_F(PreferenceStoreBatch, AWriteOfWhatTheKeyHoldsLeavesTheFileAlone) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float otherNan = eng::bitCast<float>(bits(nan) | 1u);
    struct Case {
        const char* write;
        std::function<bool(PreferenceStore&)> run;
        bool commits;
    };
    // In order: each case starts from the store the cases above it left.
    const Case cases[] = {
        {"the same int", [](PreferenceStore& p) { return p.setInt("i", 7); }, false},
        {"the same string", [](PreferenceStore& p) { return p.setString("s", "x"); }, false},
        {"the same empty string", [](PreferenceStore& p) { return p.setString("empty", ""); }, false},
        {"+0 over +0", [](PreferenceStore& p) { return p.setFloat("z", 0.0f); }, false},
        {"the same NaN", [=](PreferenceStore& p) { return p.setFloat("nan", nan); }, false},
        {"a delete of an absent key", [](PreferenceStore& p) { return p.deleteKey("absent"); }, false},
        {"-0 over +0", [](PreferenceStore& p) { return p.setFloat("z", -0.0f); }, true},
        {"-0 again", [](PreferenceStore& p) { return p.setFloat("z", -0.0f); }, false},
        {"another NaN", [=](PreferenceStore& p) { return p.setFloat("nan", otherNan); }, true},
        {"the int's number as a float", [](PreferenceStore& p) { return p.setFloat("i", 7.0f); }, true},
        {"an int 0 over a float +0", [](PreferenceStore& p) { return p.setInt("zero", 0); }, true},
        {"the int's number as a string", [](PreferenceStore& p) { return p.setString("s2", "7"); }, true},
        {"a string over another type", [](PreferenceStore& p) { return p.setString("i", "7"); }, true},
    };
    for (const bool inFrame : {true, false}) {
        fs::remove_all(dir);
        WatchedDisk disk;
        auto game = open();
        game->setInt("i", 7);
        game->setString("s", "x");
        game->setString("empty", "");
        game->setFloat("z", 0.0f);
        game->setFloat("zero", 0.0f);
        game->setFloat("nan", nan);
        Onlooker onlooker(file);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.write) + (inFrame ? " in a frame" : " outside frames"));
            const std::int64_t before = onlooker.dataVersion();
            WatchedDisk::writeLocks = 0;
            if (inFrame) game->beginFrame();
            EXPECT_TRUE(c.run(*game));
            if (inFrame) {
                EXPECT_TRUE(game->endFrame());
            }
            // Not even a transaction was opened, let alone the file changed.
            EXPECT_EQ(WatchedDisk::writeLocks > 0, c.commits);
            EXPECT_EQ(onlooker.dataVersion() != before, c.commits);
        }
        game.reset();
    }
}

TEST_F(PreferenceStoreBatch, AnotherProgramsChangeIsSeenFromTheNextFrame) {
    auto game = open();
    ASSERT_TRUE(game->setInt("level", 1));

    // `floatpark prefs set` between two frames: open, write, close.
    game->beginFrame();
    EXPECT_TRUE(game->endFrame());
    open()->setInt("level", 4);
    game->beginFrame();
    EXPECT_EQ(game->getInt("level"), 4);
    EXPECT_TRUE(game->endFrame());

    // One landing in the middle of a frame in which the game writes another key: both are kept.
    game->beginFrame();
    open()->setString("cohort", "b");
    EXPECT_TRUE(game->setInt("coins", 3));
    EXPECT_TRUE(game->endFrame());
    game->beginFrame();
    EXPECT_EQ(game->getString("cohort"), "b");
    EXPECT_EQ(game->getInt("coins"), 3);
    EXPECT_TRUE(game->endFrame());

    // One right after a frame the game wrote in.
    open()->setInt("coins", 10);
    game->beginFrame();
    EXPECT_EQ(game->getInt("coins"), 10);
    // ... so writing the old value again is a real change.
    EXPECT_TRUE(game->setInt("coins", 3));
    EXPECT_TRUE(game->endFrame());
    EXPECT_EQ(open()->getInt("coins"), 3);

    // Outside frames every call looks: two stores on one file read each other's writes.
    auto other = open();
    ASSERT_TRUE(other->deleteAll());
    EXPECT_TRUE(game->list().empty());
    ASSERT_TRUE(game->setInt("level", 2));
    EXPECT_EQ(other->getInt("level"), 2);
}

TEST_F(PreferenceStoreBatch, RowsAnotherProgramWroteReadAsTheyAlwaysDid) {
    auto game = open();
    Onlooker tool(file);
    tool.run("INSERT INTO kv VALUES('big', 0, 1099511627776, NULL, NULL), ('small', 0, -1099511627776, NULL, NULL),"
             "('real only', 1, NULL, 2.5, NULL), ('odd', 9, 1, 1.0, 'x'), (x'626c6f62', 0, 3, NULL, NULL),"
             "('nul text', 2, NULL, NULL, NULL)");
    using E = PreferenceStore::Entry;
    using T = PreferenceStore::Type;
    EXPECT_EQ(game->getInt("big"), std::numeric_limits<int>::max());
    EXPECT_EQ(game->getInt("small"), std::numeric_limits<int>::min());
    EXPECT_EQ(game->getFloat("real only"), 2.5f);
    EXPECT_FALSE(game->hasKey("odd"));
    EXPECT_EQ(game->getString("odd", "def"), "def");
    EXPECT_FALSE(game->hasKey("blob"));  // the key is a blob: a text key never matches it
    EXPECT_EQ(game->getString("nul text", "def"), "");
    EXPECT_EQ(game->list(), (std::vector<E>{{"big", T::Int, "1099511627776"},
                                            {"nul text", T::String, ""},
                                            {"real only", T::Float, "2.5"},
                                            {"small", T::Int, "-1099511627776"},
                                            {"blob", T::Int, "3"}}));
    // A write over a row of unknown type is a real write; delete-all takes every row.
    EXPECT_TRUE(game->setInt("odd", 1));
    EXPECT_EQ(game->getInt("odd"), 1);
    EXPECT_TRUE(game->deleteAll());
    EXPECT_EQ(tool.rows(), 0);
}

TEST_F(PreferenceStoreBatch, AGameKilledInTheMiddleOfAFrameKeepsTheFramesBefore) {
    fs::create_directories(dir);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto prefs = PreferenceStore::open(file, nullptr);
        prefs->beginFrame();
        prefs->setInt("coins", 100);
        prefs->setString("saved", "frame one");
        prefs->endFrame();
        prefs->beginFrame();
        prefs->setInt("coins", 200);
        prefs->setInt("halfway", 1);
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
        for (;;) ::pause();  // the frame never ends: the parent kills this process
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    {
        // While the frame is open another program reads the last committed frame.
        auto other = open();
        EXPECT_EQ(other->getInt("coins"), 100);
        EXPECT_FALSE(other->hasKey("halfway"));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto prefs = open();
    EXPECT_EQ(prefs->getInt("coins"), 100);
    EXPECT_EQ(prefs->getString("saved"), "frame one");
    EXPECT_FALSE(prefs->hasKey("halfway"));
}

TEST_F(PreferenceStoreBatch, FlushAndClosingCommitAnOpenFrame) {
    auto game = open();
    game->beginFrame();
    ASSERT_TRUE(game->setInt("flushed", 1));
    EXPECT_TRUE(game->flush());
    EXPECT_EQ(open()->getInt("flushed"), 1);
    const fs::path log = fs::path(file.string() + "-wal");
    EXPECT_TRUE(!fs::exists(log) || fs::file_size(log) == 0);

    ASSERT_TRUE(game->setInt("closed", 2));  // still in the frame: a new transaction
    EXPECT_FALSE(open()->hasKey("closed"));
    game.reset();
    EXPECT_EQ(open()->getInt("closed"), 2);
}

TEST_F(PreferenceStoreBatch, ACommitThatFailsIsUndoneToldOnceAndKeepsTheSavedKeys) {
    WatchedDisk disk;  // outlives every store of the test
    {
        auto game = open();
        ASSERT_TRUE(game->setInt("kept", 1));
        game->beginFrame();
        ASSERT_TRUE(game->setInt("kept", 2));
        ASSERT_TRUE(game->setString("lost", "this frame"));

        WatchedDisk::full = true;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(game->endFrame());
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(game->lastError().find(file.string()), std::string::npos) << game->lastError();
        EXPECT_EQ(printed, game->lastError() + "\n");
        // Reads agree with the file again.
        EXPECT_EQ(game->getInt("kept"), 1);
        EXPECT_FALSE(game->hasKey("lost"));

        // Outside a frame the write itself says so.
        EXPECT_FALSE(game->setInt("kept", 3));
        EXPECT_NE(game->lastError().find(file.string()), std::string::npos) << game->lastError();
        EXPECT_EQ(game->getInt("kept"), 1);

        WatchedDisk::full = false;
        game->beginFrame();
        EXPECT_TRUE(game->setInt("after", 4));
        EXPECT_TRUE(game->endFrame());
    }
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("kept"), 1);
    EXPECT_EQ(reopened->getInt("after"), 4);
    EXPECT_FALSE(reopened->hasKey("lost"));
}

TEST_F(PreferenceStoreBatch, EngineCommitsAFramesWritesWhenTheFrameEnds) {
    eng::EngineConfig config;
    config.dataDir = dir;
    eng::Engine engine(config);
    auto other = open();
    bool seenDuringTheFrame = true;
    engine.onInput = [&] {
        engine.prefs().setInt("coins", 7);
        seenDuringTheFrame = other->hasKey("coins");
    };
    engine.runFrame(1.0f / 60.0f);
    EXPECT_FALSE(seenDuringTheFrame);
    EXPECT_EQ(other->getInt("coins"), 7);
    EXPECT_FALSE(engine.prefs().inFrame());
}
