// The amusement park's opening in the real level scene 18 (the water park of level 6 with its drop
// slide, its cannon and hired workers, the amusement park beyond the gate), in the amusement cohort:
// the player walks onto the park zone and pays it, or the game starts again on a level in which the
// park was opened.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "attractions/cannon/CannonConsumer.h"
#include "attractions/cannon/CannonController.h"
#include "attractions/dropslide/DropSlideConsumer.h"
#include "attractions/dropslide/DropSlideController.h"
#include "customers/ConsumerGroup.h"
#include "customers/ConsumerManager.h"
#include "economy/Purchase.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "frame/GameManager.h"
#include "player/Cam.h"
#include "player/PlayerInventory.h"
#include "progression/BuyParkScript.h"
#include "progression/GiftManager.h"
#include "tests/scenario/ParkSession.h"
#include "workers/CarrierServer.h"
#include "workers/PumperServer.h"

namespace {

using scenario::ParkSession;
using scenario::RunFolder;

constexpr double kSceneWithin = 10;  // run seconds within which the intro hands over to the level
constexpr double kLeg = 30;          // run seconds the walk to the park zone and its payment may take
constexpr float kSceneCameraOffsetZ = -12;  // the scenes place the camera this far behind the player
const std::vector<std::string> kCohort = {"--cohort", "AmusementPark - iOS"};

// Stored level 6 plays scene 18 in the amusement cohort. Everything of the water park that runs on
// its own is bought: a pump and a slide (customers come), the drop slide, the cannon, two carriers
// and a pumper.
void storeAWorkingWaterPark(ParkSession& s) {
    eng::PreferenceStore& p = s.prefs();
    p.setInt("PlayerLevel", 6);
    p.setInt("SinglePumpisSold", 1);
    p.setInt("1SlideisSold", 1);
    p.setInt("DropSlideSold-1", 1);
    p.setInt("CannonSold-1", 1);
    p.setString("CarrierisSold", "1_2");
    p.setString("PumperisSold", "1_1");
}

template <class T>
T* part(ParkSession& s, const std::string& name) {
    eng::Object* o = s.world().findByName(name, true);
    return o ? o->get<T>() : nullptr;
}

// What of the water park still runs: workers, customer groups and riders shown, spawners switched on.
struct WaterPark {
    int workers = 0, groups = 0, riders = 0, spawners = 0;
    bool operator==(const WaterPark&) const = default;
};
std::ostream& operator<<(std::ostream& o, const WaterPark& w) {
    return o << "{workers " << w.workers << ", groups " << w.groups << ", riders " << w.riders << ", spawners "
             << w.spawners << "}";
}

WaterPark running(ParkSession& s) {
    WaterPark w;
    fp::GameManager* gm = fp::GameManager::gm;
    if (gm) {
        for (const auto& c : gm->carrierServer) w.workers += c && c->object().activeInHierarchy();
        for (const auto& c : gm->pumperServer) w.workers += c && c->object().activeInHierarchy();
    }
    for (fp::ConsumerManager* m : s.world().findObjectsOfType<fp::ConsumerManager>(true)) {
        w.spawners += m->enabled();
        for (const auto& g : m->consumers) w.groups += g && g->object().activeInHierarchy();
    }
    for (fp::DropSlideController* d : s.world().findObjectsOfType<fp::DropSlideController>(true)) {
        w.spawners += d->isActiveAndEnabled();
        for (const auto& c : d->consumerqueue) w.riders += c && c->object().activeInHierarchy();
    }
    for (fp::CannonController* c : s.world().findObjectsOfType<fp::CannonController>(true)) {
        w.spawners += c->isActiveAndEnabled();
        for (const auto& r : c->consumerQueue) w.riders += r && r->object().activeInHierarchy();
    }
    for (fp::GiftManager* g : s.world().findObjectsOfType<fp::GiftManager>(true)) w.spawners += g->isActiveAndEnabled();
    return w;
}

// The ride managers the scene names on the park zone, and how many of them are switched on.
std::pair<int, int> rideManagers(const fp::BuyParkScript& park) {
    int named = 0, on = 0;
    for (const auto* m : {&park.whirlwindManager, &park.dolphinManager, &park.poolCarManager, &park.riverManager})
        if (m->get()) {
            ++named;
            on += m->get()->enabled();
        }
    return {named, on};
}

std::vector<std::string> eventNames(const scenario::fs::path& data) {
    std::vector<std::string> out;
    std::ifstream in(data / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const auto e = nlohmann::json::parse(line);
        if (e["type"] == "event") out.push_back(e.value("name", ""));
    }
    return out;
}

int countOf(const std::vector<std::string>& names, const std::string& name) {
    int n = 0;
    for (const auto& e : names) n += e == name;
    return n;
}

TEST(ParkOpening, PayingTheZoneClosesTheWaterParkAtOnceAndWalksThePlayerToSecondPosIn1Point7Seconds) {
    RunFolder folder;
    ParkSession s(folder, "8 walkto BuyPark\n", "run", kCohort);
    ASSERT_TRUE(s.ok());
    storeAWorkingWaterPark(s);
    ASSERT_TRUE(s.runUntil([&] { return s.sceneName() == "Level18"; }, kSceneWithin));
    s.frame();
    auto* park = part<fp::BuyParkScript>(s, "BuyPark");
    auto* zone = part<fp::Purchase>(s, "BuyPark");
    eng::Object* player = s.find("Player");
    eng::Object* inside = s.find("SecondPos");
    ASSERT_TRUE(park && zone && player && inside);
    player->get<fp::PlayerInventory>()->SetCoin(zone->price + zone->MoneyHeldBack());
    EXPECT_EQ(rideManagers(*park).second, 0) << "the rides wait for the park";

    // The water park runs: workers at work, a customer group at the slide, riders at the drop slide.
    ASSERT_TRUE(s.runUntil([&] {
        const WaterPark w = running(s);
        return w.groups > 0 && w.riders > 0;
    }, 8));
    EXPECT_EQ(running(s).workers, 3);

    ASSERT_TRUE(s.runUntil([&] { return zone->isFinish; }, kLeg)) << "the park zone was paid";
    const double paidAt = s.clock();
    const eng::Vec3 from = player->position();
    EXPECT_EQ(running(s), WaterPark{}) << "closed in the frame of the payment";
    const auto [named, on] = rideManagers(*park);
    EXPECT_EQ(on, named) << "every ride manager the scene has is on";
    EXPECT_EQ(s.prefs().getInt("AmusementParkUnlocked"), 1);

    ASSERT_TRUE(s.runUntil([&] { return !zone->object().activeInHierarchy(); }, paidAt + 3));
    EXPECT_NEAR(s.clock() - paidAt, fp::BuyParkScript::kSequenceTime, 2 * ParkSession::kFrame);
    EXPECT_FLOAT_EQ(player->position().z, inside->position().z);
    EXPECT_NEAR(player->position().x, from.x, 1e-3) << "the walk through the gate changes only z";

    // The water park stays closed, and the player walks again inside the park.
    s.runTo(s.clock() + 8);
    EXPECT_EQ(running(s), WaterPark{});
    s.quit();
    EXPECT_EQ(countOf(eventNames(folder.data()), "level6-Unlock-AmusementPark"), 1);
}

TEST(ParkOpening, AReloadPutsThePlayerInsideWithTheWholeWaterParkClosedAndNoUnlockEventAgain) {
    RunFolder folder;
    ParkSession s(folder, "", "run", kCohort);
    ASSERT_TRUE(s.ok());
    storeAWorkingWaterPark(s);
    // Opened earlier in the level. The park zone comes first in the scene, so the drop slide, the
    // cannon and the workers are restored after its own restore has closed the water park.
    s.prefs().setInt("AmusementParkUnlocked", 1);
    ASSERT_TRUE(s.runUntil([&] { return s.sceneName() == "Level18"; }, kSceneWithin));
    s.frame();
    auto* park = part<fp::BuyParkScript>(s, "BuyPark");
    auto* zone = part<fp::Purchase>(s, "BuyPark");
    eng::Object* player = s.find("Player");
    eng::Object* inside = s.find("SecondPos");
    ASSERT_TRUE(park && zone && player && inside);

    EXPECT_TRUE(zone->isFinish);
    EXPECT_FALSE(zone->object().activeInHierarchy());
    EXPECT_NEAR(player->position().x, inside->position().x, 1e-4);
    EXPECT_NEAR(player->position().z, inside->position().z, 1e-4);
    const auto [named, on] = rideManagers(*park);
    EXPECT_EQ(on, named);
    ASSERT_NE(fp::GameManager::gm, nullptr);
    EXPECT_EQ(fp::GameManager::gm->carrierServer.size(), 2u) << "the hired carriers were restored";
    EXPECT_EQ(running(s), WaterPark{});
    s.runTo(s.clock() + 10);
    EXPECT_EQ(running(s), WaterPark{}) << "nothing of the water park came back";
    // The view follows the player in the park, from where the scene placed it behind the player.
    auto* cam = s.world().findObjectOfType<fp::Cam>();
    ASSERT_NE(cam, nullptr);
    EXPECT_NEAR(cam->offset.z, kSceneCameraOffsetZ, 1e-3);
    EXPECT_LT(glm::length(cam->object().position() - cam->targetFor(player->position())), 1.0f);
    s.quit();
    for (const std::string& e : eventNames(folder.data()))
        EXPECT_EQ(e.find("Unlock"), std::string::npos) << "sent at the restore: " << e;
}

TEST(ParkOpening, TheAutopilotOpensTheParkOnceTheWaterParkRunsAndFinishesTheLevelInsideIt) {
    RunFolder folder;
    ParkSession s(folder, "", "run", {"--cohort", "AmusementPark - iOS", "--autopilot"});
    ASSERT_TRUE(s.ok());
    s.prefs().setInt("PlayerLevel", 2);  // scene 14, the water park of level 2
    s.prefs().setInt("Level2", 21);      // its guide is at its last step: the bot plays on its own
    ASSERT_TRUE(s.runUntil([&] { return s.sceneName() == "Level14"; }, kSceneWithin));
    s.frame();
    eng::Object* player = s.find("Player");
    ASSERT_NE(player, nullptr);
    player->get<fp::PlayerInventory>()->SetCoin(3000);
    ASSERT_TRUE(s.runUntil([&] { return s.sceneName() == "Level15"; }, 200)) << "level 14 was completed";
    s.quit();
    // The water park's road of floats first, then the park, then the level zone inside it.
    const auto names = eventNames(folder.data());
    auto at = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    EXPECT_EQ(countOf(names, "level2-Unlock-AmusementPark"), 1);
    EXPECT_LT(at("level2-UnlockPump2"), at("level2-Unlock-AmusementPark"));
    EXPECT_LT(at("level2-UnlockSlide3"), at("level2-Unlock-AmusementPark"));
    EXPECT_LT(at("level2-Unlock-AmusementPark"), at("level2-Completed"));
}

}  // namespace
