/*
 * Checks in process how timeline text and command-line arguments are parsed, with no game started.
 * Both parsers hand back a result that is empty on failure and put the reason in the caller's
 * `error` string, so the tests assert the result before they look inside it. For a timeline, the
 * name passed along with the text serves only to label messages, which lets most cases parse a
 * literal instead of a file.
 */
#include "app/headless/InputTimeline.h"
#include "tests/CaseName.h"

#include <string>

#include <gtest/gtest.h>

#include "app/headless/CommandLine.h"

namespace {

using app::InputTimeline;
using Kind = InputTimeline::Kind;

TEST(InputTimeline, ReadsEveryCommandWithItsArgumentsAndLine) {
    std::string error;
    auto t = InputTimeline::parse(
        "# warm-up\n"
        "0 move 1 -0.5\n"
        "\n"
        "  1.5\twalkto   Slide Input 2  \r\n"
        "2 press PlayButton\n"
        "3 pause\n"
        "3 clock -25.5\n"
        "4 resume\n"
        "5 network off\n"
        "6 quit\n",
        "t.txt", &error);
    ASSERT_TRUE(t) << error;
    const auto& c = t->commands();
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].kind, Kind::Move);
    // An exact comparison is fine here, as 1 and -0.5 have exact binary forms.
    EXPECT_EQ(c[0].direction, eng::Vec2(1, -0.5f));
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, Kind::WalkTo);
    EXPECT_EQ(c[1].name, "Slide Input 2");  // the rest of the line, blanks inside kept
    EXPECT_DOUBLE_EQ(c[1].at, 1.5);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[2].name, "PlayButton");
    EXPECT_EQ(c[3].kind, Kind::Pause);
    EXPECT_DOUBLE_EQ(c[4].hours, -25.5);
    EXPECT_EQ(c[5].kind, Kind::Resume);
    EXPECT_FALSE(c[6].on);
    EXPECT_EQ(c[7].kind, Kind::Quit);
    EXPECT_EQ(c[7].line, 10);
}

struct BadLine {
    const char* text;
    int line;
    const char* mentions;
};

class InputTimelineBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputTimelineBadLine, IsRefusedNamingTheFileAndLine) {
    const BadLine& b = GetParam();
    std::string error;
    EXPECT_FALSE(InputTimeline::parse(b.text, "run.timeline", &error));
    // `rfind` with position 0 looks only at the start, so this asks whether the message begins
    // with the file and line.
    EXPECT_EQ(error.rfind("run.timeline:" + std::to_string(b.line) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InputTimelineBadLine,
    ::testing::Values(BadLine{"soon move 1 0\n", 1, "soon"},
                      BadLine{"-1 quit\n", 1, "-1"},
                      BadLine{"1 quit\n\n# ok\n0.5 quit\n", 4, "backwards"},
                      BadLine{"1 fly 2\n", 1, "fly"},
                      BadLine{"1\n", 1, "command"},
                      BadLine{"1 move 1\n", 1, "move"},
                      BadLine{"1 move 1 x\n", 1, "move"},
                      BadLine{"1 move 1 0 0\n", 1, "move"},
                      BadLine{"1 walkto\n", 1, "NAME"},
                      BadLine{"1 press   \n", 1, "NAME"},
                      BadLine{"1 clock\n", 1, "HOURS"},
                      BadLine{"1 clock 2h\n", 1, "2h"},
                      BadLine{"1 network maybe\n", 1, "maybe"},
                      BadLine{"0 move 0 0\n1 pause now\n", 2, "pause"},
                      BadLine{"1 quit please\n", 1, "quit"},
                      BadLine{"nan quit\n", 1, "nan"},
                      BadLine{"1 move inf 0\n", 1, "move"}),
    [](const auto& info) { return fptest::caseName(info.param.text); });

TEST(InputTimeline, AnUnreadableFileIsNamed) {
    std::string error;
    EXPECT_FALSE(InputTimeline::load("/nonexistent/run.timeline", &error));
    EXPECT_NE(error.find("/nonexistent/run.timeline"), std::string::npos) << error;
}

TEST(CommandLine, TakesValuesAfterAnEqualsSignAndKeepsOptionLikeStringValues) {
    std::string error;
    auto c = app::CommandLine::parse({"--headless", "--seed=7", "--cohort", "AmusementPark - iOS", "--ads=fill",
                                      "--now", "2026-12-23T10:00:00", "--seconds", "2.5"},
                                     &error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->headless);
    EXPECT_EQ(c->seed, 7u);
    EXPECT_EQ(c->cohort, "AmusementPark - iOS");
    EXPECT_EQ(c->ads, eng::AdsMode::Fill);
    EXPECT_TRUE(c->now.has_value());
    EXPECT_EQ(c->seconds, 2.5);

    // After `string`, the next word is taken as the value even though it starts with dashes; the
    // `--data-dir` that follows it is read as an option again.
    auto p = app::CommandLine::parse({"prefs", "set", "Key", "string", "--not-an-option", "--data-dir", "d"}, &error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->prefsValue, "--not-an-option");
    EXPECT_EQ(p->dataDir, "d");
}

TEST(CommandLine, TakesTheWindowSizeAsWidthByHeightInPoints) {
    std::string error;
    auto c = app::CommandLine::parse({"--window-size", "1280x720"}, &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->windowWidth, 1280);
    EXPECT_EQ(c->windowHeight, 720);
    auto unset = app::CommandLine::parse({"--seconds", "1"}, &error);
    ASSERT_TRUE(unset) << error;
    EXPECT_FALSE(unset->windowWidth.has_value()) << "the window's own default, a phone held upright";
    // Besides malformed sizes, the list has two that are well formed but out of range: 63 is too
    // narrow and 16385 too high.
    for (const char* bad : {"1280", "1280x", "x720", "1280x720x2", "63x100", "100x16385", "-1x100", "wide"})
        EXPECT_FALSE(app::CommandLine::parse({"--window-size", bad}, &error)) << bad;
}

}  // namespace
