// Files the game reads or appends to cannot hang it or fill its memory, and the event log stays
// whole and bounded across crashes, full disks and long play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/DataFolder.h"
#include "engine/EventLog.h"
#include "engine/Time.h"

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Gives each test an empty folder named after the process and the test, and removes it afterwards.
class FileLimits : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("fp-filelimits-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FileLimits, AFifoIsRefusedWithoutWaitingForAWriter) {
    const fs::path fifo = dir / "test";
    // A plain open of a fifo for reading blocks until some writer opens it. None does here, so a
    // reader that waited would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string error;
    EXPECT_FALSE(eng::readFile(fifo, &error));
    EXPECT_EQ(error, fifo.string() + ": cannot read: not a regular file");
    EXPECT_FALSE(eng::usableDataFile(fifo, &error));
    EXPECT_EQ(error, fifo.string() + ": not a regular file");
}

TEST_F(FileLimits, ADeviceOrAFolderIsRefused) {
    std::string error;
    // This device never reaches an end, so reading until the end would fill the memory.
    EXPECT_FALSE(eng::readFile("/dev/zero", &error));
    EXPECT_EQ(error, "/dev/zero: cannot read: not a regular file");
    EXPECT_FALSE(eng::readFile(dir, &error));
    EXPECT_EQ(error, dir.string() + ": cannot read: it is a folder");
}

TEST_F(FileLimits, AFileOverTheLimitIsRefusedAndOneAtItIsRead) {
    const fs::path file = dir / "scene.json";
    writeText(file, std::string(100, 'x'));
    std::string error;
    // The limit is inclusive: 100 bytes are refused at 99, with the real size in brackets, and
    // read whole at 100.
    EXPECT_FALSE(eng::readFile(file, &error, 99));
    EXPECT_EQ(error, file.string() + ": cannot read: larger than 99 bytes (100)");
    EXPECT_EQ(eng::readFile(file, &error, 100), std::string(100, 'x'));
}

TEST_F(FileLimits, AWriteProtectedFileIsNotUsableAndAnAbsentOneIs) {
    const fs::path file = dir / "prefs.sqlite";
    std::string error;
    // An absent file counts as usable, unlike in readFile(), where it is an error.
    EXPECT_TRUE(eng::usableDataFile(file, &error));
    writeText(file, "x");
    EXPECT_TRUE(eng::usableDataFile(file, &error));
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(eng::usableDataFile(file, &error));
    EXPECT_EQ(error, file.string() + ": the file is write-protected");
}

class EventLogFile : public FileLimits {
protected:
    // No test advances this time, so the lines written by the logs carry "t":0.0.
    eng::Time time;
};

TEST_F(EventLogFile, ATornLastLineIsClosedSoTheNextRunStartsItsOwn) {
    const fs::path file = dir / "events.jsonl";
    // The text stops inside its second line with no newline, as after a crash in the middle of a
    // write.
    writeText(file, "{\"t\":1,\"type\":\"haptic\"}\n{\"t\":2,\"ty");
    {
        eng::EventLog log(time, file);
        log.write("haptic");
    }
    // The torn text is kept and only ended with a newline. Without that the new event would be
    // glued to it and be unreadable too.
    EXPECT_EQ(readText(file), "{\"t\":1,\"type\":\"haptic\"}\n{\"t\":2,\"ty\n{\"t\":0.0,\"type\":\"haptic\"}\n");
}

TEST_F(EventLogFile, AWholeLastLineGetsNoBlankLine) {
    const fs::path file = dir / "events.jsonl";
    writeText(file, "{\"t\":1,\"type\":\"haptic\"}\n");
    {
        eng::EventLog log(time, file);
        log.write("haptic");
    }
    EXPECT_EQ(readText(file), "{\"t\":1,\"type\":\"haptic\"}\n{\"t\":0.0,\"type\":\"haptic\"}\n");
}

TEST_F(EventLogFile, AFullLogMovesToTheRotatedFileAndANewOneStarts) {
    const fs::path file = dir / "events.jsonl";
    const std::string line = "{\"t\":0.0,\"type\":\"haptic\"}\n";  // 27 bytes
    // Puts something under the rotated name, so the test also covers a rotation that finds its
    // target taken.
    writeText(dir / "events.1.jsonl", "an older rotation\n");
    {
        // The limit is exactly three lines: three fit in the first file and the fourth goes to the
        // new one.
        eng::EventLog log(time, file, 3 * line.size());
        for (int i = 0; i < 4; ++i) log.write("haptic");
    }
    EXPECT_EQ(eng::EventLog::rotatedFile(file), dir / "events.1.jsonl");
    // Only one rotation is kept. The older text is replaced, not added to, which bounds the space
    // both files take.
    EXPECT_EQ(readText(dir / "events.1.jsonl"), line + line + line);
    EXPECT_EQ(readText(file), line);
}

TEST_F(EventLogFile, ALogAlreadyFullWhenOpenedRotatesFirst) {
    const fs::path file = dir / "events.jsonl";
    // 99 characters and a newline make 100 bytes, which already counts as full at a limit of 100.
    writeText(file, std::string(99, 'x') + "\n");
    {
        eng::EventLog log(time, file, 100);
        log.write("haptic");
    }
    EXPECT_EQ(readText(dir / "events.1.jsonl"), std::string(99, 'x') + "\n");
    EXPECT_EQ(readText(file), "{\"t\":0.0,\"type\":\"haptic\"}\n");
}

TEST_F(EventLogFile, AFailingWriteIsReportedOnce) {
    ::testing::internal::CaptureStderr();
    {
        // This device opens normally but fails writes for lack of space, so it stands in for a
        // full disk; ok() is true because only the opening has happened.
        eng::EventLog log(time, "/dev/full");
        ASSERT_TRUE(log.ok());
        for (int i = 0; i < 5; ++i) log.write("haptic");
        log.write("sound", {{"clip", "coin"}});
    }
    // Read after the log is closed, so a second report made on closing would be caught as well.
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string message = "/dev/full: cannot write to the event log (No space left on device)";
    const auto at = err.find(message);
    ASSERT_NE(at, std::string::npos) << err;
    // Six writes were made, five plain and one with a field, yet a search past the first message
    // must find no other.
    EXPECT_EQ(err.find(message, at + 1), std::string::npos) << err;
}

TEST_F(EventLogFile, AFifoWithoutAReaderIsNotWaitedFor) {
    const fs::path fifo = dir / "events.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ::testing::internal::CaptureStderr();
    // Opening a fifo for writing normally blocks until a reader comes. The log must give up at
    // once and report it through ok(); stderr is captured to keep its output out of the test's.
    eng::EventLog log(time, fifo);
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(log.ok());
}

}  // namespace
