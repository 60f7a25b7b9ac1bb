// The headless runner in process: a session on a one-scene content folder, probed from inside.
#include "app/headless/HeadlessRunner.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/headless/GameSession.h"
#include "app/headless/StateDump.h"
#include "app/headless/WalkToTarget.h"
#include "engine/BoxCollider.h"
#include "engine/CharacterMover.h"
#include "engine/ComponentRegistry.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/JoystickMovement.h"
#include "engine/World.h"
#include "frame/AutoSave.h"
#include "frame/GameRegistry.h"

namespace {

namespace fs = std::filesystem;

// Notes every application pause, resume and quit with the frame it came in and the device clock.
class LifecycleProbe : public eng::ComponentOf<LifecycleProbe> {
public:
    // A snapshot taken inside the callback, since the engine's state moves on before the test gets
    // to look at it.
    struct Note {
        std::string what;
        std::uint64_t frame;
        double deviceClock;
        bool network;
        bool saveFileThere;
        int updates;  // frames this probe had seen when the note was taken
    };
    // Belongs to the fixture and must be set before the first pause, resume or quit, because
    // `note` uses it unchecked.
    std::vector<Note>* notes = nullptr;
    fs::path saveFile;

    // On a pause the save component is then called first, so `saveFileThere` already tells whether
    // that same pause wrote the file.
    int executionOrder() const override { return 1000; }  // after the save component
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
    void onApplicationQuit() override { note("quit"); }
    void update() override { ++updates_; }

private:
    void note(const char* what) {
        notes->push_back({what, engine().time().frameCount, engine().clock().now(), engine().networkReachable(),
                          !saveFile.empty() && fs::exists(saveFile), updates_});
    }
    int updates_ = 0;
};

// A fixed start for the device clock, so that the tests can check the seconds passed since then.
constexpr const char* kStart = "2026-01-01T00:00:00";

class HeadlessRunnerTest : public ::testing::Test {
protected:
    // The process id and the test name keep runs side by side out of each other's folders.
    // Clearing the folder first removes what an earlier process with the same id may have left.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("fp-runner-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(root);
        fs::create_directories(root / "content/scenes");
        write(root / "content/buildlist.json", R"(["Intro"])");
    }
    // The session goes first, so that it is finished with its files before the folder is deleted,
    // and while `notes`, which the probe points to, still exists.
    void TearDown() override {
        session.reset();
        fs::remove_all(root);
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the session reads it.
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

    // A session on the test content (its one scene `scene`) with `timeline` as its input file and
    // `extra` options.
    void start(const std::string& timeline, std::vector<std::string> extra = {},
               const std::string& scene = R"({"objects": []})") {
        // Both files have to be written before the session is created from the arguments that name
        // them.
        write(root / "content/scenes/Intro.json", scene);
        write(root / "run.timeline", timeline);
        std::vector<std::string> args = {"--headless", "--data-dir", (root / "data").string(), "--content",
                                         (root / "content").string(), "--now", kStart, "--input",
                                         (root / "run.timeline").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        auto cmd = app::CommandLine::parse(args, &error);
        ASSERT_TRUE(cmd) << error;
        int status = 0;
        session = app::GameSession::create(*cmd, true, "", &status);
        ASSERT_TRUE(session) << "status " << status;
        // The probe is put into the world by hand, not through the scene file, because it needs
        // pointers into this fixture. It must be there before `runToEnd`, or the first notes would
        // be missed.
        auto& probe = session->engine().world().create("Probe").add<LifecycleProbe>();
        probe.notes = &notes;
        probe.saveFile = root / "data" / fp::AutoSave::kFileName;
        startClock = *eng::DeviceClock::parseIso8601(kStart);
    }
    int runToEnd() {
        // Kept in a member so that a test can still read the runner's clock after the run.
        runner = std::make_unique<app::HeadlessRunner>(*session, session->args().seconds, session->args().progress);
        return runner->run();
    }
    std::vector<std::string> sequence() const {
        std::vector<std::string> out;
        for (const auto& n : notes) out.push_back(n.what);
        return out;
    }

    fs::path root;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::HeadlessRunner> runner;
    std::vector<LifecycleProbe::Note> notes;
    double startClock = 0;
};

using Seq = std::vector<std::string>;

TEST_F(HeadlessRunnerTest, NoFramesRunInTheBackgroundWhileTheDeviceClockGoesOn) {
    // Frames run at 60 a second of runner time. The pause at 1 s comes after frame 60, the ten
    // seconds up to 11 add none, and the last second brings the count to 120 at 12 s.
    start("1 pause\n6 network off\n11 resume\n12 quit\n");
    ASSERT_EQ(runToEnd(), 0);

    // The second pause has no line in the timeline: a quit from the foreground sends the
    // application to the background first.
    ASSERT_EQ(sequence(), (Seq{"pause", "resume", "pause", "quit"}));
    // The pause comes after the frame at 1 s, the resume ten seconds later with no frame between.
    EXPECT_EQ(notes[0].frame, 60u);
    EXPECT_EQ(notes[1].frame, 60u);
    EXPECT_EQ(notes[0].updates, 60) << "the application pauses between frames, after the frame's updates";
    EXPECT_EQ(notes[1].updates, 60);
    EXPECT_NEAR(notes[0].deviceClock - startClock, 1.0, 1e-3);
    EXPECT_NEAR(notes[1].deviceClock - startClock, 11.0, 1e-3);
    EXPECT_TRUE(notes[0].network);
    EXPECT_FALSE(notes[1].network) << "the line at 6 runs in the background";
    // One more second of frames, then the quit: to the background first, then the quit handlers.
    EXPECT_EQ(notes[3].frame, 120u);
    EXPECT_NEAR(notes[3].deviceClock - startClock, 12.0, 1e-3);
    EXPECT_NEAR(runner->clock(), 12.0, 1e-9);
    // Three clocks part here: the runner's and the device's have both moved 12 s, while game time
    // has only the 120 frames, 2 s.
    EXPECT_NEAR(session->engine().time().time, 2.0, 1e-4) << "game time counts frames only";
}

TEST_F(HeadlessRunnerTest, SecondsEndTheRunEvenInTheBackground) {
    // The limit of 5 s falls between the pause and the resume, so the resume at 9 is never
    // reached. The game is already in the background, so the quit adds no second pause.
    start("1 pause\n9 resume\n", {"--seconds", "5"});
    ASSERT_EQ(runToEnd(), 0);
    EXPECT_EQ(sequence(), (Seq{"pause", "quit"}));
    EXPECT_EQ(notes.back().frame, 60u);
    EXPECT_NEAR(notes.back().deviceClock - startClock, 5.0, 1e-3);
}

TEST_F(HeadlessRunnerTest, APauseWithNothingAfterItEndsTheRunInsteadOfWaitingForever) {
    // No `--seconds` here, so nothing but the end of the timeline can stop the run. Half a second
    // gives 30 frames.
    start("0.5 pause\n");
    ASSERT_EQ(runToEnd(), 0);
    EXPECT_EQ(sequence(), (Seq{"pause", "quit"}));
    EXPECT_EQ(session->engine().time().frameCount, 30u);
}

TEST_F(HeadlessRunnerTest, AQuitLineEndsTheRunAtItsFrameAndNothingAfterItRuns) {
    // Both lines are due at the same moment, and the file's order decides: the quit comes first,
    // so the network must still be reachable afterwards.
    start("0.5 quit\n0.5 network off\n", {"--seconds", "10"});
    ASSERT_EQ(runToEnd(), 0);
    EXPECT_EQ(session->engine().time().frameCount, 30u);
    EXPECT_TRUE(session->engine().networkReachable());
    EXPECT_EQ(sequence(), (Seq{"pause", "quit"}));
}

TEST_F(HeadlessRunnerTest, AStoppedGameStillReachesTheEndOfTheRun) {
    start("", {"--seconds", "1"});
    // With a time scale of 0 game time never moves, so a run that measured its length by game time
    // would not end. The runner counts its own time: 60 frames in one second, game time still 0.
    session->engine().time().timeScale = 0;
    ASSERT_EQ(runToEnd(), 0);
    EXPECT_EQ(session->engine().time().frameCount, 60u);
    EXPECT_EQ(session->engine().time().time, 0.0);
}

TEST_F(HeadlessRunnerTest, APauseWritesTheSaveFileBeforeAnyQuit) {
    // A registry of its own, used only to ask whether the component is known.
    eng::ComponentRegistry registry;
    fp::registerGameComponents(registry);
    if (!registry.has("AutoSave")) GTEST_SKIP() << "AutoSave is not registered with the game components yet";
    start("1 pause\n2 resume\n3 quit\n", {}, R"({"objects": [{"name": "Save", "components": [{"type": "AutoSave"}]}]})");
    // With no file before the run, one seen at the first pause can only come from the run itself.
    ASSERT_FALSE(fs::exists(root / "data" / fp::AutoSave::kFileName));
    ASSERT_EQ(runToEnd(), 0);
    ASSERT_EQ(sequence(), (Seq{"pause", "resume", "pause", "quit"}));
    EXPECT_TRUE(notes[0].saveFileThere) << "the pause at 1 s wrote the save file";
}

TEST_F(HeadlessRunnerTest, WalktoSteersThePlayerIntoTheZoneAndReleasesTheJoystick) {
    start("0 walkto Pay Zone\n", {"--seconds", "4"});
    eng::World& world = session->engine().world();
    // Player and zone are added after the timeline was parsed, so `walkto` has to look up its
    // target when the line comes due.
    eng::Object& player = world.create("Player");
    player.tag = "Player";
    player.add<eng::CharacterMover>();
    player.add<eng::JoystickMovement>().speed = 5;
    eng::Object& zone = world.create("Pay Zone");
    // The zone's centre is 5 units from the origin (a 3-4-5 triangle), about one second's walk at
    // speed 5.
    zone.setPosition({4, 0, -3});
    auto& box = zone.add<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {1.5f, 0.2f, 1.5f};

    ASSERT_EQ(runToEnd(), 0);
    EXPECT_TRUE(app::WalkToTarget::standsInside(box, player.position()))
        << player.position().x << ", " << player.position().z;
    EXPECT_FALSE(session->engine().input().held());
    // It stopped on arrival, inside the edge (half size 0.75 less the margin 0.2), long before 4 s.
    const eng::Vec3 off = player.position() - eng::Vec3(4, 0, -3);
    // The 0.1 allows for the last step: at speed 5 and 60 frames a second, one frame moves the
    // player about 0.083.
    EXPECT_LE(std::max(std::abs(off.x), std::abs(off.z)), 0.55f + 0.1f);
    EXPECT_GT(glm::length(off), 0.3f) << "it stops on arrival, not at the centre";
}

TEST_F(HeadlessRunnerTest, AWalktoToAMissingObjectWarnsWithTheLineAndGoesOn) {
    // The move at 0 holds the joystick over, so finding it released at the end shows that the
    // failed `walkto` let go of it.
    start("0 move 1 0\n0.5 walkto Nowhere\n", {"--seconds", "1"});
    ::testing::internal::CaptureStderr();
    const int status = runToEnd();
    // Ends the capture before any check is made, so stderr is back in place whatever the checks
    // find.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_NE(err.find("run.timeline:2: walkto Nowhere"), std::string::npos) << err;
    EXPECT_FALSE(session->engine().input().held()) << "a failed walkto lets go of the joystick";
}

TEST_F(HeadlessRunnerTest, ProgressPrintsALineEveryTenSeconds) {
    start("", {"--seconds", "25", "--progress"});
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(runToEnd(), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Lines come at 10 and 20 s; the end at 25 s prints none of its own.
    EXPECT_EQ(out,
              "[   10.0 s] scene 0 Intro  wallet 0  carried 0  groups served 0\n"
              "[   20.0 s] scene 0 Intro  wallet 0  carried 0  groups served 0\n");
}

TEST(StateDumpTest, ContributorsRunAfterTheStandardOnesInTheOrderAdded) {
    eng::Engine engine{eng::EngineConfig{}};
    // Contributors are registered for the whole process, not for one engine, so each has to be
    // removed again or it would add to the dumps of later tests.
    const int a = app::addStateContributor([](nlohmann::json& d, eng::Engine&) { d["wallet"] = 5; d["extra"] = "a"; });
    // Reads what the first one wrote, so it depends on the order: run before it, `extra` would be
    // missing and `get` would throw.
    const int b = app::addStateContributor(
        [](nlohmann::json& d, eng::Engine&) { d["extra"] = d["extra"].get<std::string>() + "b"; });
    auto dump = app::StateDump::snapshot(engine);
    app::removeStateContributor(a);
    app::removeStateContributor(b);
    EXPECT_EQ(dump["wallet"], 5) << "a later contributor overrides the standard wallet";
    EXPECT_EQ(dump["extra"], "ab");
    EXPECT_EQ(dump["playerLevel"], 1);
    EXPECT_FALSE(app::StateDump::snapshot(engine).contains("extra")) << "removed contributors no longer run";
}

}  // namespace
