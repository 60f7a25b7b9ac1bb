// Level scene 4 bought up through its pay-in zones as a player walks them, then the game quit and
// started again on the same data folder: what was bought is back, restored silently, and the
// workers go back to work.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "customers/CashRegister.h"
#include "customers/SlideController.h"
#include "economy/Purchase.h"
#include "economy/ServerUpgrade.h"
#include "frame/GameManager.h"
#include "player/PlayerInventory.h"
#include "production/Producer.h"
#include "tests/cli/CliRun.h"
#include "tests/scenario/ParkSession.h"
#include "workers/CarrierServer.h"
#include "workers/CashierServer.h"
#include "workers/PumperServer.h"
#include "workers/ServerStats.h"
#include "tests/tutorials/GuideDone.h"

namespace {

using scenario::ParkSession;
using scenario::RunFolder;

// Two slides, two pumps, a carrier and a pumper, both worker upgrades to level 2 and the cashier, in
// the order the zones open. A zone that opens under the player, and an upgrade zone after each
// payment, waits for the player to step off and on again.
constexpr const char* kBuyingRound =
    "3 walkto BuySlide1\n"
    "13 walkto BuyBananaPump\n"
    "23 walkto BuySlide2\n"
    "33 walkto BuySinglePump\n"
    "43 walkto HireCarrier\n"
    "52 walkto CarrierUpgrade\n"
    "55 move 0 1\n"
    "56 move 0 0\n"
    "57 walkto CarrierUpgrade\n"
    "71 move 0 1\n"
    "72 move 0 0\n"
    "73 walkto CarrierUpgrade\n"
    "85 walkto HirePumper\n"
    "97 walkto PumperUpgrade\n"
    "100 move 0 1\n"
    "101 move 0 0\n"
    "102 walkto PumperUpgrade\n"
    "116 move 0 1\n"
    "117 move 0 0\n"
    "118 walkto PumperUpgrade\n"
    "130 walkto HireCashier\n";
constexpr double kBuyingEnds = 145;   // run seconds by which every zone of the round is paid
constexpr double kSceneWithin = 10;   // run seconds within which the intro hands over to the level
constexpr double kBackAtWork = 30;    // game seconds within which the restored workers show work
constexpr int kWorkerLevel = 2;
constexpr int kCapacityAtLevel2 = 2;  // the worker capacity table's entry for level 2
constexpr int kSecondHirePrice = 500; // the hire zone's price when the level-2 upgrade hands over

// The analytics events of each run of the game in the data folder's log, by run (a run starts with
// its `game_started` line): the names of those that tell of an unlock, a hire or a worker upgrade.
std::vector<std::vector<std::string>> soldEventsByRun(const scenario::fs::path& data) {
    std::vector<std::vector<std::string>> runs;
    std::istringstream in(clitest::readText(data / "events.jsonl"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const auto e = nlohmann::json::parse(line);
        if (e["type"] == "game_started") runs.emplace_back();
        if (runs.empty() || e["type"] != "event") continue;
        const std::string name = e.value("name", "");
        for (const char* word : {"Unlock", "Hired", "Upgrade"})
            if (name.find(word) != std::string::npos) {
                runs.back().push_back(name);
                break;
            }
    }
    return runs;
}

template <class T>
T* part(ParkSession& s, const std::string& name) {
    eng::Object* o = s.world().findByName(name, true);
    return o ? o->get<T>() : nullptr;
}

bool active(ParkSession& s, const std::string& name) { return s.find(name) != nullptr; }

template <class T>
bool listed(const std::vector<eng::Ref<T>>& list, const T* item) {
    for (const auto& r : list)
        if (r.get() == item) return true;
    return false;
}

TEST(Level4Restore, BoughtSlidesPumpsAndWorkersComeBackSilentlyAndGoBackToWork) {
    RunFolder folder;
    int wallet = 0;
    {
        ParkSession s(folder, kBuyingRound);
        ASSERT_TRUE(s.ok());
        s.prefs().setInt("PlayerLevel", 4);
        guide::guideDone(s.prefs(), 4);
        s.prefs().setInt("playerMoney", 20000);
        ASSERT_TRUE(s.runUntil([&] { return s.sceneName() == "Level4"; }, kSceneWithin));
        s.runTo(kBuyingEnds);
        ASSERT_FALSE(s.failed());

        // The round was bought as played.
        for (const char* zone : {"BuySlide1", "BuySlide2", "BuyBananaPump", "BuySinglePump", "HireCashier"}) {
            fp::Purchase* p = part<fp::Purchase>(s, zone);
            ASSERT_NE(p, nullptr) << zone;
            EXPECT_TRUE(p->isFinish) << zone << " was paid";
        }
        EXPECT_EQ(s.prefs().getString("CarrierisSold"), "1_1");
        EXPECT_EQ(s.prefs().getString("PumperisSold"), "1_1");
        for (const char* zone : {"CarrierUpgrade", "PumperUpgrade"}) {
            fp::ServerUpgrade* up = part<fp::ServerUpgrade>(s, zone);
            ASSERT_NE(up, nullptr) << zone;
            EXPECT_EQ(up->level, kWorkerLevel) << zone;
            EXPECT_FALSE(active(s, zone)) << zone << " handed over to its hire zone";
        }
        for (const char* zone : {"HireCarrier", "HirePumper"}) EXPECT_TRUE(active(s, zone)) << zone << " open again";
        fp::CashRegister* reg = s.world().findObjectOfType<fp::CashRegister>();
        ASSERT_NE(reg, nullptr);
        EXPECT_TRUE(reg->hasCashier);
        eng::Object* player = s.find("Player");
        ASSERT_NE(player, nullptr);
        wallet = player->get<fp::PlayerInventory>()->coin;
        s.quit();
    }

    ParkSession again(folder, "", "again");
    ASSERT_TRUE(again.ok());
    ASSERT_TRUE(again.runUntil([&] { return again.sceneName() == "Level4"; }, kSceneWithin));
    again.frame();  // the zones' starts
    ASSERT_FALSE(again.failed());
    fp::GameManager* gm = fp::GameManager::gm;
    ASSERT_NE(gm, nullptr);
    eng::Object* player = again.find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->get<fp::PlayerInventory>()->coin, wallet) << "the wallet is as it was left";

    // Slides and pumps: bought ones stand in the park and in the manager's lists, the rest do not.
    for (const char* slide : {"Slide1", "Slide2"}) {
        EXPECT_TRUE(active(again, slide)) << slide;
        EXPECT_TRUE(listed(gm->slideControllers, part<fp::SlideController>(again, slide))) << slide;
    }
    for (const char* slide : {"Slide3", "Slide4"}) EXPECT_FALSE(active(again, slide)) << slide;
    for (const char* pump : {"BananaPump", "SinglePump"}) {
        EXPECT_TRUE(active(again, pump)) << pump;
        EXPECT_TRUE(listed(gm->producers, part<fp::Producer>(again, pump))) << pump;
    }
    EXPECT_FALSE(active(again, "MultiplePump"));
    EXPECT_TRUE(active(again, "BuyMultiplePump")) << "the next pump's zone is open again";

    // Workers: one of each kind, at the upgrade level they were raised to.
    ASSERT_EQ(gm->carrierServer.size(), 1u);
    ASSERT_EQ(gm->pumperServer.size(), 1u);
    std::vector<eng::Object*> workers = {&gm->carrierServer[0]->object(), &gm->pumperServer[0]->object()};
    for (eng::Object* w : workers) {
        ASSERT_TRUE(w->activeInHierarchy()) << w->name;
        const fp::ServerStats* stats = w->get<fp::ServerStats>();
        const fp::PlayerInventory* inv = w->get<fp::PlayerInventory>();
        ASSERT_TRUE(stats && inv) << w->name;
        EXPECT_EQ(stats->level, kWorkerLevel) << w->name;
        EXPECT_EQ(inv->maxItem, kCapacityAtLevel2) << w->name;
    }
    // The level-2 hand-over is restored too: the hire zones are open for the second worker.
    for (const char* kind : {"Carrier", "Pumper"}) {
        const std::string hire = std::string("Hire") + kind, upgrade = std::string(kind) + "Upgrade";
        EXPECT_TRUE(active(again, hire)) << hire;
        EXPECT_FALSE(active(again, upgrade)) << upgrade;
        if (fp::Purchase* p = part<fp::Purchase>(again, hire)) {
            EXPECT_EQ(p->price, kSecondHirePrice) << hire;
        }
    }

    // The cashier walks back to the register and serves it.
    fp::CashRegister* reg = again.world().findObjectOfType<fp::CashRegister>();
    fp::CashierServer* cashier = again.world().findObjectOfType<fp::CashierServer>();
    ASSERT_TRUE(reg && cashier);
    EXPECT_TRUE(again.runUntil(
        [&] { return reg->hasCashier && cashier->cashierState == fp::CashierServer::State::WORKING; },
        again.clock() + kBackAtWork))
        << "the cashier is at the register";

    // The workers go back to work: each changes state, and one of them is soon carrying boxes or floats.
    fp::CarrierServer* carrier = gm->carrierServer[0].get();
    fp::PumperServer* pumper = gm->pumperServer[0].get();
    const auto carrierWas = carrier->state;
    const auto pumperWas = pumper->state;
    const fp::PlayerInventory* carrierStack = carrier->object().get<fp::PlayerInventory>();
    const fp::PlayerInventory* pumperStack = pumper->object().get<fp::PlayerInventory>();
    bool carrierMoved = false, pumperMoved = false, carried = false;
    again.runUntil(
        [&] {
            carrierMoved = carrierMoved || carrier->state != carrierWas;
            pumperMoved = pumperMoved || pumper->state != pumperWas;
            carried = carried || !carrierStack->items.empty() || !pumperStack->items.empty();
            return carrierMoved && pumperMoved && carried;
        },
        again.clock() + kBackAtWork);
    EXPECT_TRUE(carrierMoved) << "the carrier went back to work";
    EXPECT_TRUE(pumperMoved) << "the pumper went back to work";
    EXPECT_TRUE(carried) << "a worker carries something";

    // Nothing bought before was sold or announced again.
    const auto runs = soldEventsByRun(folder.data());
    ASSERT_EQ(runs.size(), 2u);
    const std::vector<std::string> bought = {
        "level4-UnlockSlide1",    "level4-UnlockPump1",      "level4-UnlockSlide2",
        "level4-UnlockPump2",     "level4-CarrierHired1",    "level4-CarrierUpgrade",
        "level4-CarrierUpgrade",  "level4-UnloaderHired1",   "level4-UnloaderUpgrade",
        "level4-UnloaderUpgrade", "level4-CashierHired1"};
    EXPECT_EQ(runs[0], bought) << "the first run's purchases, in order";
    EXPECT_TRUE(runs[1].empty()) << "sent again after the restart: " << ::testing::PrintToString(runs[1]);
}

}  // namespace
