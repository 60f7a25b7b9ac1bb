// The attractions of the shipped level scenes 2 to 5: the drop slide behind its zone in each, the
// player's pool in levels 2 and 5, played through the input timeline on the real game; then the
// game started again on the same data folder.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/headless/Autopilot.h"
#include "app/headless/CommandLine.h"
#include "app/headless/GameSession.h"
#include "app/headless/HeadlessRunner.h"
#include "attractions/dropslide/DropSlideController.h"
#include "attractions/pool/PlayerPool.h"
#include "economy/Purchase.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"
#include "tests/cli/CliRun.h"
#include "tests/scenario/ParkSession.h"
#include "tests/tutorials/GuideDone.h"

namespace {

using scenario::ParkSession;
using scenario::RunFolder;

constexpr double kSceneWithin = 10;  // run seconds within which the intro hands over to the level

// Gives null both when no object has the name and when the object lacks the component, so callers
// assert before using it. Hidden objects are found too.
template <class T>
T* part(ParkSession& s, const std::string& name) {
    eng::Object* o = s.world().findByName(name, true);
    return o ? o->get<T>() : nullptr;
}

// A missing object also counts as not active, so a check for false proves that something is hidden
// only where its presence was asserted as well.
bool active(ParkSession& s, const std::string& name) {
    eng::Object* o = s.world().findByName(name, true);
    return o && o->activeInHierarchy();
}

// The game events of each run of the game in the data folder's log, by run.
std::vector<std::vector<std::string>> eventsByRun(const scenario::fs::path& data) {
    std::vector<std::vector<std::string>> runs;
    std::istringstream in(clitest::readText(data / "events.jsonl"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const auto e = nlohmann::json::parse(line);
        // Each start of the game opens a new list, and events logged before the first start are
        // dropped. With two runs on one folder, runs[0] is the first session and runs[1] the
        // restart.
        if (e["type"] == "game_started") runs.emplace_back();
        if (!runs.empty() && e["type"] == "event") runs.back().push_back(e.value("name", ""));
    }
    return runs;
}

int count(const std::vector<std::string>& names, const std::string& name) {
    int n = 0;
    // The comparison adds 1 or 0, so only exact names count.
    for (const auto& s : names) n += s == name;
    return n;
}

struct LevelCase {
    int level;
    int dropSlidePrice;
    bool pool;
};

class LevelAttractions : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelAttractions, TheDropSlideAndPoolWaitHiddenUnderTheirPricedZones) {
    const LevelCase c = GetParam();
    RunFolder folder;
    ParkSession s(folder, "");
    ASSERT_TRUE(s.ok());
    s.prefs().setInt("PlayerLevel", c.level);
    // Both preferences are written before the first frame runs, so the scene already starts with
    // them.
    guide::guideDone(s.prefs(), c.level);
    const std::string scene = "Level" + std::to_string(c.level);
    ASSERT_TRUE(s.runUntil([&] { return s.sceneName() == scene; }, kSceneWithin));
    s.frame();
    ASSERT_FALSE(s.failed());

    fp::Purchase* zone = part<fp::Purchase>(s, "BuyDropSlide1");
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->object().activeInHierarchy()) << "the chain's first zone is open";
    EXPECT_EQ(zone->price, c.dropSlidePrice);
    // Asserted first because the next check would also pass if there were no DropSlide1 at all.
    ASSERT_NE(part<fp::DropSlideController>(s, "DropSlide1"), nullptr);
    EXPECT_FALSE(active(s, "DropSlide1")) << "the drop slide waits under its zone";

    fp::Purchase* poolZone = part<fp::Purchase>(s, "BuyPlayerPool");
    // Checks both directions: levels 2 and 5 must have the pool's zone, and levels 3 and 4 must
    // not.
    EXPECT_EQ(poolZone != nullptr, c.pool);
    if (poolZone) {
        EXPECT_TRUE(poolZone->object().activeInHierarchy());
        ASSERT_NE(part<fp::PlayerPool>(s, "PlayerPool"), nullptr);
        EXPECT_FALSE(active(s, "PlayerPool")) << "the pool waits under its zone";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelAttractions,
                         ::testing::Values(LevelCase{2, 50, true}, LevelCase{3, 100, false}, LevelCase{4, 150, false},
                                           LevelCase{5, 150, true}),
                         [](const ::testing::TestParamInfo<LevelCase>& i) {
                             return "Level" + std::to_string(i.param.level);
                         });

// Level 2: the drop slide bought, a rider boards, the player presses the button and is paid one
// ride's money; the pool bought and ridden with a carried stack; then a restart restores both
// silently.
constexpr const char* kLevel2Round =
    "3 walkto BuyDropSlide1\n"
    "16 walkto BoxArea\n"
    "45 walkto DropSlide1\n"
    "55 walkto BuyPlayerPool\n"
    "70 walkto BoxArea\n"
    "80 walkto Entry\n";
// These times follow the timeline above and have to move with it. The purchase is checked at 16,
// when the player leaves for the boxes, the press is due from 45, when the walk to the drop slide
// starts, and the ride is checked at 100, twenty seconds after the walk to Entry begins.
constexpr double kBoughtBy = 16;
constexpr double kPress = 45;
constexpr double kPaidBy = 55;
constexpr double kPoolBoughtBy = 70;
constexpr double kRiddenBy = 100;

TEST(LevelAttractionsPlay, Level2DropSlidePaysOneRidePerPressThePoolRidesAndBothComeBackOnRestart) {
    RunFolder folder;
    {
        // The block ends this session before the second one opens the same data folder.
        ParkSession s(folder, kLevel2Round);
        ASSERT_TRUE(s.ok());
        s.prefs().setInt("PlayerLevel", 2);
        guide::guideDone(s.prefs(), 2);
        // Enough for both purchases: the drop slide takes 50 of it, and the rest is there for the
        // pool.
        s.prefs().setInt("playerMoney", 300);
        ASSERT_TRUE(s.runUntil([&] { return s.sceneName() == "Level2"; }, kSceneWithin));

        s.runTo(kBoughtBy);
        ASSERT_FALSE(s.failed());
        fp::Purchase* zone = part<fp::Purchase>(s, "BuyDropSlide1");
        ASSERT_NE(zone, nullptr);
        EXPECT_TRUE(zone->isFinish);
        ASSERT_TRUE(active(s, "DropSlide1"));
        fp::DropSlideController* slide = part<fp::DropSlideController>(s, "DropSlide1");
        ASSERT_NE(slide, nullptr);

        // A rider came, queued and boarded while the player was away.
        s.runTo(kPress - 0.1);
        // Checked a tenth of a second before the walk to the button, so the payment below comes
        // from a rider who was already aboard.
        EXPECT_TRUE(slide->hasConsumer) << "a rider is ready before the press";
        eng::Object* player = s.find("Player");
        ASSERT_NE(player, nullptr);
        auto* inv = player->get<fp::PlayerInventory>();
        // Read after the purchase and the trip to the boxes, so the difference at 55 holds the
        // ride's money alone. A second payment would break the exact comparison.
        const int before = inv->coin;
        s.runTo(kPaidBy);
        EXPECT_EQ(inv->coin, before + slide->Reward()) << "one ride's money";

        // The pool: bought, then ridden from its entry with the boxes carried hidden on the way.
        s.runTo(kPoolBoughtBy);
        fp::Purchase* poolZone = part<fp::Purchase>(s, "BuyPlayerPool");
        ASSERT_NE(poolZone, nullptr);
        EXPECT_TRUE(poolZone->isFinish);
        ASSERT_TRUE(active(s, "PlayerPool"));
        fp::PlayerPool* pool = part<fp::PlayerPool>(s, "PlayerPool");
        ASSERT_NE(pool, nullptr);
        eng::Object* stack = inv->item.get();
        ASSERT_NE(stack, nullptr);
        // Remembered before the ride, because the holder has to return to this scale afterwards
        // and not just to some visible one.
        const eng::Vec3 holderScale = stack->localScale();
        bool hidden = false, rode = false;
        // Both flags latch, since the ride begins and ends between two checkpoints and its state
        // can be seen only from inside the frames. Hidden counts only while the inventory holds
        // something, so an empty stack cannot satisfy it.
        s.onFrame = [&] {
            if (pool->isSlide) rode = true;
            if (pool->isSlide && stack->localScale().x < 0.01f && !inv->items.empty()) hidden = true;
        };
        s.runTo(kRiddenBy);
        // The callback refers to locals of this block, so it is taken off before the session goes
        // on to quit.
        s.onFrame = nullptr;
        EXPECT_TRUE(rode);
        EXPECT_TRUE(hidden) << "the carried stack is hidden during the ride";
        EXPECT_FALSE(pool->isSlide) << "the ride ended";
        EXPECT_NEAR(stack->localScale().x, holderScale.x, 1e-3f);
        const eng::Vec3 end = pool->slidePos.back()->position();
        // Only x and z are compared, so a difference in height between the player and the path
        // point does not matter.
        EXPECT_LT(glm::length(eng::Vec2(player->position().x - end.x, player->position().z - end.z)), 0.3f)
            << "set down at the path's last point";
        s.quit();
    }
    {
        // No level, money or guide preference is set here and the timeline is empty, so whatever
        // this session shows comes from the folder the first one left behind.
        ParkSession again(folder, "", "again");
        ASSERT_TRUE(again.ok());
        ASSERT_TRUE(again.runUntil([&] { return again.sceneName() == "Level2"; }, kSceneWithin));
        // Three more seconds after the scene appears leave time for restoring the purchases.
        again.runTo(again.clock() + 3);
        ASSERT_FALSE(again.failed());
        EXPECT_TRUE(active(again, "DropSlide1"));
        EXPECT_FALSE(active(again, "BuyDropSlide1"));
        EXPECT_TRUE(active(again, "PlayerPool"));
        EXPECT_FALSE(active(again, "BuyPlayerPool"));
        again.quit();
    }
    const auto runs = eventsByRun(folder.data());
    // The second list must exist before its zero counts mean anything.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(count(runs[0], "level2-Unlock-DropSlide1"), 1);
    EXPECT_EQ(count(runs[0], "level2-Dropslide"), 1);
    // At least one, unlike the exact counts around it, so a further pool ride in this run is
    // accepted.
    EXPECT_GE(count(runs[0], "level2-PlayerSlide"), 1);
    EXPECT_EQ(count(runs[0], "level2-Unlock-AmusementPool1"), 1);
    EXPECT_EQ(count(runs[1], "level2-Unlock-DropSlide1"), 0) << "restored silently";
    EXPECT_EQ(count(runs[1], "level2-Unlock-AmusementPool1"), 0) << "restored silently";
}

// Level 2 with the drop slide bought before, played by the QA bot: it presses the button for the
// riders as they get ready, among its other work.
TEST(LevelAttractionsPlay, TheAutopilotPressesTheLevel2DropSlideForItsRiders) {
    RunFolder folder;
    std::string error;
    // The fixed seed and start time keep the bot's run repeatable.
    auto args = app::CommandLine::parse({"--headless", "--seconds", "150", "--seed", "1", "--now",
                                         "2026-01-01T10:00:00", "--data-dir", folder.data().string()},
                                        &error);
    ASSERT_TRUE(args) << error;
    int status = 0;
    auto session = app::GameSession::create(*args, true, FP_SOURCE_DIR "/content", &status);
    ASSERT_TRUE(session) << "status " << status;
    eng::Engine& engine = session->engine();
    engine.prefs().setInt("PlayerLevel", 2);
    guide::guideDone(engine.prefs(), 2);
    // Stands in for an earlier purchase of drop slide 1. It is set before the first frame, so the
    // scene restores the slide instead of selling it.
    engine.prefs().setInt("DropSlideSold-1", 1);
    app::Autopilot bot;
    std::uint64_t frames = 0;
    // Time is counted in frames and not read from a real clock, so the run does not depend on the
    // machine's speed.
    auto clock = [&] { return static_cast<double>(frames) * app::HeadlessRunner::kFrameSeconds; };
    // The session's own input comes first and the bot acts after it, within the same frame.
    engine.onInput = [&] {
        session->inputPhase(clock());
        bot.tick(engine);
    };
    // The frame count rises before the frame runs, so the first input phase sees one frame's
    // length and not zero. The loop also ends early if the content fails to load.
    while (!session->contentFailed() && clock() < 150) {
        ++frames;
        engine.runFrame(static_cast<float>(app::HeadlessRunner::kFrameSeconds));
    }
    // The bot's goal counters are indexed by the goal's enum value.
    const int presses = bot.goalsStarted()[static_cast<int>(app::Autopilot::Goal::PressDropSlide)];
    // The callback uses the session and the bot, so it is removed before the engine quits.
    engine.onInput = nullptr;
    engine.quit();
    session->finish(0);
    const auto runs = eventsByRun(folder.data());
    ASSERT_EQ(runs.size(), 1u);
    // Presses started by the bot and drops logged by the game are checked apart, so pressing
    // without dropping anyone would still fail.
    EXPECT_GE(presses, 2);
    EXPECT_GE(count(runs[0], "level2-Dropslide"), 2) << "the riders were dropped";
    EXPECT_EQ(count(runs[0], "level2-Unlock-DropSlide1"), 0) << "bought before: restored silently";
}

}  // namespace
