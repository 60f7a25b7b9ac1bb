// The autopilot spends its money like a sensible player and goes on from level to level: runs from
// a fresh data folder as `floatpark --headless --autopilot` plays them (the same session, frames of
// 1/60 s), with the bot ticked by the test in the input phase so that the test can watch its goals.
//
// Level lengths are game time; a level completes when the next level scene loads (its
// `scene_loaded` line in the event log).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <cstdio>
#include <filesystem>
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
#include "app/headless/WalkToTarget.h"
#include "customers/SlideController.h"
#include "economy/IAction.h"
#include "economy/Money.h"
#include "economy/MoneyBoxBreaker.h"
#include "economy/MoneyBoxDeposit.h"
#include "economy/ProducerUpgrade.h"
#include "economy/Purchase.h"
#include "engine/ComponentRegistry.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"
#include "production/Producer.h"
#include "tests/CaseName.h"
#include "tests/cli/CliRun.h"
#include "tests/economy/PayInRig.h"
#include "tests/economy/UpgradeParts.h"

namespace {

namespace fs = std::filesystem;
using app::Autopilot;

struct Folder {
    fs::path root;
    Folder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("fp-autopilot-buy-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// A headless run from a fresh data folder, the bot ticked here after the session's own input phase;
// `level` other than 1 is stored as reached before the first frame (the intro then loads it), `ads`
// is the --ads mode of the test publishing services.
class BotRun {
public:
    BotRun(const fs::path& dir, double seconds, int level = 1, const std::string& ads = "none")
        : dir_(dir), seconds_(seconds) {
        std::ostringstream s;
        s << seconds;
        std::string error;
        auto args = app::CommandLine::parse({"--headless", "--seconds", s.str(), "--seed", "1", "--now",
                                             "2026-01-01T10:00:00", "--data-dir", dir.string(), "--ads", ads},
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
        if (level != 1) engine().prefs().setInt("PlayerLevel", level);
        engine().onInput = [this] {
            session_->inputPhase(clock());
            bot_.tick(engine());
        };
    }
    ~BotRun() {
        if (session_) {
            engine().onInput = nullptr;
            engine().quit();
            session_->finish(0);
        }
    }

    bool ok() const { return session_ != nullptr; }
    eng::Engine& engine() { return session_->engine(); }
    const Autopilot& bot() const { return bot_; }
    double clock() const { return static_cast<double>(frames_) * app::HeadlessRunner::kFrameSeconds; }
    int sceneIndex() { return engine().scenes().currentIndex(); }

    // Frames until `done` holds (checked after every frame) or the run's end; `eachFrame` after every frame.
    void runUntil(const std::function<bool()>& done, const std::function<void()>& eachFrame = {}) {
        while (!session_->contentFailed() && !engine().quitRequested() && clock() + 1e-9 < seconds_) {
            ++frames_;
            engine().runFrame(static_cast<float>(app::HeadlessRunner::kFrameSeconds));
            if (eachFrame) eachFrame();
            if (done()) return;
        }
    }
    std::vector<nlohmann::json> events() const {
        std::vector<nlohmann::json> out;
        std::istringstream in(clitest::readText(dir_ / "events.jsonl"));
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }

private:
    fs::path dir_;
    double seconds_;
    std::unique_ptr<app::GameSession> session_;
    Autopilot bot_;
    std::uint64_t frames_ = 0;
};

// The run second at which scene `index` loaded, or -1.
double loadedAt(const std::vector<nlohmann::json>& events, int index) {
    for (const auto& e : events)
        if (e.value("type", "") == "scene_loaded" && e.value("index", -1) == index) return e.value("t", -1.0);
    return -1;
}

bool hasEvent(const std::vector<nlohmann::json>& events, const std::string& name) {
    return std::any_of(events.begin(), events.end(), [&](const nlohmann::json& e) {
        return e.value("type", "") == "event" && e.value("name", "") == name;
    });
}

// An open pay-in zone other than the bot's own that the standing player is inside.
const fp::Purchase* standsInStrangeZone(eng::Engine& engine, const Autopilot& bot) {
    eng::Object* player = engine.world().findWithTag("Player");
    if (!player || engine.input().held()) return nullptr;
    for (fp::Purchase* p : engine.world().findObjectsOfType<fp::Purchase>()) {
        eng::Collider* zone = app::WalkToTarget::zoneOf(p->object());
        if (!zone || zone == bot.goalZone() || p->isFinish || p->price <= 0 || !zone->enabled()) continue;
        if (app::WalkToTarget::standsInside(*zone, player->position(), 0)) return p;
    }
    return nullptr;
}

// Level 1 from a fresh data folder: the bot buys the slides and the pump, then the level zone, and
// the second level loads within the length aimed for (3 to 8 game minutes; 10 allowed).
TEST(AutopilotBuy, CompletesLevelOneFromAFreshDataFolderWithinTenGameMinutes) {
    Folder folder;
    BotRun run(folder.root / "data", 600);
    ASSERT_TRUE(run.ok());
    const fp::Purchase* strange = nullptr;
    std::string strangeName;
    run.runUntil([&] { return run.sceneIndex() == 2; },
                 [&] {
                     if (!strange && (strange = standsInStrangeZone(run.engine(), run.bot())))
                         strangeName = strange->object().name;
                 });
    const auto events = run.events();
    const double level1 = loadedAt(events, 1), level2 = loadedAt(events, 2);
    std::printf("level 1: loaded at %.0f s, level 2 at %.0f s; %d purchases\n", level1, level2,
                run.bot().purchasesCompleted());
    ASSERT_GE(level1, 0);
    ASSERT_GE(level2, 0) << "level 2 did not load within 10 game minutes";
    EXPECT_LE(level2 - level1, 600);
    for (const char* name : {"level1-UnlockSlide1", "level1-UnlockPump1", "level1-Completed"})
        EXPECT_TRUE(hasEvent(events, name)) << name;
    EXPECT_GE(run.bot().purchasesCompleted(), 3);
    EXPECT_EQ(strangeName, "") << "stood still in a pay-in zone it did not mean to pay";
}

// Level after level: each victory ride ends in the next level scene, which the bot scans and plays
// from scratch. Levels 1 to 3 in a row within an hour of game time (levels 4 and 5 take as long
// again: tools/level_balance.py plays them all and prints the table).
TEST(AutopilotBuy, PlaysLevelsOneToThreeInARow) {
    Folder folder;
    BotRun run(folder.root / "data", 3600);
    ASSERT_TRUE(run.ok());
    run.runUntil([&] { return run.sceneIndex() == 4; });
    const auto events = run.events();
    for (int level = 1; level <= 3; ++level) {
        EXPECT_GE(loadedAt(events, level + 1), 0) << "level " << level << " did not end";
        EXPECT_TRUE(hasEvent(events, "level" + std::to_string(level) + "-Completed")) << level;
    }
    EXPECT_TRUE(hasEvent(events, "level2-CashierHired1"));
    EXPECT_TRUE(hasEvent(events, "level3-CarrierHired1"));
    EXPECT_TRUE(hasEvent(events, "level3-UnloaderHired1"));
    std::printf("levels 1-3: scene 2 at %.0f s, 3 at %.0f s, 4 at %.0f s\n", loadedAt(events, 2), loadedAt(events, 3),
                loadedAt(events, 4));
}

// The names of the purchase events of level 1 in the order they were sent.
std::vector<std::string> purchaseOrder(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        const std::string name = e.value("name", "");
        if (e.value("type", "") != "event" || name.rfind("level1-", 0) != 0) continue;
        const std::string what = name.substr(7);
        if (what.rfind("Unlock", 0) == 0 || what.find("Upgrade") != std::string::npos || what == "Completed")
            out.push_back(what);
    }
    return out;
}

// The pay-in zone whose action is registered under `action`.
fp::Purchase* zoneSelling(eng::Engine& engine, const std::string& action) {
    for (fp::Purchase* p : engine.world().findObjectsOfType<fp::Purchase>(true))
        if (fp::IAction* a = fp::actionOf(p->object()))
            if (const auto* c = dynamic_cast<const eng::Component*>(a); c && engine.registry().nameOf(*c) == action)
                return p;
    return nullptr;
}

// With money to spare from the start, level 1 is bought in the order of a sensible player: the
// slides and the pump first, then one upgrade (they get half of the level zone's 500), the level
// zone last.
TEST(AutopilotBuy, WithMoneyToSpareBuysUnlocksThenAnUpgradeThenTheLevel) {
    Folder folder;
    BotRun run(folder.root / "data", 600);
    ASSERT_TRUE(run.ok());
    // Past the first level's guide, which opens the zones in its own order.
    run.engine().prefs().setInt("Tutorial", 18);
    run.runUntil([&] { return run.sceneIndex() == 1 && run.engine().world().findWithTag("Player"); });
    eng::Object* player = run.engine().world().findWithTag("Player");
    ASSERT_TRUE(player);
    player->get<fp::PlayerInventory>()->SetCoin(5000);
    run.runUntil([&] { return run.sceneIndex() == 2; });
    const std::vector<std::string> order = purchaseOrder(run.events());
    std::string all;
    for (const auto& w : order) all += w + " ";
    // The guide's one-level upgrades (50 each) are both bought before the level.
    ASSERT_GE(order.size(), 5u) << all;
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
              (std::vector<std::string>{"UnlockSlide1", "UnlockPump1", "UnlockSlide2"}))
        << all;
    for (std::size_t i = 3; i + 1 < order.size(); ++i) EXPECT_NE(order[i].find("Upgrade"), std::string::npos) << all;
    EXPECT_EQ(order.back(), "Completed") << all;
}

// An upgrade zone takes nothing from a player who stayed on it after a completion: to buy the
// pump's levels one after another (100, 150, 200, 250 up to its top level 4), the bot steps off
// and on again each time. The level zone is made too dear to come first and the box supply
// upgrade is taken away, so the pump upgrade is the only thing left to buy.
TEST(AutopilotBuy, StepsOffAnUpgradeZoneBetweenTwoLevelsOfIt) {
    Folder folder;
    BotRun run(folder.root / "data", 400);
    ASSERT_TRUE(run.ok());
    // Past the first level's guide, which opens the zones in its own order.
    run.engine().prefs().setInt("Tutorial", 18);
    run.runUntil([&] { return run.sceneIndex() == 1 && run.engine().world().findWithTag("Player"); });
    fp::Purchase* level = zoneSelling(run.engine(), "BuyLevel");
    fp::Purchase* supply = zoneSelling(run.engine(), "BoxesAreaUpgrade");
    ASSERT_TRUE(level && supply);
    level->price = 100000;
    supply->isFinish = true;
    // The guide sells the pump's upgrade as one level; four are wanted here.
    fp::ProducerUpgrade* pumpUpgrade = run.engine().world().findObjectOfType<fp::ProducerUpgrade>(true);
    ASSERT_TRUE(pumpUpgrade);
    pumpUpgrade->cost = "100,150,200,250";
    run.engine().world().findWithTag("Player")->get<fp::PlayerInventory>()->SetCoin(5000);
    run.runUntil([] { return false; });
    const std::vector<std::string> order = purchaseOrder(run.events());
    std::string all;
    for (const auto& w : order) all += w + " ";
    EXPECT_EQ(order, (std::vector<std::string>{"UnlockSlide1", "UnlockPump1", "UnlockSlide2", "PumpUpgrade1",
                                               "PumpUpgrade1", "PumpUpgrade1", "PumpUpgrade1"}))
        << all;
}

// A small level built in code (the pay-in zone rig): no customers, a level zone that asks 600
// (a counting action registered as the level zone), a money box of 300 coins (deposit 4 units
// ahead, piggy bank 12 ahead, its notes landing beside the way, walls round it all), and 100 coins into the wallet
// every 5 s in place of the register. Saving for the level, the bot fills the box, breaks it when
// it is full, picks the notes up again and pays the level zone; no money is lost on the way.
TEST(AutopilotBuy, SavesInTheMoneyBoxBreaksItWhenFullAndPaysTheLevelZone) {
    paytest::ZoneSpec level;
    level.name = "Level";
    level.at = eng::Vec3(0, 1, -6);
    level.price = 600;
    paytest::PayInRig rig({level});
    rig.engine->registry().add<paytest::CountingAction>("BuyLevel");
    fp::MoneyBoxDeposit* deposit = nullptr;
    fp::MoneyBoxBreaker* breaker = nullptr;
    rig.extend = [&](paytest::PayInRig& r) {
        eng::World& w = r.world();
        econtest::addNotes(r, 60);
        eng::Object& dz = w.create("Deposit");
        dz.tag = "DepositArea";
        dz.setPosition(eng::Vec3(0, 1, 4));
        auto& trigger = dz.add<eng::BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = eng::Vec3(2);
        deposit = &dz.add<fp::MoneyBoxDeposit>();
        deposit->depositValueText = &w.create("Value", &dz).add<eng::TextLabel>();
        eng::Object& vault = w.create("PiggyBank");
        vault.tag = "PigVault";
        vault.setPosition(eng::Vec3(0, 1, 12));
        auto& vt = vault.add<eng::BoxCollider>();
        vt.isTrigger = true;
        vt.size = eng::Vec3(2);
        breaker = &vault.add<fp::MoneyBoxBreaker>();
        breaker->afterBreak = &w.create("Broken", &vault, false);
        eng::Object& pile = w.create("Spawner");
        pile.setPosition(eng::Vec3(6, 0, 8));
        auto& spawner = pile.add<fp::Money>();
        spawner.manuelspawn = true;
        breaker->moneySpawner = &spawner;
        // Walls round the yard, so that no scattered note slides out of reach.
        for (int side = 0; side < 4; ++side) {
            eng::Object& wall = w.create("Wall" + std::to_string(side));
            const float along = side < 2 ? 1.0f : 0.0f, sign = side % 2 ? 1.0f : -1.0f;
            wall.setPosition(eng::Vec3((1 - along) * sign * 16, 1, along * sign * 20 + 3));
            wall.add<eng::BoxCollider>().size = along ? eng::Vec3(34, 2, 1) : eng::Vec3(1, 2, 42);
        }
    };
    rig.prefs().setInt("isNewLevel", 0);
    rig.build(100);
    ASSERT_TRUE(deposit && breaker);
    deposit->maxValue = 300;
    Autopilot bot;
    rig.engine->onInput = [&] { bot.tick(*rig.engine); };
    int paidIn = 100;
    int depositedAtMost = 0;
    double t = 0;
    const bool bought = rig.runUntil(
        [&] {
            t += paytest::PayInRig::kStep;
            if (std::fmod(t, 5.0) < paytest::PayInRig::kStep && paidIn < 1000) {
                rig.inv->SetCoin(rig.inv->GetCoin() + 100);
                paidIn += 100;
            }
            depositedAtMost = std::max(depositedAtMost, deposit->depositValue);
            return rig.action(0).results > 0;
        },
        300);
    rig.engine->onInput = nullptr;
    EXPECT_TRUE(bought) << "the level zone was not paid; wallet " << rig.inv->GetCoin();
    EXPECT_EQ(depositedAtMost, 300) << "the box was filled";
    EXPECT_TRUE(breaker->isDestroyed);
    EXPECT_GT(bot.goalsStarted()[static_cast<int>(Autopilot::Goal::Deposit)], 0);
    EXPECT_EQ(bot.goalsStarted()[static_cast<int>(Autopilot::Goal::BreakBox)], 1);
    EXPECT_GT(bot.goalsStarted()[static_cast<int>(Autopilot::Goal::PickMoney)], 0);
    EXPECT_EQ(rig.inv->GetCoin() + 600 + deposit->depositValue, paidIn) << "every coin paid in is accounted for";
}

// The rewarded videos of a run that the publishing services logged as `completed` (or not).
int videos(const std::vector<nlohmann::json>& events, bool completed) {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const nlohmann::json& e) {
        return e.value("type", "") == "rewarded" && e.value("completed", false) == completed;
    }));
}

int eventsStartingWith(const std::vector<nlohmann::json>& events, const std::string& prefix) {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const nlohmann::json& e) {
        return e.value("type", "") == "event" && e.value("name", "").rfind(prefix, 0) == 0;
    }));
}

// Level 10 sells a cannon, the player pool and the money box. The bot buys each of them once every
// pump and slide of the level is bought, rides the pool once, fires the cannon for its riders (the
// shots pay), and still completes the level.
TEST(AutopilotBuy, BuysTheAttractionsOnceTheRoadIsCompleteAndUsesThem) {
    Folder folder;
    BotRun run(folder.root / "data", 1500, 10);
    ASSERT_TRUE(run.ok());
    run.runUntil([&] { return run.sceneIndex() == 11; });
    const auto events = run.events();
    ASSERT_TRUE(hasEvent(events, "level10-Completed")) << "level 10 did not end within 25 game minutes";
    double roadDone = -1;
    std::map<std::string, double> bought;
    for (const auto& e : events) {
        const std::string name = e.value("name", "");
        if (e.value("type", "") != "event" || name.rfind("level10-", 0) != 0) continue;
        if (name.rfind("level10-UnlockSlide", 0) == 0 || name.rfind("level10-UnlockPump", 0) == 0)
            roadDone = std::max(roadDone, e.value("t", 0.0));
        bought.try_emplace(name, e.value("t", 0.0));
    }
    for (const char* name : {"level10-Unlock-Cannon1", "level10-Unlock-AmusementPool1", "level10-UnlockMoneyBox1"}) {
        ASSERT_TRUE(bought.count(name)) << name << " was not bought";
        EXPECT_GT(bought[name], roadDone) << name << " before the last pump or slide";
    }
    EXPECT_EQ(eventsStartingWith(events, "level10-PlayerSlide"), 1) << "one ride of the pool";
    EXPECT_GE(run.bot().goalsStarted()[static_cast<int>(Autopilot::Goal::RidePool)], 1);
    const Autopilot::Payouts& paid = run.bot().payouts();
    EXPECT_GT(paid.cannon, 0) << "no cannon shot paid";
    EXPECT_EQ(paid.dropSlide, 0) << "level 10 has no drop slide";
}

// From level 2 on, a zone is offered for a rewarded video after 30 s of level time. With videos that
// play to the end, the bot walks to an offered zone it would buy anyway and stands there: the video
// completes the zone without a coin from the wallet.
TEST(AutopilotBuy, StandsOnAnOfferedZoneAndAWatchedVideoCompletesIt) {
    Folder folder;
    BotRun run(folder.root / "data", 300, 2, "fill");
    ASSERT_TRUE(run.ok());
    run.runUntil([&] { return run.bot().rewardedPurchases() > 0; });
    const auto events = run.events();
    ASSERT_GE(loadedAt(events, 2), 0) << "level 2 did not load";
    EXPECT_GE(run.bot().rewardedPurchases(), 1);
    EXPECT_GE(videos(events, true), 1) << "no video played to the end";
    EXPECT_GE(eventsStartingWith(events, "level2-RewardedBuy-"), 1);
}

// With every video cancelled, a cancelled offer puts its zone on cool-down and out of the offers for
// 10 s; the bot does not chase the next offers for a while (at most one video a minute), pays its
// zones with money, and level 2 still ends.
TEST(AutopilotBuy, WithCancelledVideosPaysWithMoneyAndStillCompletesLevelTwo) {
    Folder folder;
    BotRun run(folder.root / "data", 1200, 2, "cancel");
    ASSERT_TRUE(run.ok());
    run.runUntil([&] { return run.sceneIndex() == 3; });
    const auto events = run.events();
    const double start = loadedAt(events, 2), end = loadedAt(events, 3);
    ASSERT_GE(start, 0) << "level 2 did not load";
    ASSERT_GE(end, 0) << "level 2 did not end within 20 game minutes";
    EXPECT_TRUE(hasEvent(events, "level2-Completed"));
    EXPECT_EQ(eventsStartingWith(events, "level2-RewardedBuy-"), 0);
    EXPECT_EQ(run.bot().rewardedPurchases(), 0);
    EXPECT_EQ(videos(events, true), 0);
    const int cancelled = videos(events, false);
    EXPECT_GE(cancelled, 1) << "the bot never stood on an offer";
    EXPECT_LE(cancelled, 1 + (end - start) / Autopilot::kOffersPauseSeconds) << "the bot looped on the offers";
}

// Level 4 sets its pumps in a row between the slides and the box area, with narrow gaps beside the
// pump outputs. A walk to the boxes goes round an output by its corners, one after the other: it
// never stops on a corner and never walks through, where the output would fill the stack with
// floats nobody asked for (that had the bot throw them away and fetch boxes again, in a loop).
TEST(AutopilotBuy, WalksRoundPumpOutputsAndThrowsNothingAwayInLevelFour) {
    Folder folder;
    BotRun run(folder.root / "data", 1200, 4);
    ASSERT_TRUE(run.ok());
    run.runUntil([&] { return run.sceneIndex() == 5; });
    const auto events = run.events();
    ASSERT_GE(loadedAt(events, 4), 0) << "level 4 did not load";
    EXPECT_GE(loadedAt(events, 5), 0) << "level 4 did not end within 20 game minutes";
    EXPECT_EQ(eventsStartingWith(events, "level4-ThrowItemOnTrash-"), 0);
}

// A float of a kind the level does ask for (the product of a pump not bought yet), but that no group
// wants now, is carried for the bot's patience and then stocked onto a slide, where it stays for
// later groups: it never goes into the trash.
TEST(AutopilotBuy, StocksAFloatNobodyWantsNowOntoASlideInsteadOfThrowingIt) {
    Folder folder;
    BotRun run(folder.root / "data", 200, 4);
    ASSERT_TRUE(run.ok());
    run.runUntil([&] { return run.sceneIndex() == 4; });
    ASSERT_EQ(run.sceneIndex(), 4) << "level 4 did not load";
    const double loaded = run.clock();
    run.runUntil([&] { return run.clock() >= loaded + 10; });
    eng::World& world = run.engine().world();
    // The product of a pump that does not work yet: no group asks for its kind before it does.
    const fp::ObjectType* product = nullptr;
    for (fp::Producer* p : world.findObjectsOfType<fp::Producer>(true)) {
        bool madeByWorkingPump = false;
        for (fp::Producer* q : world.findObjectsOfType<fp::Producer>())
            if (q->FloatKind() == p->FloatKind()) madeByWorkingPump = true;
        if (!p->object().activeInHierarchy() && p->product && !madeByWorkingPump) product = p->product.get();
    }
    ASSERT_TRUE(product) << "level 4 has no locked pump of its own kind";
    eng::Object* player = world.findWithTag("Player");
    fp::PlayerInventory* inv = player ? player->get<fp::PlayerInventory>() : nullptr;
    ASSERT_TRUE(inv && inv->item);
    eng::Object& spare = world.instantiate(product->object(), inv->item.get());
    spare.setActive(true);
    fp::ObjectType* item = spare.get<fp::ObjectType>();
    ASSERT_TRUE(item);
    inv->items.emplace_back(item);
    const double given = run.clock();

    auto stocked = [&] {
        for (fp::SlideController* s : world.findObjectsOfType<fp::SlideController>())
            for (const auto& on : s->inputObjects)
                if (on.get() == item) return true;
        return false;
    };
    double stockedAt = -1;
    run.runUntil([&] { return run.clock() >= given + 90; },
                 [&] {
                     if (stockedAt < 0 && stocked()) stockedAt = run.clock();
                 });
    EXPECT_GE(stockedAt, given + Autopilot::kStuckSeconds) << "stocked before it went unwanted for long";
    EXPECT_LT(stockedAt, given + Autopilot::kStuckSeconds + 30) << "not stocked";
    EXPECT_TRUE(stocked()) << "the float left the slide's stack";
    EXPECT_GE(run.bot().goalsStarted()[static_cast<int>(Autopilot::Goal::Stock)], 1);
    EXPECT_EQ(eventsStartingWith(run.events(), "level4-ThrowItemOnTrash-"), 0);
}

// What the bot buys first, by the registered name of the zone's action.
struct KindCase {
    const char* action;
    Autopilot::ZoneKind kind;
};

class AutopilotZoneKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(AutopilotZoneKind, FollowsTheActionsRegisteredName) {
    EXPECT_EQ(Autopilot::kindOf(GetParam().action), GetParam().kind);
}

using K = Autopilot::ZoneKind;
INSTANTIATE_TEST_SUITE_P(Actions, AutopilotZoneKind,
                         ::testing::Values(KindCase{"BuySlide", K::Income}, KindCase{"BuySinglePump", K::Income},
                                           KindCase{"BuyBananaPump", K::Income}, KindCase{"BuyCashier", K::Income},
                                           KindCase{"BuyCarrierServer", K::Income},
                                           KindCase{"BuyPumperServer", K::Income},
                                           KindCase{"PlayerUpgrade", K::Upgrade},
                                           KindCase{"ProducerUpgrade", K::Upgrade},
                                           KindCase{"BoxesAreaUpgrade", K::Upgrade},
                                           KindCase{"ServerUpgrade", K::Upgrade},
                                           KindCase{"BuyDropSlide", K::Attraction},
                                           KindCase{"BuyMoneyBox", K::MoneyBox},
                                           KindCase{"MoneyBoxUpgrade", K::MoneyBox}, KindCase{"BuyLevel", K::Level},
                                           KindCase{"SomethingNew", K::Other}),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             return fptest::caseName(info.param.action);
                         });

}  // namespace
