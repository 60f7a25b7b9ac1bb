// Stops from outside and files that are not the game's to change: the real executable is stopped
// by a signal in the middle of play, a second game is started on a folder in use, and the data
// folder holds a protected store or a FIFO where a file should be.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/CaseName.h"
#include "tests/cli/CliRun.h"

namespace {

using clitest::CliFixture;
using clitest::readText;
namespace fs = std::filesystem;

class StopCli : public CliFixture {
protected:
    pid_t spawn(const std::vector<std::string>& args) const { return start(args, "long"); }
    // A run with the bot that never ends by itself, waited on until its log holds `bytes`.
    pid_t startPlaying(std::size_t bytes) {
        const pid_t pid = spawn({"--headless", "--autopilot", "--data-dir", data.string(), "--now",
                                 "2026-06-01T09:00:00Z", "--seconds", "100000", "--dump-state",
                                 (root / "dump.json").string()});
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        std::error_code ec;
        while (std::chrono::steady_clock::now() < giveUp) {
            const auto size = fs::file_size(data / "events.jsonl", ec);
            if (!ec && size >= bytes) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return pid;
    }
    static int waitExit(pid_t pid) {
        int st = 0;
        waitpid(pid, &st, 0);
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
};

struct SignalCase {
    const char* name;
    int signal;
};

class StopBySignal : public StopCli, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(StopBySignal, QuitsAsAQuitDoesAndTheRestartLosesNothing) {
    const pid_t pid = startPlaying(20000);  // well into play: money earned, zones paid
    ASSERT_GT(pid, 0);
    ::kill(pid, GetParam().signal);
    ASSERT_EQ(waitExit(pid), 0) << readText(root / "long.err");
    EXPECT_NE(readText(root / "long.err").find(std::string(GetParam().name) + ": the game quit and saved"),
              std::string::npos);
    ASSERT_TRUE(fs::exists(data / "test"));
    ASSERT_TRUE(fs::exists(root / "dump.json"));
    ASSERT_EQ(events("game_finished").size(), 1u);
    const auto before = nlohmann::json::parse(readText(root / "dump.json"));

    auto r = run({"--headless", "--data-dir", data.string(), "--now", "2026-06-01T09:30:00Z", "--seconds", "3",
                  "--dump-state", (root / "again.json").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto after = nlohmann::json::parse(readText(root / "again.json"));
    EXPECT_EQ(after["scene"], before["scene"]);
    EXPECT_EQ(after["playerLevel"], before["playerLevel"]);
    EXPECT_EQ(after["wallet"], before["wallet"]);
    int bought = 0;
    ASSERT_EQ(after["purchases"].size(), before["purchases"].size());
    for (std::size_t i = 0; i < before["purchases"].size(); ++i) {
        EXPECT_EQ(after["purchases"][i]["finished"], before["purchases"][i]["finished"]) << i;
        bought += before["purchases"][i].value("finished", false) ? 1 : 0;
    }
    EXPECT_GT(bought, 0) << "the bot had bought nothing yet: the stop came too early to show anything";
}

INSTANTIATE_TEST_SUITE_P(Signals, StopBySignal,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM}, SignalCase{"SIGINT", SIGINT},
                                           SignalCase{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StopCli, ASecondGameOnTheSameFolderRefusesAndTheFirstPlaysOn) {
    const pid_t pid = startPlaying(1);
    ASSERT_GT(pid, 0);
    auto r = run({"--headless", "--data-dir", data.string(), "--seconds", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(data.string() + ": another game is running on this data folder"), std::string::npos)
        << r.err;
    // Nor may the store be read or changed from the command line beside it.
    for (const auto& args : {std::vector<std::string>{"prefs", "list"},
                             std::vector<std::string>{"prefs", "set", "Money", "int", "99999"}}) {
        auto p = args;
        p.insert(p.end(), {"--data-dir", data.string()});
        auto pr = run(p);
        EXPECT_EQ(pr.status, 1) << args.back();
        EXPECT_NE(pr.err.find("another game is running on this data folder"), std::string::npos) << pr.err;
    }
    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitExit(pid), 0) << readText(root / "long.err");
    // The lock goes with the game that held it.
    EXPECT_EQ(run({"--headless", "--data-dir", data.string(), "--seconds", "0.1"}).status, 0);
}

struct FolderCase {
    const char* name;
    const char* file;  // in the data folder
    bool fifo;         // else the file is there from a first run and then write-protected
    const char* says;
};

class UnusableDataFile : public CliFixture, public ::testing::WithParamInterface<FolderCase> {};

// Never treated as damage (nothing is moved aside, the file stays as it was), never waited on.
TEST_P(UnusableDataFile, StopsWithAClearMessageAndLeavesItAsItIs) {
    const FolderCase& c = GetParam();
    const fs::path file = data / c.file;
    if (c.fifo) {
        fs::create_directories(data);
        ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    } else {
        // A short run makes the store; a save file is the one a player kept.
        fs::create_directories(data);
        if (std::string(c.file) == "test") clitest::writeText(file, "{}\n");
        ASSERT_EQ(run({"--headless", "--data-dir", data.string(), "--seconds", "1"}).status, 0);
        ASSERT_TRUE(fs::exists(file));
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    const std::string bytes = c.fifo ? "" : readText(file);
    auto r = run({"--headless", "--data-dir", data.string(), "--seconds", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(file.string() + ": " + c.says + "; the game does not start"), std::string::npos) << r.err;
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
    if (!c.fifo) {
        EXPECT_EQ(readText(file), bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableDataFile,
    ::testing::Values(FolderCase{"ProtectedStore", "prefs.sqlite", false, "the file is write-protected"},
                      FolderCase{"ProtectedSaveFile", "test", false, "the file is write-protected"},
                      FolderCase{"FifoStore", "prefs.sqlite", true, "not a regular file"},
                      FolderCase{"FifoSaveFile", "test", true, "not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StopCli, AFifoTimelineIsAnErrorNotAWait) {
    const fs::path fifo = root / "input.timeline";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    auto r = run({"--headless", "--data-dir", data.string(), "--input", fifo.string(), "--seconds", "1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(fifo.string() + ": cannot read: not a regular file"), std::string::npos) << r.err;
}

}  // namespace
