// Level scene 6 with its drop slide and cannon bought through their pay-in zones and a unicorn
// pumped at the VIP pump, all walked by the player; then the game quit and started again on the
// same data folder: both attractions stand again with riders coming, the zones are as they were
// left, the VIP pump serves again, and nothing is announced as unlocked a second time.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/headless/StateDump.h"
#include "attractions/cannon/CannonController.h"
#include "attractions/cannon/CannonManager.h"
#include "attractions/dropslide/DropSlideController.h"
#include "attractions/dropslide/DropSlideManager.h"
#include "economy/Purchase.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "production/VipFloatProducer.h"
#include "tests/cli/CliRun.h"
#include "tests/scenario/ParkSession.h"
#include "tests/tutorials/GuideDone.h"

namespace {

using nlohmann::json;
using scenario::ParkSession;
using scenario::RunFolder;

constexpr double kSceneWithin = 10;  // run seconds within which the intro hands over to the level
constexpr double kLeg = 20;          // run seconds a walk to a zone and what happens there may take

template <class T>
T* part(ParkSession& s, const std::string& name) {
    eng::Object* o = s.world().findByName(name, true);
    return o ? o->get<T>() : nullptr;
}

int unicorns(const fp::PlayerInventory& inv) {
    int n = 0;
    for (const auto& item : inv.items) n += item && item->type == fp::Types::UNICORN;
    return n;
}

// Every pay-in zone of the level in scene order, as the state dump tells it: open or not, finished
// or not, and for an unfinished one what is left to pay.
std::vector<json> zonesOf(ParkSession& s) {
    std::vector<json> out;
    const json dump = app::StateDump::snapshot(s.engine());
    for (json z : dump["purchases"]) {
        if (z["finished"] == true) z.erase("price");
        out.push_back(std::move(z));
    }
    return out;
}

json zoneNamed(const std::vector<json>& zones, const std::string& name) {
    for (const json& z : zones)
        if (z["name"] == name) return z;
    return json();
}

// The state dump's entry of the attraction named `name`.
json attraction(ParkSession& s, const std::string& name) {
    const json dump = app::StateDump::snapshot(s.engine());
    for (const json& a : dump["attractions"])
        if (a["name"] == name) return a;
    return json();
}

// The analytics events of each run of the game in the data folder's log, by run.
std::vector<std::vector<std::string>> eventsByRun(const scenario::fs::path& data) {
    std::vector<std::vector<std::string>> runs;
    std::istringstream in(clitest::readText(data / "events.jsonl"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const auto e = json::parse(line);
        if (e["type"] == "game_started") runs.emplace_back();
        if (!runs.empty() && e["type"] == "event") runs.back().push_back(e.value("name", ""));
    }
    return runs;
}

TEST(Level6Restore, DropSlideCannonAndVipPumpComeBackWithTheirZonesAsLeftAndNoUnlockEventAgain) {
    RunFolder folder;
    std::vector<json> zonesLeft;
    int wallet = 0;
    {
        ParkSession s(folder,
                      "3 walkto VipPumpZone\n"
                      "15 walkto BuyDropSlide1\n"
                      "35 walkto BuyCannon1\n");
        ASSERT_TRUE(s.ok());
        s.prefs().setInt("PlayerLevel", 6);
        guide::guideDone(s.prefs(), 6);
        ASSERT_TRUE(s.runUntil([&] { return s.sceneName() == "Level6"; }, kSceneWithin));
        s.frame();
        ASSERT_FALSE(s.failed());
        fp::Purchase* dropZone = part<fp::Purchase>(s, "BuyDropSlide1");
        fp::Purchase* cannonZone = part<fp::Purchase>(s, "BuyCannon1");
        fp::VipFloatProducer* vip = part<fp::VipFloatProducer>(s, "VipPump");
        eng::Object* player = s.find("Player");
        ASSERT_TRUE(dropZone && cannonZone && vip && player);
        auto* inv = player->get<fp::PlayerInventory>();
        ASSERT_NE(inv, nullptr);
        // Money for both zones at whatever they cost in this scene, on top of what every zone leaves
        // in the wallet for the first pump and slide while none stands.
        inv->SetCoin(dropZone->price + cannonZone->price + dropZone->MoneyHeldBack());

        ASSERT_TRUE(s.runUntil([&] { return unicorns(*inv) == 1; }, 15)) << "the VIP pump served";
        ASSERT_TRUE(s.runUntil([&] { return dropZone->isFinish; }, 15 + kLeg)) << "the drop slide zone was paid";
        ASSERT_TRUE(s.runUntil([&] { return cannonZone->isFinish; }, 35 + kLeg)) << "the cannon zone was paid";
        ASSERT_FALSE(s.failed());
        EXPECT_EQ(s.prefs().getInt("DropSlideSold-1"), 1);
        EXPECT_EQ(s.prefs().getInt("CannonSold-1"), 1);
        EXPECT_EQ(attraction(s, "DropSlide1")["active"], true);
        EXPECT_EQ(attraction(s, "Controller")["active"], true) << "the cannon";
        zonesLeft = zonesOf(s);
        wallet = inv->coin;
        s.quit();
    }

    ParkSession again(folder, "3 walkto VipPumpZone\n", "again");
    ASSERT_TRUE(again.ok());
    ASSERT_TRUE(again.runUntil([&] { return again.sceneName() == "Level6"; }, kSceneWithin));
    again.frame();  // the zones' starts
    ASSERT_FALSE(again.failed());
    eng::Object* player = again.find("Player");
    ASSERT_NE(player, nullptr);
    auto* inv = player->get<fp::PlayerInventory>();
    EXPECT_EQ(inv->coin, wallet) << "nothing was charged again";

    // Every zone as it was left: the two sold ones finished and gone, the rest of each chain open or
    // waiting as before, at the price it had.
    const auto zonesNow = zonesOf(again);
    EXPECT_EQ(zonesNow, zonesLeft);
    for (const char* zone : {"BuyDropSlide1", "BuyCannon1"}) {
        EXPECT_EQ(zoneNamed(zonesNow, zone)["finished"], true) << zone;
        EXPECT_EQ(zoneNamed(zonesNow, zone)["active"], false) << zone;
    }
    fp::DropSlideManager* drops = again.world().findObjectOfType<fp::DropSlideManager>();
    fp::CannonManager* cannons = again.world().findObjectOfType<fp::CannonManager>();
    ASSERT_TRUE(drops && cannons);
    EXPECT_TRUE(drops->lockedPump.empty()) << "no drop slide zone is left to open";
    EXPECT_TRUE(cannons->lockedCannons.empty()) << "no cannon zone is left to open";

    // Both attractions stand and draw riders again; the VIP pump offers a float and serves it.
    EXPECT_EQ(attraction(again, "DropSlide1")["active"], true);
    EXPECT_EQ(attraction(again, "Controller")["active"], true) << "the cannon";
    EXPECT_EQ(attraction(again, "VipPump")["active"], true);
    EXPECT_EQ(attraction(again, "VipPump")["available"], true);
    fp::DropSlideController* drop = part<fp::DropSlideController>(again, "DropSlide1");
    fp::CannonController* cannon = part<fp::CannonController>(again, "Controller");
    ASSERT_TRUE(drop && cannon);
    const double start = again.clock();
    const int carried = unicorns(*inv);
    EXPECT_TRUE(again.runUntil([&] { return !drop->consumerqueue.empty(); }, start + 1)) << "a drop slide rider";
    EXPECT_TRUE(again.runUntil([&] { return unicorns(*inv) == carried + 1; }, 3 + kLeg)) << "the VIP pump serves again";
    EXPECT_TRUE(again.runUntil([&] { return !cannon->consumerQueue.empty(); },
                               start + cannon->consumerSpawnTimer + 1))
        << "a cannon rider";
    EXPECT_EQ(again.prefs().getInt("DropSlideSold-1"), 1);
    EXPECT_EQ(again.prefs().getInt("CannonSold-1"), 1);
    again.quit();

    const auto runs = eventsByRun(folder.data());
    ASSERT_EQ(runs.size(), 2u);
    auto count = [](const std::vector<std::string>& names, const std::string& name) {
        int n = 0;
        for (const auto& e : names) n += e == name;
        return n;
    };
    EXPECT_EQ(count(runs[0], "level6-Unlock-DropSlide1"), 1);
    EXPECT_EQ(count(runs[0], "level6-Unlock-Cannon1"), 1);
    for (const std::string& e : runs[1])
        EXPECT_EQ(e.find("Unlock"), std::string::npos) << "sent again after the restart: " << e;
}

}  // namespace
