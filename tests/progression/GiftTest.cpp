// Gift boxes in the shipped levels: the table, which gifts a level gets, the drop, the choice panel
// pressed through the input timeline, each boost with its factor and countdown, the skate, and the
// pause before the next gift. Each test runs the real game on its own data folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/headless/Autopilot.h"
#include "app/headless/CommandLine.h"
#include "app/headless/GameSession.h"
#include "app/headless/HeadlessRunner.h"
#include "engine/Engine.h"
#include "engine/JoystickMovement.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "engine/UIImage.h"
#include "engine/UIText.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"
#include "production/Producer.h"
#include "progression/GiftCanvasManager.h"
#include "progression/GiftManager.h"
#include "progression/GiftTimer.h"
#include "progression/RewardedAdUIManager.h"
#include "tests/scenario/ParkSession.h"

namespace {

using fp::Gift;
using fp::GiftData;
using scenario::RunFolder;

// The real game on `folder`, as `floatpark --headless` runs it with `--ads ads`, driven frame by frame.
class GiftRun {
public:
    // The step is the headless runner's own, so a time in a timeline falls on the same frame here
    // as in a headless run.
    static constexpr double kFrame = app::HeadlessRunner::kFrameSeconds;

    // Failing to parse the command line or start the session adds a test failure and leaves
    // `session_` null. A constructor cannot stop the test, so each test asserts `ok()` before it
    // touches the engine.
    GiftRun(const RunFolder& folder, const std::string& timeline, const std::string& ads = "none",
            const std::string& tag = "run") {
        // The tag names the timeline file. A second run on the same folder passes another tag and
        // so does not write over the first run's file.
        const std::filesystem::path file = folder.root / (tag + ".timeline");
        std::ofstream(file, std::ios::binary) << timeline;
        std::string error;
        auto cmd = app::CommandLine::parse({"--headless", "--data-dir", folder.data().string(), "--seed", "1", "--now",
                                            "2026-01-01T10:00:00", "--ads", ads, "--input", file.string()},
                                           &error);
        if (!cmd) {
            ADD_FAILURE() << error;
            return;
        }
        int status = 0;
        session_ = app::GameSession::create(*cmd, true, FP_SOURCE_DIR "/content", &status);
        if (!session_) {
            ADD_FAILURE() << "the session did not start, status " << status;
            return;
        }
        // The timeline acts before the bot within one input phase. The hook captures `this`, so
        // the object must stay where it is; the `unique_ptr` member and the declared destructor
        // leave it neither copyable nor movable.
        engine().onInput = [this] {
            session_->inputPhase(clock());
            if (bot) bot->tick(engine());
        };
    }
    // A test that returns early on a failed assertion still shuts its game down here. `quit_`
    // keeps a run that was ended by hand from being finished twice.
    ~GiftRun() {
        if (session_ && !quit_) quit();
    }

    bool ok() const { return session_ != nullptr; }
    eng::Engine& engine() { return session_->engine(); }
    eng::World& world() { return engine().world(); }
    eng::PreferenceStore& prefs() { return engine().prefs(); }
    // Multiplying the frame count gives the time without the rounding error that adding up frame
    // lengths would gather over a long run.
    double clock() const { return static_cast<double>(frames_) * kFrame; }
    bool failed() const { return !session_ || session_->contentFailed(); }
    void frame() {
        // Counted before the frame runs, so the input phase and the timeline's step between frames
        // both see the time of this frame, not of the one before.
        ++frames_;
        engine().runFrame(static_cast<float>(kFrame));
        session_->timeline().runBetweenFrames(engine(), clock());
    }
    void runTo(double seconds) {
        while (!failed() && clock() + 1e-9 < seconds) frame();
    }
    // `limit` is a time on the run's clock, not a duration, which is why callers add it to a
    // `started` or `ended` they took earlier. `done` is tested before the first frame, so a
    // condition that already holds costs none. After a content failure it is asked once more and
    // decides the result.
    bool runUntil(const std::function<bool()>& done, double limit) {
        while (!failed()) {
            if (done()) return true;
            if (clock() >= limit) return false;
            frame();
        }
        return done();
    }
    void quit() {
        quit_ = true;
        // The hook goes first, so that nothing during the engine's shutdown can call back into the
        // timeline or the bot.
        engine().onInput = nullptr;
        engine().quit();
        session_->finish(0);
    }
    std::string sceneName() { return engine().scenes().currentName(); }

    // Before the level scene loads: the stored level, the groups served and the gifts taken there;
    // the story already seen, so that the park is in front.
    void storeLevel(int level, int served, int received = 0) {
        // `reachLevel` comes after this call, as the values have to be stored before the level
        // scene loads. The keys are plain text, and "RecievedGiftCount" has to keep this spelling,
        // since the tests read the count back under it.
        prefs().setInt("PlayerLevel", level);
        prefs().setInt("ConsumerCount", served);
        prefs().setInt("RecievedGiftCount", received);
        prefs().setInt("StoryShown", 1);
    }
    bool reachLevel(int level) {
        // The scene's name alone is not enough: the wait goes on until a GiftManager can be found
        // too, because tests use `manager()` without a null check straight after.
        return runUntil([&] { return sceneName() == "Level" + std::to_string(level) && manager(); }, 10);
    }

    fp::GiftManager* manager() { return world().findObjectOfType<fp::GiftManager>(); }
    fp::PlayerManager* player() {
        eng::Object* p = world().findWithTag("Player");
        return p ? p->get<fp::PlayerManager>() : nullptr;
    }
    // Needs a tagged player in the world and does not check for one, so it is for use once a level
    // has been reached.
    float playerSpeed() { return player()->playerController->speed; }
    bool panelOpen() {
        auto* c = world().findObjectOfType<fp::GiftCanvasManager>(true);
        return c && c->screenOpen();
    }
    fp::GiftTimer* timer() { return world().findObjectOfType<fp::GiftTimer>(true); }
    // Looks only at `giftBG`, the gift boost's countdown. The daily boost has its own background,
    // `giftBG2`, which does not count here.
    bool countdownShown() {
        fp::GiftTimer* t = timer();
        return t && t->giftBG && t->giftBG->activeSelf();
    }
    std::string countdownText() { return timer()->text->text; }

    // Not owned. A test whose bot is destroyed before the run sets this back to null first.
    app::Autopilot* bot = nullptr;  // ticked in the input phase when set, as `--autopilot` does

private:
    std::unique_ptr<app::GameSession> session_;
    std::uint64_t frames_ = 0;
    bool quit_ = false;
};

std::vector<GiftData> rowsOf(const std::vector<GiftData>& table, int level) {
    std::vector<GiftData> out;
    for (const GiftData& r : table)
        if (r.level == level) out.push_back(r);
    return out;
}

// Walking from the level's start to the drop spot takes about 3 s from the timeline's 3 s.
constexpr const char* kWalkToTheBox = "3 walkto GiftBox\n";

// ---- the table ------------------------------------------------------------------------------------

TEST(GiftTable, TheShippedTableLoadsWithRowsForLevelsTwoToFive) {
    fp::GiftManager m;
    ASSERT_TRUE(m.ReadTable(std::filesystem::path(FP_SOURCE_DIR) / "content")) << ::testing::PrintToString(m.loadErrors);
    std::set<int> levels;
    for (const GiftData& r : m.giftDatas) levels.insert(r.level);
    EXPECT_EQ(levels, (std::set<int>{2, 3, 4, 5}));
    for (int level = 2; level <= 5; ++level) {
        const std::vector<GiftData> rows = rowsOf(m.giftDatas, level);
        // Starting at 1 compares each row with the one before it. The counts must rise strictly:
        // two rows with the same count in one level would fail.
        for (std::size_t i = 1; i < rows.size(); ++i)
            EXPECT_LT(rows[i - 1].customerCount, rows[i].customerCount) << "level " << level << " drops in order";
    }
}

TEST(GiftTable, ColumnsAreFoundByNameAndALineFeedAfterTheLastRowIsAllowed) {
    fp::GiftManager m;
    // With Reward as the first column, "4,2,7" must read as level 2, 7 groups, kind 4, which is
    // the capacity boost. Reading by position would give level 4 instead.
    EXPECT_TRUE(m.ReadGiftData("Reward,Level,CustomerCount\n4,2,7\n1,5,3\n", "t/GiftData.csv"));
    EXPECT_EQ(m.giftDatas, (std::vector<GiftData>{{2, 7, Gift::CAPACITYBUFF}, {5, 3, Gift::SPEEDUP}}));
    EXPECT_TRUE(m.loadErrors.empty());
}

TEST(GiftTable, AMalformedRowIsReportedWithTheFileAndLineAndSkipped) {
    struct Case {
        const char* row;
        const char* says;
    };
    // Each row breaks one rule: too few fields, text for a number, kinds outside the known range
    // on both sides, nothing between two line feeds, and a carriage return left in the last field.
    // An empty row is an error only between rows; the test above allows the line feed at the end.
    const Case cases[] = {
        {"2,5", "the row has 2 fields"},
        {"2,x,1", "\"CustomerCount\": expected a decimal integer, got \"x\""},
        {"2,5,9", "9 is no gift kind"},
        {"2,5,0", "0 is no gift kind"},
        {"", "empty row"},
        {"2,5,1\r", "\"Reward\": expected a decimal integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        fp::GiftManager m;
        const std::string text = std::string("Level,CustomerCount,Reward\n2,3,1\n") + c.row + "\n3,4,3";
        EXPECT_FALSE(m.ReadGiftData(text, "tables/GiftData.csv"));
        EXPECT_EQ(m.giftDatas, (std::vector<GiftData>{{2, 3, Gift::SPEEDUP}, {3, 4, Gift::MONEYBUFF}}));
        ASSERT_EQ(m.loadErrors.size(), 1u);
        EXPECT_NE(m.loadErrors[0].find("tables/GiftData.csv: line 3: "), std::string::npos) << m.loadErrors[0];
        EXPECT_NE(m.loadErrors[0].find(c.says), std::string::npos) << m.loadErrors[0];
    }
}

TEST(GiftTable, AMissingColumnLeavesNoGifts) {
    fp::GiftManager m;
    EXPECT_FALSE(m.ReadGiftData("Level,Customers,Reward\n2,3,1", "tables/GiftData.csv"));
    EXPECT_TRUE(m.giftDatas.empty());
    ASSERT_EQ(m.loadErrors.size(), 1u);
    EXPECT_NE(m.loadErrors[0].find("tables/GiftData.csv: line 1: no column \"CustomerCount\""), std::string::npos);
}

// ---- which gifts a level gets -----------------------------------------------------------------------

class GiftLevels : public ::testing::TestWithParam<int> {};

TEST_P(GiftLevels, ALevelTakesTheRowsOfItsLevelCappedAtFive) {
    const int level = GetParam();
    RunFolder folder;
    GiftRun run(folder, "");
    ASSERT_TRUE(run.ok());
    run.storeLevel(level, 0);
    ASSERT_TRUE(run.reachLevel(level));
    // `reachLevel` stops as soon as the manager can be found, so one more frame runs before its
    // level data is read.
    run.frame();
    fp::GiftManager* m = run.manager();
    EXPECT_EQ(m->gameLevel, std::min(level, 5));
    // The expected rows come from the table the manager itself loaded, so a change of the shipped
    // numbers does not break the test. Level 7 takes the rows of level 5.
    std::vector<GiftData> expected = rowsOf(m->giftDatas, std::min(level, 5));
    // The skate has no row in the table. Level 3 puts it in front of its rows, due after one
    // group.
    if (level == 3) expected.insert(expected.begin(), GiftData{3, 1, Gift::SKATE});
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(m->levelData, expected);
    EXPECT_FALSE(m->spawnGift) << "no group served yet, no gift";
}

INSTANTIATE_TEST_SUITE_P(Shipped, GiftLevels, ::testing::Values(2, 3, 4, 5, 7),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

// ---- the drop, the free choice and the pause before the next gift -------------------------------

TEST(GiftDrop, AFreeSpeedBoostRunsItsTimeAndTheNextGiftWaitsFiveSecondsAfterIt) {
    RunFolder folder;
    GiftRun run(folder, std::string(kWalkToTheBox) + "9 press GiftFree\n");
    ASSERT_TRUE(run.ok());
    run.storeLevel(2, 3);  // level 2's first gift drops after 3 groups: a speed boost
    ASSERT_TRUE(run.reachLevel(2));
    fp::GiftManager* m = run.manager();
    ASSERT_TRUE(run.runUntil([&] { return run.world().findByName("GiftBox") != nullptr; }, 4));
    EXPECT_EQ(m->giftState, Gift::SPEEDUP);
    // The speed is taken before the box is reached. The boosted speed is checked against it, and
    // the return to it marks the boost's end.
    const float walking = run.playerSpeed();

    // The walk has to open the panel before the press scripted for 9 s, or that press would find
    // no button. The two checks on either side of 9 s then tie the closing to the press.
    ASSERT_TRUE(run.runUntil([&] { return run.panelOpen(); }, 8.9));
    EXPECT_TRUE(fp::GameManager::gm->isPaused) << "the panel stops the level clock";
    run.runTo(8.95);
    EXPECT_TRUE(run.panelOpen());
    ASSERT_TRUE(run.runUntil([&] { return !run.panelOpen(); }, 9.1));  // the timeline's press
    EXPECT_FALSE(fp::GameManager::gm->isPaused);
    EXPECT_FLOAT_EQ(run.playerSpeed(), walking * 1.5f);
    EXPECT_EQ(run.prefs().getInt("RecievedGiftCount", 0), 1);
    EXPECT_TRUE(run.countdownShown());
    EXPECT_EQ(run.countdownText(), "0:29") << "set in the input phase, counted down by the same frame";
    const double started = run.clock();
    run.runTo(started + 1.5);
    // The text drops the fraction: 1.5 s into a boost of 30 s about 28.5 s are left, which reads
    // "0:28".
    EXPECT_EQ(run.countdownText(), "0:28");

    // The next gift is due at once, but waits for the boost and 5 s after it.
    fp::GameManager::gm->consumerCounter = 8;
    // The comparison is exact, so the end of the boost must bring back the very speed from before,
    // not one that is off by a rounding error.
    ASSERT_TRUE(run.runUntil([&] { return run.playerSpeed() == walking; }, started + 31));
    const double ended = run.clock();
    EXPECT_NEAR(ended - started, 30, 0.05);
    run.frame();
    EXPECT_FALSE(run.countdownShown());
    // The checks at 4.9 s and 5.2 s stand on both sides of the 5 s pause. The group count has been
    // high enough since the boost was running, so only the pause can hold the box back.
    run.runTo(ended + 4.9);
    EXPECT_EQ(m->giftState, Gift::EMPTY);
    EXPECT_EQ(run.world().findByName("GiftBox"), nullptr) << "no gift within 5 s of the boost's end";
    ASSERT_TRUE(run.runUntil([&] { return run.world().findByName("GiftBox") != nullptr; }, ended + 5.2));
    EXPECT_EQ(m->giftState, Gift::MONEYBUFF);
}

TEST(GiftTimerText, ANinetySecondCountdownReadsOneThirtyWhenSetAndOneTwentyNineASecondLater) {
    RunFolder folder;
    GiftRun run(folder, "");
    ASSERT_TRUE(run.ok());
    run.storeLevel(2, 0);
    ASSERT_TRUE(run.reachLevel(2));
    fp::GiftTimer* t = run.timer();
    ASSERT_NE(t, nullptr);
    t->SetTimer(90);
    EXPECT_TRUE(run.countdownShown());
    // Setting the timer writes two digits for the minutes, "01:30". The running countdown writes
    // one, so half a second later 89.5 s reads "1:29".
    EXPECT_EQ(run.countdownText(), "01:30");
    const double set = run.clock();
    run.runTo(set + 0.5);
    EXPECT_EQ(run.countdownText(), "1:29");
    run.runTo(set + 1.5);
    EXPECT_EQ(run.countdownText(), "1:28");

    // The daily boost's countdown keeps both digits and takes its picture by index, modulo 7.
    t->SetRewardTimer(45, 8);
    EXPECT_EQ(t->rewardText->text, "00:45");
    // Picture 8 of seven wraps round: 8 modulo 7 is 1.
    EXPECT_EQ(t->rewardSprite->sprite, t->sprites.at(1));
    EXPECT_TRUE(t->giftBG2->activeSelf());
    // The 45 s began 1.5 s after `set` and so end at 46.5 s. This is about a second later, when
    // the text must stand at zero and not run below it.
    run.runTo(set + 47.6);
    EXPECT_EQ(t->rewardText->text, "00:00");
    run.frame();
    EXPECT_FALSE(t->giftBG2->activeSelf());
}

// ---- each boost with its factor and its countdown -------------------------------------------------

struct BoostCase {
    const char* name;
    int received;  // level 5's gifts taken before: picks the row
    int served;    // that row's group count
    bool video;
};

class GiftBoosts : public ::testing::TestWithParam<BoostCase> {};

TEST_P(GiftBoosts, EachBoostAppliesItsFactorForItsDurationAndThenEnds) {
    const BoostCase c = GetParam();
    RunFolder folder;
    GiftRun run(folder, std::string(kWalkToTheBox) + (c.video ? "9 press GiftVideo\n" : "9 press GiftFree\n"),
                c.video ? "fill" : "none");
    ASSERT_TRUE(run.ok());
    run.storeLevel(5, c.served, c.received);
    run.prefs().setInt("WatermelonPumpisSold", 1);  // level 5's first pump, for the pump boost to act on
    ASSERT_TRUE(run.reachLevel(5));
    fp::GiftManager* m = run.manager();
    // The kind is read only once a gift has been spawned, since `giftState` names the gift that is
    // out. The row follows from the stored counts: with 2 taken and 12 groups served, level 5's
    // third gift is due.
    ASSERT_TRUE(run.runUntil([&] { return m->spawnGift; }, 4));
    const Gift kind = m->giftState;
    const fp::GiftObject& g = *m->ObjectOf(kind);
    // Factor and duration come from the manager's own gift object, so the test follows its
    // settings instead of repeating them.
    const float factor = c.video ? g.withAdMultiplier : g.withoutAdMultiplier;
    const int seconds = c.video ? g.withAdDuration : g.withoutAdDuration;

    fp::PlayerManager* p = run.player();
    const float walking = run.playerSpeed();
    const int capacity = p->inventory->maxItem;
    // Not zero, so that the reset by a watched video can be told from a timer that was never
    // touched.
    fp::GameManager::gm->adTimer = 40;
    // The stored count goes up in the frame the boost is given, which makes this frame the start
    // for the times below. The limit of 13 s leaves room for a video to play after the press at 9
    // s.
    ASSERT_TRUE(run.runUntil([&] { return run.prefs().getInt("RecievedGiftCount", 0) == c.received + 1; }, 13));
    const double started = run.clock();
    EXPECT_FALSE(run.panelOpen());
    EXPECT_NEAR(run.timer()->timer, static_cast<float>(seconds), 0.05f);
    EXPECT_EQ(run.countdownText(), fp::GiftTimer::Clock(run.timer()->timer, false));
    if (c.video) {
        EXPECT_EQ(fp::GameManager::gm->adTimer, 0) << "a watched video resets the interstitial timer";
    }
    // The kinds use their factor differently. Speed is multiplied by it, money takes its whole
    // part as the multiplier, and capacity adds its whole part to the limit. The pumps go to 0.35
    // whatever the factor is, so for them the free choice and the video differ only in duration.
    auto applied = [&] {
        switch (kind) {
            case Gift::SPEEDUP: return run.playerSpeed() == walking * factor;
            case Gift::MONEYBUFF: return p->moneyMultiple == static_cast<int>(factor) && p->moneyFx->activeSelf();
            case Gift::CAPACITYBUFF: return p->inventory->maxItem == capacity + static_cast<int>(factor);
            case Gift::PUMPSPEED: {
                // Starts false when there are no pumps, because a loop over an empty list would
                // otherwise pass without checking anything. The pump stored as sold before the
                // level loads is what fills the list.
                bool all = !fp::GameManager::gm->producers.empty();
                for (const auto& pump : fp::GameManager::gm->producers) all = all && pump->prodMultiple == 0.35f;
                return all;
            }
            // A kind without a case of its own, such as the skate, makes the test fail rather than
            // pass unchecked.
            default: return false;
        }
    };
    auto ended = [&] {
        switch (kind) {
            case Gift::SPEEDUP: return run.playerSpeed() == walking;
            case Gift::MONEYBUFF: return p->moneyMultiple == 1 && !p->moneyFx->activeSelf();
            case Gift::CAPACITYBUFF: return p->inventory->maxItem == capacity;
            case Gift::PUMPSPEED: {
                bool all = true;
                for (const auto& pump : fp::GameManager::gm->producers) all = all && pump->prodMultiple == 1;
                return all;
            }
            default: return false;
        }
    };
    EXPECT_TRUE(applied()) << "factor " << factor;
    // A tenth of a second before and after the duration pins the end of the boost without
    // depending on the exact frame.
    run.runTo(started + seconds - 0.1);
    EXPECT_TRUE(applied()) << "still on just before the end";
    EXPECT_TRUE(run.countdownShown());
    run.runTo(started + seconds + 0.1);
    EXPECT_TRUE(ended());
}

// `received` and `served` go together: the first skips the gifts already taken, the second is the
// group count at which the next one drops. Each of the four rows runs with the free choice and
// with the video.
INSTANTIATE_TEST_SUITE_P(
    LevelFive, GiftBoosts,
    ::testing::Values(BoostCase{"MoneyFree", 0, 3, false}, BoostCase{"MoneyVideo", 0, 3, true},
                      BoostCase{"PumpSpeedFree", 1, 7, false}, BoostCase{"PumpSpeedVideo", 1, 7, true},
                      BoostCase{"SpeedFree", 2, 12, false}, BoostCase{"SpeedVideo", 2, 12, true},
                      BoostCase{"CapacityFree", 3, 17, false}, BoostCase{"CapacityVideo", 3, 17, true}),
    [](const ::testing::TestParamInfo<BoostCase>& i) { return std::string(i.param.name); });

TEST(GiftBoostFactor, ACapacityMultiplierOfTwoPointNineGivesTwoItems) {
    RunFolder folder;
    GiftRun run(folder, std::string(kWalkToTheBox) + "9 press GiftFree\n");
    ASSERT_TRUE(run.ok());
    run.storeLevel(2, 14, 2);  // level 2's third gift: capacity
    ASSERT_TRUE(run.reachLevel(2));
    fp::GiftManager* m = run.manager();
    // Changed before the player reaches the box, since the panel shows the factor when it opens.
    // The text keeps the fraction, "+2.9", while the boost uses only the whole part and adds 2,
    // not a rounded 3.
    m->capacityGift.withoutAdMultiplier = 2.9f;
    const int capacity = run.player()->inventory->maxItem;
    ASSERT_TRUE(run.runUntil([&] { return m->spawnGift && m->giftState == Gift::CAPACITYBUFF; }, 4));
    ASSERT_TRUE(run.runUntil([&] { return run.panelOpen(); }, 8.9));
    auto* canvas = run.world().findObjectOfType<fp::GiftCanvasManager>(true);
    EXPECT_EQ(canvas->withoutAdMultiplierText->text, "+2.9");
    EXPECT_EQ(canvas->withAdMultiplierText->text, "+ 4");
    ASSERT_TRUE(run.runUntil([&] { return !run.panelOpen(); }, 9.1));
    EXPECT_EQ(run.player()->inventory->maxItem, capacity + 2);
}

// ---- the video choice without a video, cancelled, and the back key ------------------------------

TEST(GiftVideo, WithNoVideoThePopUpOpensAndThePanelStaysForTheFreeChoice) {
    RunFolder folder;
    // The second press proves that the failed video left the panel usable: the gift count must be
    // 0 after the press at 9 s and 1 after the press at 10 s.
    GiftRun run(folder, std::string(kWalkToTheBox) + "9 press GiftVideo\n10 press GiftFree\n", "none");
    ASSERT_TRUE(run.ok());
    run.storeLevel(2, 3);
    ASSERT_TRUE(run.reachLevel(2));
    run.runTo(9.1);
    ASSERT_NE(fp::RewardedAdUIManager::instance, nullptr);
    EXPECT_TRUE(fp::RewardedAdUIManager::instance->isOpen) << "the video-unavailable pop-up";
    EXPECT_TRUE(run.panelOpen());
    EXPECT_EQ(run.prefs().getInt("RecievedGiftCount", 0), 0);
    run.runTo(10.1);
    EXPECT_FALSE(run.panelOpen());
    EXPECT_EQ(run.prefs().getInt("RecievedGiftCount", 0), 1);
    EXPECT_TRUE(run.countdownShown());
}

TEST(GiftVideo, ACancelledVideoLeavesThePanelWaiting) {
    RunFolder folder;
    GiftRun run(folder, std::string(kWalkToTheBox) + "9 press GiftVideo\n", "cancel");
    ASSERT_TRUE(run.ok());
    run.storeLevel(2, 3);
    ASSERT_TRUE(run.reachLevel(2));
    // Five seconds after the press the cancelled video is over. The level clock must still be
    // stopped, because the panel goes on waiting for a choice.
    run.runTo(14);
    EXPECT_TRUE(run.panelOpen());
    EXPECT_TRUE(fp::GameManager::gm->isPaused);
    EXPECT_EQ(run.prefs().getInt("RecievedGiftCount", 0), 0);
    EXPECT_FALSE(run.countdownShown());
}

TEST(GiftPanel, TheBackKeyTakesTheFreeBoost) {
    RunFolder folder;
    GiftRun run(folder, std::string(kWalkToTheBox) + "9 back\n");
    ASSERT_TRUE(run.ok());
    run.storeLevel(2, 3);
    ASSERT_TRUE(run.reachLevel(2));
    const float walking = run.playerSpeed();
    run.runTo(8.9);
    ASSERT_TRUE(run.panelOpen());
    run.runTo(9.1);
    EXPECT_FALSE(run.panelOpen());
    // The same factor as after a press on the free button: the back key counts as that choice and
    // does not throw the gift away.
    EXPECT_FLOAT_EQ(run.playerSpeed(), walking * 1.5f);
}

// ---- the skate, and a restart after it --------------------------------------------------------------

TEST(GiftSkate, TheSkateIsWornWithoutAChoiceAndARestartStillOffersTheFirstRealGift) {
    RunFolder folder;
    {
        GiftRun run(folder, kWalkToTheBox);
        ASSERT_TRUE(run.ok());
        // One group served is exactly what the skate asks for, so the box is due as soon as the
        // level starts.
        run.storeLevel(3, 1);
        ASSERT_TRUE(run.reachLevel(3));
        fp::GiftManager* m = run.manager();
        ASSERT_TRUE(run.runUntil([&] { return m->gettingGift; }, 8));
        EXPECT_EQ(m->giftState, Gift::SKATE);
        // Picking up the box and wearing the skate are separate moments. `gettingGift` marks the
        // first, and the skate gets 3 s from there to be put on.
        ASSERT_TRUE(run.runUntil([&] { return run.player()->hasSkate; }, run.clock() + 3));
        EXPECT_FALSE(run.panelOpen()) << "the skate needs no choice";
        EXPECT_FLOAT_EQ(run.playerSpeed(), fp::PlayerManager::kSkateSpeed);
        EXPECT_EQ(run.prefs().getInt("PlayerSkate", 0), 1);
        EXPECT_EQ(run.prefs().getInt("RecievedGiftCount", 0), 1);
    }
    // No level is stored for this run: level, skate and gift count have to come from what the
    // first run left in the folder.
    GiftRun again(folder, "", "none", "again");
    ASSERT_TRUE(again.ok());
    ASSERT_TRUE(again.reachLevel(3));
    again.frame();
    fp::GiftManager* m = again.manager();
    EXPECT_TRUE(again.player()->hasSkate);
    ASSERT_FALSE(m->levelData.empty());
    EXPECT_EQ(m->levelData.front(), m->giftDatas.empty() ? GiftData{} : rowsOf(m->giftDatas, 3).front())
        << "the skate taken is the one counted: level 3's first table gift comes next";
    // Raises the group count to just what the next gift asks for, so it must drop within a second
    // without any visitors being served.
    fp::GameManager::gm->consumerCounter = m->levelData.front().customerCount;
    ASSERT_TRUE(again.runUntil([&] { return m->spawnGift; }, again.clock() + 1));
    EXPECT_EQ(m->giftState, rowsOf(m->giftDatas, 3).front().giftState);
}

TEST(GiftSkate, WithTheSkateOwnedBeforeLevelThreeItsGiftIsSkippedAndTheTableGiftsStayInOrder) {
    fp::GiftManager m;
    m.giftDatas = {{3, 5, Gift::CAPACITYBUFF}, {3, 10, Gift::SPEEDUP}, {3, 16, Gift::MONEYBUFF}};
    struct Case {
        int received;
        bool ownsSkate;
        std::vector<GiftData> left;
        int counted;
    };
    // The skate counts as level 3's first gift, so owning it means a count of at least 1 even when
    // 0 was stored. The count also tells how many gifts to leave out: with 2, the skate and the
    // capacity gift are gone and the speed boost at 10 groups is next.
    const Case cases[] = {
        {0, false, {{3, 1, Gift::SKATE}, {3, 5, Gift::CAPACITYBUFF}, {3, 10, Gift::SPEEDUP}, {3, 16, Gift::MONEYBUFF}}, 0},
        {1, true, {{3, 5, Gift::CAPACITYBUFF}, {3, 10, Gift::SPEEDUP}, {3, 16, Gift::MONEYBUFF}}, 1},
        {0, true, {{3, 5, Gift::CAPACITYBUFF}, {3, 10, Gift::SPEEDUP}, {3, 16, Gift::MONEYBUFF}}, 1},
        {2, true, {{3, 10, Gift::SPEEDUP}, {3, 16, Gift::MONEYBUFF}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "received " << c.received << ", skate " << c.ownsSkate);
        EXPECT_EQ(m.BuildLevelData(3, c.received, c.ownsSkate), c.counted);
        EXPECT_EQ(m.levelData, c.left);
    }
    // Skate owned before the level: the first table gift taken counts 2, and after a restart it is
    // not offered again.
    m.BuildLevelData(3, 0, true);
    EXPECT_EQ(m.BuildLevelData(3, 2, true), 2);
    EXPECT_EQ(m.levelData.front(), (GiftData{3, 10, Gift::SPEEDUP}));
}

// ---- the autopilot -----------------------------------------------------------------------------------

class GiftAutopilot : public ::testing::TestWithParam<std::string> {};

TEST_P(GiftAutopilot, WalksOntoTheBoxAndTakesTheVideoBoostWhenAVideoCanPlayElseTheFreeOne) {
    const std::string ads = GetParam();
    RunFolder folder;
    GiftRun run(folder, "", ads);
    ASSERT_TRUE(run.ok());
    app::Autopilot bot;
    run.bot = &bot;
    run.storeLevel(2, 3);
    ASSERT_TRUE(run.reachLevel(2));
    const float walking = run.playerSpeed();
    // Nothing is scripted here. The bot finds its own way to the box and through the panel, so the
    // limit is far wider than in the tests with a timeline.
    ASSERT_TRUE(run.runUntil([&] { return run.prefs().getInt("RecievedGiftCount", 0) == 1; }, 40))
        << "the bot took the gift";
    // Only "fill" leads to the video's factor. With "cancel" a video does not complete, and the
    // bot has to end up with the free boost just as with "none".
    const float factor = ads == "fill" ? run.manager()->playerSpeedGift.withAdMultiplier
                                       : run.manager()->playerSpeedGift.withoutAdMultiplier;
    EXPECT_FLOAT_EQ(run.playerSpeed(), walking * factor);
    EXPECT_FALSE(run.panelOpen());
    // `bot` was declared after `run` and is destroyed before it, so the pointer is cleared while
    // the bot still exists.
    run.bot = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Ads, GiftAutopilot, ::testing::Values("none", "fill", "cancel"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
