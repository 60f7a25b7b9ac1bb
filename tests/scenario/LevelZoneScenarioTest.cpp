// The end of level scene 1 on the shipped content: the player walks onto the level zone with money
// enough, pays it, rides the slide, and level scene 2 loads. Games killed at moments between the
// completion and the next scene's load are started again on what their disk held.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "economy/Purchase.h"
#include "engine/PreferenceStore.h"
#include "frame/AutoSave.h"
#include "player/PlayerInventory.h"
#include "progression/BuyLevel.h"
#include "tests/scenario/ParkSession.h"

namespace {

namespace fs = std::filesystem;
using scenario::ParkSession;
using scenario::RunFolder;

constexpr double kLimit = 90;  // run seconds within which everything here happens

std::vector<nlohmann::json> events(const fs::path& data, const std::string& type) {
    std::vector<nlohmann::json> out;
    std::ifstream in(data / "events.jsonl");
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) {
            auto e = nlohmann::json::parse(line);
            if (e["type"] == type) out.push_back(e);
        }
    return out;
}

// What a game killed now leaves behind: the committed preferences and the save file, copied into
// `to` (the running game is not told; its open frame, if any, is not in the copy).
void copyTheDisk(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    auto src = eng::PreferenceStore::open(from / "prefs.sqlite", nullptr);
    auto dst = eng::PreferenceStore::open(to / "prefs.sqlite", nullptr);
    for (const auto& e : src->list()) {
        switch (e.type) {
            case eng::PreferenceStore::Type::Int: dst->setInt(e.key, std::stoi(e.value)); break;
            case eng::PreferenceStore::Type::Float: dst->setFloat(e.key, std::stof(e.value)); break;
            case eng::PreferenceStore::Type::String: dst->setString(e.key, e.value); break;
        }
    }
    if (fs::exists(from / "test")) fs::copy_file(from / "test", to / "test", fs::copy_options::overwrite_existing);
}

fp::BuyLevel* levelZone(ParkSession& s) {
    eng::Object* z = s.world().findByName("BuyLevel", true);
    return z ? z->get<fp::BuyLevel>() : nullptr;
}

struct Stop {
    const char* what;
    int framesAfterCompletion;  // -1: the frame the level loader was made
};

const Stop kStops[] = {
    {"the completion frame", 0},
    {"a frame later", 1},
    {"at the slide top", 120},
    {"when the zone hides itself", 305},
    {"the level loader made", -1},
};

TEST(LevelZoneScenario, PayingTheLevelZoneRidesIntoLevel2AndAGameKilledOnTheWayStartsLevel2Clean) {
    RunFolder folder;
    ParkSession s(folder, "3 walkto BuyLevel\n");
    ASSERT_TRUE(s.ok());
    s.prefs().setInt("Tutorial", 18);  // the first level's guide is past its steps: the level zone is open
    s.prefs().setInt("playerMoney", 5000);
    s.prefs().setInt("SoundOn", 0);
    s.prefs().setInt("CashierSold", 1);
    ASSERT_TRUE(s.runUntil([&] { return s.sceneName() == "Level1"; }, 10));
    fp::BuyLevel* zone = levelZone(s);
    if (!zone) GTEST_SKIP() << "the shipped level scene 1 has no level zone yet";
    fp::Purchase* purchase = zone->purchase.get();
    ASSERT_NE(purchase, nullptr);
    const int price = purchase->price;

    // Every key level 1 registers until it is completed: the wallet, the zones' paid amounts, the register's pile...
    std::set<std::string> levelKeys;
    ASSERT_TRUE(s.runUntil(
        [&] {
            if (fp::AutoSave* save = fp::AutoSave::instance)
                levelKeys.insert(save->_deletableItems.begin(), save->_deletableItems.end());
            return purchase->isFinish;
        },
        kLimit))
        << "the player paid the level zone";
    EXPECT_EQ(s.find("HUD"), nullptr) << "the in-game UI hides for the ride and the win screen";
    ASSERT_TRUE(levelKeys.count("playerMoney") && levelKeys.count("RegisterMoney"));
    auto done = events(folder.data(), "event");
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.back()["name"], "level1-Completed");
    EXPECT_EQ(s.prefs().getInt("PlayerLevel"), 2);

    // The ride, with copies of the disk at the stop frames.
    std::vector<fs::path> stopped;
    int frame = 0;
    bool loaderMade = false;
    auto copyAt = [&](const Stop& k) {
        if (k.framesAfterCompletion >= 0 ? frame == k.framesAfterCompletion : (!loaderMade && !zone->riding())) {
            stopped.push_back(folder.root / ("stopped" + std::to_string(stopped.size())));
            copyTheDisk(folder.data(), stopped.back());
        }
    };
    const eng::Vec3 bottom = zone->slidePos.back()->position();
    bool rodeDown = false;
    while (s.sceneName() == "Level1" && s.clock() < kLimit) {
        for (const Stop& k : kStops) copyAt(k);
        if (!zone->riding() && !loaderMade) {
            loaderMade = true;
            for (const std::string& key : levelKeys) EXPECT_FALSE(s.prefs().hasKey(key)) << key << " outlived level 1";
        }
        s.frame();
        ++frame;
        if (eng::Object* p = s.find("Player"); p && glm::distance(p->position(), bottom) < 0.01f) rodeDown = true;
    }
    EXPECT_TRUE(rodeDown) << "the player rode down to the slide's last point";
    ASSERT_EQ(s.sceneName(), "Level2");
    ASSERT_EQ(stopped.size(), std::size(kStops));
    auto loaded = events(folder.data(), "scene_loaded");
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.back()["name"], "Level2");
    EXPECT_GT(frame * ParkSession::kFrame, fp::Purchase::kHideAfter) << "the ride outlasts the zone";
    EXPECT_EQ(s.prefs().getInt("PlayerLevel"), 2);
    EXPECT_EQ(s.prefs().getInt("SoundOn", 1), 0);
    EXPECT_EQ(s.prefs().getInt("CashierSold"), 1);
    eng::Object* player = s.find("Player");
    ASSERT_NE(player, nullptr);
    const int freshWallet = player->get<fp::PlayerInventory>()->coin;
    EXPECT_LT(freshWallet, 5000 - price) << "level 1's money stayed behind";
    s.quit();

    // Each killed game starts again where its disk left it: level scene 2, from its own start.
    for (std::size_t i = 0; i < stopped.size(); ++i) {
        SCOPED_TRACE(kStops[i].what);
        fs::remove_all(folder.data());
        fs::copy(stopped[i], folder.data(), fs::copy_options::recursive);
        ParkSession again(folder, "", "again" + std::to_string(i));
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(again.prefs().getInt("PlayerLevel"), 2);
        EXPECT_FALSE(again.prefs().hasKey("playerMoney")) << "level 1's wallet is still stored";
        ASSERT_TRUE(again.runUntil([&] { return again.sceneName() != "Intro"; }, 10));
        EXPECT_EQ(again.sceneName(), "Level2");
        eng::Object* p = again.find("Player");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->get<fp::PlayerInventory>()->coin, freshWallet);
    }
}

}  // namespace
