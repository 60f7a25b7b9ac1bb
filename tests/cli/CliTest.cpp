// Black-box tests of the `floatpark` command line: the built binary, run as a user would.
#include <string>
#include <vector>

#include "tests/CaseName.h"
#include "tests/cli/CliRun.h"

namespace {

using clitest::CliFixture;
using clitest::readText;
using clitest::writeText;
namespace fs = std::filesystem;

// Each `run` starts the binary anew, so whatever one command leaves for the next has to go through
// the data folder, and a test that runs several commands must point them at the same one.
class FloatparkCli : public CliFixture {
protected:
    // Takes the arguments by value, so the caller's list stays as it was. The option goes last:
    // for the usage case that ends in a bare `--seconds`, the next word is then `--data-dir`, and
    // the error must still name `--seconds`.
    std::vector<std::string> withData(std::vector<std::string> args) const {
        args.push_back("--data-dir");
        args.push_back(data.string());
        return args;
    }
    // A content folder with the game's build list: the first scene holds a quick Intro, every level
    // scene a save component and a game manager, the rest nothing.
    fs::path gameContent() const {
        const fs::path content = root / "content";
        fs::create_directories(content / "scenes");
        // The array stays open here, so that each later name can bring its own leading comma.
        // Intro takes index 0, Level1 to Level25 take 1 to 25 and the bonus scenes 26 and 27, so a
        // level's number is also its build index; the stored-level test relies on that.
        std::string list = R"(["Intro")";
        for (int i = 1; i <= 25; ++i) list += ", \"Level" + std::to_string(i) + "\"";
        list += R"(, "Bonus1", "Bonus2"])";
        writeText(content / "buildlist.json", list);
        writeText(content / "scenes/Intro.json",
                  R"({"objects": [{"name": "Intro", "components": [{"type": "Intro", "loadingDelay": 0.5}]}]})");
        // The levels differ only in their file names, so a test has to tell them apart by the
        // index or name in the `scene_loaded` event.
        for (int i = 1; i <= 25; ++i)
            writeText(content / "scenes" / ("Level" + std::to_string(i) + ".json"),
                      R"({"objects": [{"name": "Manager", "components": [{"type": "AutoSave"}, {"type": "GameManager"}]}]})");
        for (int i = 1; i <= 2; ++i)
            writeText(content / "scenes" / ("Bonus" + std::to_string(i) + ".json"), R"({"objects": []})");
        return content;
    }
};

TEST_F(FloatparkCli, PrefsSetThenGetAndListShowTheStoredValue) {
    auto set = run(withData({"prefs", "set", "PlayerLevel", "int", "7"}));
    ASSERT_EQ(set.status, 0) << set.err;

    // A second process reads the value back, which shows that `set` wrote it to the store and not
    // just to memory.
    auto get = run(withData({"prefs", "get", "PlayerLevel"}));
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "7\n");

    ASSERT_EQ(run(withData({"prefs", "set", "Name", "string", "two words"})).status, 0);
    ASSERT_EQ(run(withData({"prefs", "set", "AdTimer", "float", "0.1"})).status, 0);
    auto list = run(withData({"prefs", "list"}));
    EXPECT_EQ(list.status, 0) << list.err;
    // The order is by key, not by time of writing: PlayerLevel was set first and comes last. The
    // string is printed without quotes, and the float in its short form, 0.1.
    EXPECT_EQ(list.out, "AdTimer float 0.1\nName string two words\nPlayerLevel int 7\n");
}

TEST_F(FloatparkCli, PrefsDeleteRemovesTheKeyAndGetOfAMissingKeyFails) {
    ASSERT_EQ(run(withData({"prefs", "set", "PlayerLevel", "int", "3"})).status, 0);
    ASSERT_EQ(run(withData({"prefs", "delete", "PlayerLevel"})).status, 0);

    auto get = run(withData({"prefs", "get", "PlayerLevel"}));
    // Status 1 is for a command that was well formed but failed; a malformed one gives 2, as the
    // usage cases below check. The message goes to stderr and stdout stays empty, so a script
    // can't take it for a value.
    EXPECT_EQ(get.status, 1);
    EXPECT_EQ(get.out, "");
    EXPECT_NE(get.err.find("PlayerLevel"), std::string::npos) << get.err;
}

struct UsageCase {
    std::vector<std::string> args;
    std::string named;  // the message must quote the offending argument
};

// The base fixture is already a gtest fixture, so the parameter comes in through
// `WithParamInterface`; `TestWithParam` would bring in a second `Test` base.
class FloatparkUsage : public FloatparkCli, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(FloatparkUsage, ExitsWithStatusTwoAndAMessageNamingTheArgument) {
    const UsageCase& c = GetParam();
    auto r = run(withData(c.args));
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(data)) << "a usage error leaves no trace: no data folder, store or event log";
}

// The cases cover unknown options, missing values, malformed values and values out of range.
// 99999999999 is a well-formed integer but beyond the 32-bit limit of 2147483647, and 1e99 is
// beyond the largest float, about 3.4e38. Where a word is missing, as in `prefs set X int`, the
// message has to name the subcommand instead.
INSTANTIATE_TEST_SUITE_P(
    Cli, FloatparkUsage,
    ::testing::Values(UsageCase{{"--headless", "--bogus"}, "--bogus"},
                      UsageCase{{"--headless", "--seed", "abc"}, "abc"},
                      UsageCase{{"--headless", "--seed=-1"}, "-1"},
                      UsageCase{{"--headless", "--ads", "maybe"}, "maybe"},
                      UsageCase{{"--headless", "--now", "garbage"}, "garbage"},
                      UsageCase{{"--headless", "--now", "2026-13-01"}, "2026-13-01"},
                      UsageCase{{"--headless", "--seconds", "soon"}, "soon"},
                      UsageCase{{"--headless", "--seconds"}, "--seconds"},
                      UsageCase{{"--headless", "--offline=yes"}, "--offline"},
                      UsageCase{{"--headless", "--window-size", "720"}, "720"},
                      UsageCase{{"--headless", "--window-size=10x10"}, "10x10"},
                      UsageCase{{"prefs", "set", "X", "int", "1.5"}, "1.5"},
                      UsageCase{{"prefs", "set", "X", "int", "99999999999"}, "99999999999"},
                      UsageCase{{"prefs", "set", "X", "float", "1e99"}, "1e99"},
                      UsageCase{{"prefs", "set", "X", "bool", "1"}, "bool"},
                      UsageCase{{"prefs", "set", "X", "int"}, "set"},
                      UsageCase{{"prefs", "wipe"}, "wipe"},
                      UsageCase{{"scenes", "extra"}, "extra"}),
    [](const auto& info) {
        // gtest wants test names that are unique and made of letters, digits and underscores, so
        // the joined arguments can't serve as they are: `--seed=-1` has dashes and an equals sign.
        std::string line;
        for (const std::string& a : info.param.args) line += a + " ";
        return fptest::caseName(line);
    });

TEST_F(FloatparkCli, ABadTimelineLineStopsTheRunNamingTheFileAndLine) {
    const fs::path timeline = root / "bad.timeline";
    writeText(timeline, "# a comment\n0 move 1 0\n\n2 jump\n");
    auto r = run(withData({"--headless", "--seconds", "5", "--input", timeline.string()}));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(timeline.string() + ":4:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("jump"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(data)) << "the run must not have started";
}

TEST_F(FloatparkCli, AHeadlessRunEndsAfterItsSecondsAndWritesTheEventLog) {
    auto r = run(withData({"--headless", "--seconds", "2"}));
    ASSERT_EQ(r.status, 0) << r.err;
    auto loaded = events("scene_loaded");
    // Has to be an assertion that returns, because `front()` on an empty list is undefined.
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.front()["index"], 0);
    EXPECT_EQ(loaded.front()["t"], 0.0);
    // The limit is inclusive: an event may carry the very time at which the run ends.
    for (const auto& e : events()) EXPECT_LE(e["t"].get<double>(), 2.0) << e.dump();
}

TEST_F(FloatparkCli, TheEventLogGoesWhereEventsSays) {
    // The test doesn't create `elsewhere`, so the run has to make the parent folder of the log
    // itself.
    const fs::path log = root / "elsewhere" / "log.jsonl";
    auto r = run(withData({"--headless", "--seconds", "0.5", "--events", log.string()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(readText(log).find("scene_loaded"), std::string::npos);
    EXPECT_FALSE(fs::exists(data / "events.jsonl"));
}

TEST_F(FloatparkCli, DumpStateWritesEveryFixedFieldAndTheStoredValues) {
    // The amount is stored by a separate command first, so the 42 expected in `wallet` below must
    // have come from the store.
    ASSERT_EQ(run(withData({"prefs", "set", "playerMoney", "int", "42"})).status, 0);
    const fs::path dump = root / "state.json";
    auto r = run(withData({"--headless", "--seconds", "1", "--dump-state", dump.string()}));
    ASSERT_EQ(r.status, 0) << r.err;
    // With exceptions turned off, bad JSON gives a discarded value that is not an object, so the
    // next line fails with the raw text instead of the test ending in a throw.
    auto j = nlohmann::json::parse(readText(dump), nullptr, false);
    ASSERT_TRUE(j.is_object()) << readText(dump);
    for (const char* field : {"scene", "playerLevel", "wallet", "carried", "carryCapacity", "time", "customersServed",
                              "zones", "pumps", "slides", "register", "purchases", "workers", "attractions", "tutorial"})
        EXPECT_TRUE(j.contains(field)) << field;
    EXPECT_EQ(j["wallet"], 42);
    EXPECT_EQ(j["playerLevel"], 1);
    EXPECT_TRUE(j["scene"]["index"].is_number_integer());
    EXPECT_TRUE(j["scene"]["name"].is_string());
}

TEST_F(FloatparkCli, ABrokenFirstSceneIsAContentErrorNamingTheFile) {
    const fs::path content = root / "content";
    fs::create_directories(content / "scenes");
    writeText(content / "buildlist.json", R"(["Intro"])");
    // This is valid JSON, so the refusal comes from what the scene says, not from its syntax. It
    // gives status 1, unlike the bad timeline above, which gives 2.
    writeText(content / "scenes/Intro.json", R"({"objects": [{"name": "A", "colour": 1}]})");
    auto r = run(withData({"--headless", "--seconds", "1", "--content", content.string()}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Intro.json"), std::string::npos) << r.err;
}

TEST_F(FloatparkCli, ScenesPrintsTheBuildListWithBonusScenesMarked) {
    const fs::path content = root / "content";
    fs::create_directories(content);
    writeText(content / "buildlist.json", R"(["Intro", "Level1", "Bonus1"])");
    // Runs without `withData`, as listing the scenes must work with no data folder given.
    auto r = run({"scenes", "--content", content.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0\tIntro\tlevel\n1\tLevel1\tlevel\n2\tBonus1\tbonus\n");
}

TEST_F(FloatparkCli, TheStoredLevelChoosesTheLevelSceneTheRunLoads) {
    const fs::path content = gameContent();
    ASSERT_EQ(run(withData({"prefs", "set", "PlayerLevel", "int", "7"})).status, 0);
    auto r = run(withData({"--headless", "--seconds", "5", "--content", content.string()}));
    ASSERT_EQ(r.status, 0) << r.err;
    auto loaded = events("scene_loaded");
    // Exactly two loads: Intro at index 0, then the stored level. A pass through Level1 on the way
    // would make it three.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]["index"], 0);
    EXPECT_EQ(loaded[1]["index"], 7);
    EXPECT_EQ(loaded[1]["name"], "Level7");
}

TEST_F(FloatparkCli, APauseLineWritesTheSaveFileInTheDataFolder) {
    const fs::path content = gameContent();
    const fs::path timeline = root / "pause.timeline";
    // No `--seconds` is given: with nothing after the pause to bring the game back, the run ends
    // by itself.
    writeText(timeline, "3 pause\n");
    auto r = run(withData({"--headless", "--input", timeline.string(), "--content", content.string()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(data / "test"));
    // (HeadlessRunnerTest.APauseWritesTheSaveFileBeforeAnyQuit tells the pause's write from the quit's.)
}

}  // namespace
