// The autopilot plays level scene 1 for four minutes of game time (before it has earned the level
// zone's price) as `floatpark --headless --autopilot --seconds 240` does (the same session, frames of 1/60 s, the bot in the input phase), with the
// stored level set to 1 first as `floatpark prefs set PlayerLevel int 1` does.
//
// Served groups are the game's own count (a group counts once its last member has left through the
// exit). The run is watched once per game second: a slide where a group waits with wishes must get a
// float within a minute, or the bot is stuck.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless/Autopilot.h"
#include "app/headless/CommandLine.h"
#include "app/headless/GameSession.h"
#include "app/headless/HeadlessRunner.h"
#include "app/headless/PrefsCommand.h"
#include "customers/Mission.h"
#include "customers/SlideController.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "tests/cli/CliRun.h"

namespace {

namespace fs = std::filesystem;

constexpr double kRunSeconds = 240;
constexpr int kGroupsServed = 12;
constexpr double kStuckSeconds = 60;

struct Folder {
    fs::path root;
    Folder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
               ("fp-autopilot-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

using clitest::readText;

// What one slide showed at the last sample.
struct SlideSample {
    const void* group = nullptr;
    int wanted = 0;
    std::size_t stack = 0;
};

int playerCoin(eng::Engine& engine) {
    eng::Object* p = engine.world().findWithTag("Player");
    const fp::PlayerInventory* inv = p ? p->get<fp::PlayerInventory>() : nullptr;
    return inv ? inv->coin : -1;
}

// A game run in process as `floatpark --headless --autopilot --seconds S --dump-state FILE` runs it
// after `floatpark prefs set PlayerLevel int 1`, on its own data folder, driven frame by frame like
// the headless runner so that a test can look at the park between frames.
class AutopilotPark {
public:
    AutopilotPark(const fs::path& dir, const fs::path& dump, double seconds) : seconds_(seconds) {
        std::string error;
        auto prefs = app::CommandLine::parse({"prefs", "set", "PlayerLevel", "int", "1", "--data-dir", dir.string()},
                                             &error);
        std::ostringstream out, err;
        if (!prefs || app::PrefsCommand(*prefs).run(out, err) != 0) {
            ADD_FAILURE() << error << err.str();
            return;
        }
        std::ostringstream s;
        s << seconds;
        auto args = app::CommandLine::parse({"--headless", "--autopilot", "--seconds", s.str(), "--seed", "1", "--now",
                                             "2026-01-01T10:00:00", "--data-dir", dir.string(), "--dump-state",
                                             dump.string()},
                                            &error);
        if (!args) {
            ADD_FAILURE() << error;
            return;
        }
        int status = 0;
        session_ = app::GameSession::create(*args, true, FP_SOURCE_DIR "/content", &status);
        if (!session_) {
            ADD_FAILURE() << "the session did not start, status " << status;
            return;
        }
        engine().onInput = [this] { session_->inputPhase(clock()); };
    }
    ~AutopilotPark() {
        if (session_ && !finished_) finish();
    }

    bool ok() const { return session_ != nullptr; }
    eng::Engine& engine() { return session_->engine(); }
    double clock() const { return static_cast<double>(frames_) * app::HeadlessRunner::kFrameSeconds; }

    // Frames until the run clock reaches `until` (at most the run's end); `eachSecond` after every
    // whole game second.
    void runTo(double until, const std::function<void()>& eachSecond = {}) {
        until = std::min(until, seconds_);
        while (!session_->contentFailed() && !engine().quitRequested() && clock() + 1e-9 < until) {
            ++frames_;
            engine().runFrame(static_cast<float>(app::HeadlessRunner::kFrameSeconds));
            session_->timeline().runBetweenFrames(engine(), clock());
            const bool whole = frames_ % 60 == 0;
            if (whole && eachSecond) eachSecond();
        }
    }
    // The end of the run, as the application quits: the save file, then the state dump.
    void finish() {
        finished_ = true;
        engine().onInput = nullptr;
        engine().quit();
        EXPECT_EQ(session_->finish(0), 0);
    }

private:
    std::unique_ptr<app::GameSession> session_;
    double seconds_;
    std::uint64_t frames_ = 0;
    bool finished_ = false;
};

// Sampled once per game second: how long a group standing at a slide with wishes has gone without a
// float (the stack grew, the same group wants fewer, or its last wish was served).
class WaitWatch {
public:
    void sample(eng::Engine& engine, double now) {
        const auto slides = engine.world().findObjectsOfType<fp::SlideController>();
        last_.resize(slides.size());
        bool waiting = false, delivered = false;
        for (std::size_t i = 0; i < slides.size(); ++i) {
            const fp::SlideController& s = *slides[i];
            const SlideSample at{s.group.get(), s.group ? s.WantedCount() : 0, s.inputObjects.size()};
            const SlideSample& before = last_[i];
            if (at.stack > before.stack || (at.group && at.group == before.group && at.wanted < before.wanted) ||
                (before.group && before.wanted > 0 && at.group != before.group))
                delivered = true;
            if (at.group && at.wanted > 0) waiting = true;
            last_[i] = at;
        }
        if (!waiting || delivered) since_ = -1;
        else if (since_ < 0) since_ = now - 1;
        if (since_ >= 0) longest_ = std::max(longest_, now - since_);
    }
    double longest() const { return longest_; }

private:
    std::vector<SlideSample> last_;
    double since_ = -1;
    double longest_ = 0;
};

// The bot spends what it earns on the level's pay-in zones, so the wallet at the end says little:
// the money it earned is every rise of the wallet from one game second to the next.
TEST(Autopilot, ServesItsGroupsInFourMinutesOfLevelOneAndEarnsMoney) {
    Folder folder;
    const fs::path dumpFile = folder.root / "dump.json";
    AutopilotPark park(folder.root / "data", dumpFile, kRunSeconds);
    ASSERT_TRUE(park.ok());
    WaitWatch watch;
    int walletAtStart = -1;  // when the level scene first shows its player
    int lastWallet = -1, earned = 0;
    park.runTo(kRunSeconds, [&] {
        if (walletAtStart < 0 && fp::GameManager::gm) walletAtStart = playerCoin(park.engine());
        const int wallet = playerCoin(park.engine());
        if (lastWallet >= 0 && wallet > lastWallet) earned += wallet - lastWallet;
        lastWallet = wallet;
        watch.sample(park.engine(), park.clock());
    });
    const std::string scene = park.engine().scenes().currentName();
    const int served = fp::GameManager::gm ? fp::GameManager::gm->consumerCounter : 0;
    const int walletAtEnd = playerCoin(park.engine());
    park.finish();
    std::printf("autopilot on %s: %d groups served, wallet %d -> %d, %d earned, longest wait without a float %.0f s\n",
                scene.c_str(), served, walletAtStart, walletAtEnd, earned, watch.longest());
    EXPECT_EQ(scene, "Level1");
    EXPECT_GE(served, kGroupsServed);
    EXPECT_GE(walletAtStart, 0);
    EXPECT_GE(earned, 10 * kGroupsServed) << "every group pays";
    EXPECT_LT(watch.longest(), kStuckSeconds) << "a waiting group got no float for that many game seconds";

    // The dump tells the same story in its fixed fields.
    const nlohmann::json dump = nlohmann::json::parse(readText(dumpFile));
    EXPECT_EQ(dump["scene"]["name"], "Level1");
    EXPECT_EQ(dump["customersServed"], served);
    EXPECT_EQ(dump["wallet"], walletAtEnd);
    EXPECT_EQ(dump["carryCapacity"], 5);
    EXPECT_LE(dump["carried"].size(), 5u);
    ASSERT_FALSE(dump["pumps"].empty());
    EXPECT_EQ(dump["pumps"][0]["floatKind"], "SINGLERING");
    ASSERT_FALSE(dump["slides"].empty());
    EXPECT_TRUE(dump["register"].contains("pile"));
    EXPECT_FALSE(dump["groups"].empty());
    std::vector<std::string> tags;
    for (const auto& z : dump["zones"])
        if (z["active"] == true) tags.push_back(z["tag"]);
    for (const char* tag : {"BoxArea", "InputArea", "OutputArea", "InputFloatRing", "CashRegister", "Trash"})
        EXPECT_NE(std::find(tags.begin(), tags.end(), tag), tags.end()) << tag;
}

// A float of a kind no group in level 1 ever wishes for is put on the player's stack: the bot carries
// it while nobody wants it, then throws it into the trash and goes on serving.
TEST(Autopilot, ThrowsAFloatNobodyWantsIntoTheTrashAndGoesOnServing) {
    Folder folder;
    AutopilotPark park(folder.root / "data", folder.root / "dump.json", 240);
    ASSERT_TRUE(park.ok());
    park.runTo(10);
    eng::World& world = park.engine().world();
    eng::Object* player = world.findWithTag("Player");
    fp::PlayerInventory* inv = player ? player->get<fp::PlayerInventory>() : nullptr;
    const eng::Object* templ = world.findByName("FloatWatermelon", true);
    ASSERT_TRUE(inv && inv->item && templ);
    eng::Object& melon = world.instantiate(*templ, inv->item.get());
    melon.setActive(true);
    ASSERT_TRUE(melon.get<fp::ObjectType>());
    inv->items.emplace_back(melon.get<fp::ObjectType>());
    const int servedBefore = fp::GameManager::gm->consumerCounter;

    auto carried = [&] {
        for (const auto& item : inv->items)
            if (item.get() == melon.get<fp::ObjectType>()) return true;
        return false;
    };
    double thrownAt = -1;
    park.runTo(240, [&] {
        if (thrownAt < 0 && !carried()) thrownAt = park.clock();
    });
    const int servedAfter = fp::GameManager::gm->consumerCounter;
    park.finish();

    // Not before it has gone unwanted for the bot's patience; not much later either.
    EXPECT_GE(thrownAt, 10 + app::Autopilot::kStuckSeconds);
    EXPECT_LT(thrownAt, 10 + app::Autopilot::kStuckSeconds + 60);
    EXPECT_FALSE(melon.activeSelf()) << "the can deactivates what it takes";
    EXPECT_GT(servedAfter, servedBefore);
    const std::string events = readText(folder.root / "data" / "events.jsonl");
    EXPECT_NE(events.find("ThrowItemOnTrash-Float"), std::string::npos);
}

// The command line itself, twice from fresh data folders with the same seed: the dumps are the same
// file byte for byte.
class AutopilotCommandLine : public clitest::CliFixture {
protected:
    std::string playFourMinutes(const std::string& tag) {
        const fs::path dir = root / tag, dump = root / (tag + ".json");
        EXPECT_EQ(run({"prefs", "set", "PlayerLevel", "int", "1", "--data-dir", dir.string()}).status, 0);
        const clitest::RunResult r = run({"--headless", "--autopilot", "--seconds", "240", "--seed", "1", "--now",
                                          "2026-01-01T10:00:00", "--data-dir", dir.string(), "--dump-state",
                                          dump.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return readText(dump);
    }
};

TEST_F(AutopilotCommandLine, TheSameSeedTwiceGivesTheSameStateDumpByteForByte) {
    const std::string first = playFourMinutes("a");
    const std::string second = playFourMinutes("b");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    const nlohmann::json dump = nlohmann::json::parse(first);
    EXPECT_EQ(dump["scene"]["name"], "Level1");
    EXPECT_GE(dump["customersServed"].get<int>(), kGroupsServed);
}

}  // namespace
