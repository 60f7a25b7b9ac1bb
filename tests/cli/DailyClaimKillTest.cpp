// A daily claim survives the application being killed right after it: the real executable claims
// the day's reward through the timeline, is killed with SIGKILL (no pause, no quit, nothing more
// written), and the next run finds the day claimed and offers no second claim.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/CliRun.h"

namespace {

using clitest::CliFixture;
using clitest::readText;
using clitest::writeText;
namespace fs = std::filesystem;

const std::string kClaimEvent = "level1-Daily Reward Day 1 Claimed";

class DailyClaimKill : public CliFixture {
protected:
    pid_t spawn(const std::vector<std::string>& args) const { return start(args, "killed"); }
    int claimEvents() const {
        const std::string log = readText(data / "events.jsonl");
        int n = 0;
        for (std::size_t at = log.find(kClaimEvent); at != std::string::npos; at = log.find(kClaimEvent, at + 1)) ++n;
        return n;
    }
};

TEST_F(DailyClaimKill, AClaimKilledRightAfterIsKeptAndCannotBeClaimedAgain) {
    const fs::path first = root / "claim.timeline";
    writeText(first, "3 press RewardsButton\n3.5 press DayClaim1\n");
    // A long run that never ends by itself: only the kill stops it.
    const pid_t pid = spawn({"--headless", "--data-dir", data.string(), "--now", "2026-03-01T20:00:00", "--input",
                             first.string(), "--seconds", "100000"});
    ASSERT_GT(pid, 0);
    // The event goes out after the claim is saved; kill as soon as it shows.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (claimEvents() == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(pid, SIGKILL);
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_EQ(claimEvents(), 1) << readText(root / "killed.err");
    ASSERT_TRUE(WIFSIGNALED(st)) << "the run was still going when it was killed";

    // The next run, the same evening: day 1 stays claimed and its button is gone.
    const fs::path again = root / "again.timeline";
    writeText(again, "3 press RewardsButton\n3.5 press DayClaim1\n");
    auto r = run({"--headless", "--data-dir", data.string(), "--now", "2026-03-01T20:10:00", "--input",
                  again.string(), "--seconds", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("press DayClaim1: no active UI button of that name"), std::string::npos) << r.err;
    EXPECT_EQ(claimEvents(), 1);
    const std::string save = readText(data / "test");
    EXPECT_NE(save.find(R"("day":1,"headerText")"), std::string::npos);
    EXPECT_NE(save.find(R"("claimedDay":1)"), std::string::npos) << save;
    EXPECT_NE(save.find(R"("rewardedImage":"box","state":3})"), std::string::npos) << save;
}

}  // namespace
