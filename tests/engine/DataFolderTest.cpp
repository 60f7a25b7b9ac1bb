/*
 * Checks the data folder helpers on real files: choosing and making the folder, reading a file
 * whole, replacing one through a temporary name, and moving a damaged one aside. Each test works
 * in a folder of its own, and the fixture restores the environment variables that some tests
 * change. Failures come back as a return value plus an error text that names the path.
 */
#include "engine/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A fresh temporary folder, with XDG_DATA_HOME and HOME put back as they were afterwards.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep test runs that go on side by side out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("fp-datafolder-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A variable that was not set stays nullopt, which tells TearDown() to unset it again
        // instead of giving it a value.
        for (auto& [name, value] : saved)
            if (const char* v = std::getenv(name)) value = v;
    }
    void TearDown() override {
        for (auto& [name, value] : saved) {
            if (value) ::setenv(name, value->c_str(), 1);
            else ::unsetenv(name);
        }
        fs::remove_all(dir);
    }
    // A failed assertion returns from this helper only; the calling test is marked failed but goes
    // on.
    static void write(const fs::path& p, const std::string& bytes) {
        std::string error;
        ASSERT_TRUE(eng::writeFileAtomically(p, bytes, &error)) << error;
    }

    fs::path dir;
    std::pair<const char*, std::optional<std::string>> saved[2] = {{"XDG_DATA_HOME", {}}, {"HOME", {}}};
};

}  // namespace

TEST_F(DataFolderTest, TheOptionWinsOverXdgDataHomeWhichWinsOverHome) {
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    ::setenv("HOME", (dir / "home").c_str(), 1);

    // The option's folder is used as it stands, while the two environment variables name a base to
    // which "floatpark" is added.
    EXPECT_EQ(eng::resolveDataFolder(std::string((dir / "opt").string())), dir / "opt");
    EXPECT_EQ(eng::resolveDataFolder(std::nullopt), dir / "xdg" / "floatpark");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(eng::resolveDataFolder(std::nullopt), dir / "home" / ".local" / "share" / "floatpark");
    // Resolving also makes the folder, with any parents it lacks.
    for (const char* made : {"opt", "xdg/floatpark", "home/.local/share/floatpark"})
        EXPECT_TRUE(fs::is_directory(dir / made)) << made;
}

TEST_F(DataFolderTest, EmptyOrRelativeSettingsAreIgnored) {
    ::setenv("HOME", (dir / "home").c_str(), 1);
    const fs::path fromHome = dir / "home" / ".local" / "share" / "floatpark";
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(eng::resolveDataFolder(std::nullopt), fromHome);
    ::setenv("XDG_DATA_HOME", "relative/dir", 1);
    EXPECT_EQ(eng::resolveDataFolder(std::nullopt), fromHome);
    EXPECT_EQ(eng::resolveDataFolder(std::string()), fromHome);
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsReported) {
    write(dir / "plainfile", "x");
    std::string error;
    // A regular file stands where a parent folder is needed, so nothing can be made below it.
    eng::resolveDataFolder(std::string((dir / "plainfile" / "sub").string()), &error);
    EXPECT_NE(error.find("plainfile"), std::string::npos) << error;
}

TEST_F(DataFolderTest, AtomicWriteReplacesTheContentAndLeavesNoTemporaryFile) {
    const fs::path file = dir / "test";
    // The first text is the longer one, so a write over it without truncation would leave its tail
    // after "second".
    write(file, "first version, rather long");
    write(file, "second");
    EXPECT_EQ(eng::readFile(file, nullptr), "second");
    EXPECT_FALSE(fs::exists(dir / "test.tmp"));
    int entries = 0;
    // Counting the entries also catches a temporary file left under some other name.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(DataFolderTest, AFailedAtomicWriteLeavesTheOldFileAndSaysWhere) {
    const fs::path file = dir / "test";
    write(file, "kept");
    fs::create_directories(dir / "test.tmp");  // the temporary name is taken by a folder
    std::string error;
    EXPECT_FALSE(eng::writeFileAtomically(file, "lost", &error));
    EXPECT_NE(error.find("test.tmp"), std::string::npos) << error;
    EXPECT_EQ(eng::readFile(file, nullptr), "kept");
}

TEST_F(DataFolderTest, FilesAreReadByteForByte) {
    // The length is given because the text holds a zero byte; without it the string would end
    // after seven bytes.
    const std::string bytes = std::string("a\r\nb\nc\r\0d\xff", 10);
    write(dir / "table.txt", bytes);
    EXPECT_EQ(eng::readFile(dir / "table.txt", nullptr), bytes);
    write(dir / "empty", "");
    // An empty file is a successful read, distinct from the nullopt of a failed one.
    EXPECT_EQ(eng::readFile(dir / "empty", nullptr), "");
}

TEST_F(DataFolderTest, ReadingAMissingFileNamesIt) {
    std::string error;
    EXPECT_EQ(eng::readFile(dir / "nothing.json", &error), std::nullopt);
    EXPECT_NE(error.find("nothing.json"), std::string::npos) << error;
}

TEST_F(DataFolderTest, MoveAsidePicksAFreshNumberAndNeverOverwrites) {
    const fs::path file = dir / "prefs.db";
    write(dir / "prefs.db.damaged-1", "older damage");
    write(file, "new damage");
    // Number 1 is taken, so the file gets 2.
    EXPECT_EQ(eng::moveAside(file), dir / "prefs.db.damaged-2");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(eng::readFile(dir / "prefs.db.damaged-1", nullptr), "older damage");
    EXPECT_EQ(eng::readFile(dir / "prefs.db.damaged-2", nullptr), "new damage");

    write(file, "third");
    EXPECT_EQ(eng::moveAside(file), dir / "prefs.db.damaged-3");

    std::string error;
    EXPECT_EQ(eng::moveAside(dir / "absent", &error), fs::path());
    EXPECT_NE(error.find("absent"), std::string::npos) << error;
}
