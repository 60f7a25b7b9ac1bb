/*
 * Checks what a preference store keeps and how it recovers: values round-trip bit for bit, writes
 * outlive a process that exits without closing, and reads of a missing key or another type fall
 * back to the default. Tests about the file work in a folder of their own, often closing one store
 * and reading through a second, so that the answer comes from disk. The damage tests plant bad
 * bytes or a foreign table, then expect a warning, a numbered copy set aside and a store that
 * still works.
 */
#include "engine/PreferenceStore.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/DataFolder.h"

namespace fs = std::filesystem;
using eng::PreferenceStore;
using Type = PreferenceStore::Type;

namespace {

// Built by appending: a literal plus std::to_string trips a false -Wrestrict in g++ 12.
std::string numbered(const char* prefix, std::size_t i) {
    std::string key = prefix;
    key += std::to_string(i);
    return key;
}

// Gives a test its own folder and database path. SetUp creates neither, so a test that plants a
// file or forks makes the folder first, while others leave that to the store.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep parallel runs apart. The folder is still cleared
        // first, because ids are reused and a killed run never reaches TearDown.
        dir = fs::temp_directory_path() / ("fp-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        file = dir / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Without an argument the warning lands in a local string and is dropped unchecked, so a test
    // that cares whether the file was accepted must pass its own.
    std::unique_ptr<PreferenceStore> open(std::string* warning = nullptr) {
        std::string ignored;
        auto store = PreferenceStore::open(file, warning ? warning : &ignored);
        EXPECT_NE(store, nullptr);
        return store;
    }
    // Replaces the whole file, since the stream truncates on opening. The stream is a temporary,
    // so the bytes are written out and the file closed before this returns.
    void writeBytes(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }

    fs::path dir;
    fs::path file;
};

}  // namespace

TEST_F(PreferenceStoreTest, EachTypeRoundTripsAndSurvivesReopening) {
    // Values that a detour through text or a loose comparison would spoil: a negative zero, a
    // repeating fraction, the smallest normal and subnormal numbers, the largest float and a NaN.
    const float awkward[] = {0.1f, -0.0f, 1.0f / 3.0f, std::numeric_limits<float>::min(),
                             std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(), 16777216.0f,
                             std::numeric_limits<float>::quiet_NaN()};
    {
        // Starts non-empty to show that a clean open clears the caller's string rather than
        // leaving it alone.
        std::string warning = "stale";
        auto prefs = open(&warning);
        EXPECT_EQ(warning, "");
        EXPECT_TRUE(prefs->setInt("level", 7));
        EXPECT_TRUE(prefs->setInt("min", INT_MIN));
        EXPECT_TRUE(prefs->setInt("max", INT_MAX));
        for (std::size_t i = 0; i < std::size(awkward); ++i) prefs->setFloat(numbered("f", i), awkward[i]);
        prefs->setString("name", "Float \xE2\x82\xAC Park");
        // The explicit length 3 keeps the zero byte and the b; built from the literal alone, the
        // string would end after the a.
        prefs->setString("withNul", std::string("a\0b", 3));
        prefs->setString("", "empty key");
        prefs->setString("blank", "");
        // No flush and no orderly close of the log: each write must already be in the file.
    }
    auto prefs = open();
    EXPECT_EQ(prefs->getInt("level"), 7);
    EXPECT_EQ(prefs->getInt("min"), INT_MIN);
    EXPECT_EQ(prefs->getInt("max"), INT_MAX);
    for (std::size_t i = 0; i < std::size(awkward); ++i) {
        const float got = prefs->getFloat(numbered("f", i));
        // Compares bytes because == would fail for the NaN, which is unequal to itself, and would
        // accept +0 where -0 was stored.
        EXPECT_EQ(std::memcmp(&got, &awkward[i], sizeof got), 0) << awkward[i] << " came back as " << got;
    }
    EXPECT_EQ(prefs->getString("name"), "Float \xE2\x82\xAC Park");
    EXPECT_EQ(prefs->getString("withNul"), std::string("a\0b", 3));
    EXPECT_EQ(prefs->getString(""), "empty key");
    EXPECT_TRUE(prefs->hasKey("blank"));
    // A stored empty string is a value, so the default must not replace it.
    EXPECT_EQ(prefs->getString("blank", "default"), "");
}

TEST_F(PreferenceStoreTest, AWriteSurvivesTheGameDyingRightAfterIt) {
    fs::create_directories(dir);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child uses the path SetUp computed before the fork, so both processes name the same file
    // even though their ids differ.
    if (child == 0) {
        // The store is never closed or flushed: _exit skips every destructor, as a crash would.
        auto prefs = PreferenceStore::open(file, nullptr);
        prefs->setInt("coins", 1234);
        prefs->setString("last", "written just before the end");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Fails if a signal ended the child, in which case its writes may never have run.
    ASSERT_TRUE(WIFEXITED(status));
    std::string warning;
    auto prefs = open(&warning);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(prefs->getInt("coins"), 1234);
    EXPECT_EQ(prefs->getString("last"), "written just before the end");
}

TEST_F(PreferenceStoreTest, AbsentKeysAndKeysOfAnotherTypeGiveTheDefault) {
    auto prefs = PreferenceStore::openInMemory();
    prefs->setInt("i", 3);
    prefs->setFloat("f", 2.5f);
    prefs->setString("s", "7");
    EXPECT_EQ(prefs->getInt("absent", -1), -1);
    EXPECT_EQ(prefs->getInt("f", -1), -1);
    // The text "7" is not parsed into a number; a type mismatch counts as absence, just as the
    // float 2.5 is not cut down to 2 above.
    EXPECT_EQ(prefs->getInt("s", -1), -1);
    EXPECT_EQ(prefs->getFloat("i", 9.5f), 9.5f);
    EXPECT_EQ(prefs->getFloat("s"), 0.0f);
    EXPECT_EQ(prefs->getString("i", "none"), "none");
    EXPECT_EQ(prefs->getString("f"), "");
    EXPECT_EQ(prefs->typeOf("f"), Type::Float);
    EXPECT_EQ(prefs->typeOf("absent"), std::nullopt);
}

TEST_F(PreferenceStoreTest, WritingAnotherTypeReplacesTheKey) {
    auto prefs = PreferenceStore::openInMemory();
    prefs->setInt("k", 3);
    prefs->setString("k", "three");
    EXPECT_EQ(prefs->getInt("k", -1), -1);
    EXPECT_EQ(prefs->getString("k"), "three");
    // A key has one row whatever its type, so the string took the int's place instead of joining
    // it.
    EXPECT_EQ(prefs->list().size(), 1u);
}

TEST_F(PreferenceStoreTest, DeleteOneKeyOrAllOfThem) {
    auto prefs = open();
    prefs->setInt("a", 1);
    prefs->setInt("b", 2);
    EXPECT_TRUE(prefs->deleteKey("a"));
    // Deleting an absent key is a success: the result tells whether the store failed, not whether
    // something was removed.
    EXPECT_TRUE(prefs->deleteKey("never there"));
    EXPECT_FALSE(prefs->hasKey("a"));
    EXPECT_TRUE(prefs->hasKey("b"));
    EXPECT_TRUE(prefs->deleteAll());
    EXPECT_FALSE(prefs->hasKey("b"));
    EXPECT_TRUE(prefs->flush());
    // Closes the first store so that the next line reads the deletion back from the file.
    prefs.reset();
    EXPECT_TRUE(open()->list().empty());
}

TEST_F(PreferenceStoreTest, ListIsSortedByKeyWithValuesAsText) {
    auto prefs = PreferenceStore::openInMemory();
    prefs->setString("b", "text");
    prefs->setFloat("a", 0.1f);
    prefs->setInt("C", -4);
    prefs->setFloat("d", 2.0f);
    using E = PreferenceStore::Entry;
    // Keys sort by byte value, so capital C (67) comes before a (97). Floats print in short form:
    // 0.1 without the float's rounding tail, and 2 without a decimal point.
    EXPECT_EQ(prefs->list(), (std::vector<E>{{"C", Type::Int, "-4"},
                                             {"a", Type::Float, "0.1"},
                                             {"b", Type::String, "text"},
                                             {"d", Type::Float, "2"}}));
}

TEST_F(PreferenceStoreTest, FlushFoldsTheLogIntoTheMainFile) {
    auto prefs = open();
    for (int i = 0; i < 50; ++i) prefs->setInt(numbered("key", static_cast<std::size_t>(i)), i);
    EXPECT_TRUE(prefs->flush());
    const fs::path log = fs::path(file.string() + "-wal");
    // Either outcome means nothing is left to fold in: the log is gone, or it remains with no
    // bytes.
    EXPECT_TRUE(!fs::exists(log) || fs::file_size(log) == 0);
    EXPECT_EQ(open()->getInt("key49"), 49);  // a second connection reads it while the first is open
}

TEST_F(PreferenceStoreTest, AGarbageFileIsMovedAsideWithAWarningAndNeverOverwritten) {
    const std::string garbage = "this is not a database at all, just some bytes \x01\x02\xff";
    writeBytes(file, garbage);
    std::string warning;
    auto prefs = open(&warning);
    EXPECT_NE(warning.find(file.string()), std::string::npos) << warning;
    EXPECT_NE(warning.find("damaged-1"), std::string::npos) << warning;
    // The copy must match byte for byte, since it may be the only trace of the player's data.
    EXPECT_EQ(eng::readFile(file.string() + ".damaged-1", nullptr), garbage);
    // The fresh store works and is kept.
    EXPECT_TRUE(prefs->list().empty());
    EXPECT_TRUE(prefs->setInt("level", 2));
    prefs.reset();
    EXPECT_EQ(open()->getInt("level"), 2);

    // A second damage goes to a new name; the first one stays as it was.
    writeBytes(file, "more garbage, longer than the first lot of garbage was, to be sure of it");
    // Any log or index left by the store just closed belongs to the replaced file; removing them
    // makes the garbage stand alone. Removing a missing file is no error.
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    // The returned store is dropped at once; only the warning and the renamed file matter here.
    open(&warning);
    EXPECT_NE(warning.find("damaged-2"), std::string::npos) << warning;
    EXPECT_EQ(eng::readFile(file.string() + ".damaged-1", nullptr), garbage);
    EXPECT_TRUE(fs::exists(file.string() + ".damaged-2"));
}

TEST_F(PreferenceStoreTest, ADatabaseWithBrokenPagesIsMovedAside) {
    {
        auto prefs = open();
        // 400 values of 100 bytes come to 40000 bytes, enough to spread the table well past the
        // 8192 bytes required below.
        for (int i = 0; i < 400; ++i) prefs->setString(numbered("key", static_cast<std::size_t>(i)), std::string(100, 'x'));
        // Moves the rows from the log into the main file, whose bytes are read and wrecked next.
        prefs->flush();
    }
    // Keep the 100-byte header, wreck the pages behind it.
    std::string bytes = *eng::readFile(file, nullptr);
    ASSERT_GT(bytes.size(), 8192u);
    // The first 4096 bytes stay intact, so the file still begins like a proper database and the
    // damage shows only further in. From there every seventh byte changes: offset 4096 gets 0,
    // offset 4103 gets 217.
    for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
    writeBytes(file, bytes);
    std::string warning;
    auto prefs = open(&warning);
    EXPECT_NE(warning.find("damaged-1"), std::string::npos) << warning;
    EXPECT_TRUE(prefs->list().empty());
    EXPECT_TRUE(prefs->setInt("ok", 1));
}

TEST_F(PreferenceStoreTest, ADatabaseWhoseTableHasOtherColumnsIsMovedAside) {
    fs::create_directories(dir);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // A sound SQLite file whose kv table lacks the store's columns: being readable is not enough,
    // the layout must fit too.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(name TEXT, data BLOB); INSERT INTO kv VALUES('a', x'00');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::string warning;
    auto prefs = open(&warning);
    EXPECT_NE(warning.find("damaged-1"), std::string::npos) << warning;
    EXPECT_TRUE(fs::exists(file.string() + ".damaged-1"));
    EXPECT_TRUE(prefs->setInt("a", 1));
}

// SQLite takes a file of zero bytes for a new database, so this is a fresh start and not damage.
TEST_F(PreferenceStoreTest, AnEmptyFileIsAnEmptyStore) {
    writeBytes(file, "");
    std::string warning;
    auto prefs = open(&warning);
    EXPECT_EQ(warning, "");
    EXPECT_TRUE(prefs->setInt("a", 1));
    EXPECT_FALSE(fs::exists(file.string() + ".damaged-1"));
}

TEST_F(PreferenceStoreTest, AFolderThatCannotHoldTheFileGivesAStoreInMemory) {
    // A regular file stands where the path needs a folder, so prefs.db can be neither created nor
    // opened beneath it.
    writeBytes(dir / "blocker", "a file where the folder should be");
    std::string warning;
    auto prefs = PreferenceStore::open(dir / "blocker" / "prefs.db", &warning);
    ASSERT_NE(prefs, nullptr);
    EXPECT_NE(warning.find("memory"), std::string::npos) << warning;
    EXPECT_TRUE(prefs->setInt("a", 1));
    EXPECT_EQ(prefs->getInt("a"), 1);
    // Falling back to memory must not remove or rewrite the file that was in the way.
    EXPECT_EQ(eng::readFile(dir / "blocker", nullptr), "a file where the folder should be");
}
