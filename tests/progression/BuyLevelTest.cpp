// The level zone: what completing a level records, the victory ride, the win screen and the
// hand-over to the next scene, and what a game stopped during the ride finds on the disk.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../CaseName.h"
#include "LevelZoneRig.h"
#include "engine/Input.h"
#include "engine/Rigidbody.h"
#include "frame/AutoSave.h"
#include "frame/SaveManager.h"

namespace {

using fptest::LevelZoneRig;
using fptest::LevelZoneSetup;

// ---- what the completion records ------------------------------------------------------------------

struct CompletionCase {
    const char* what;
    LevelZoneSetup setup;
    int playerLevel;          // "PlayerLevel" afterwards
    const char* bonusLevel;   // "BonusLevel" afterwards
    const char* event;        // the analytics event
    const char* label;        // game finished's level label
    float adTimer;            // "AdTimer" afterwards, -1: not stored
};

LevelZoneSetup with(const char* cohort, int level, bool bonus = false, bool nextBonus = false, int index = 0) {
    LevelZoneSetup s;
    s.cohort = cohort;
    s.storedLevel = level;
    s.isBonusLevel = bonus;
    s.isNextLevelBonus = nextBonus;
    s.bonusLevelIndex = index;
    return s;
}

const CompletionCase kCompletions[] = {
    {"level 3, default cohort", with("", 3), 4, "empty", "level3-Completed", "3", -1},
    {"bonus level at stored level 7", with("", 7, true), 8, "empty", "level7-Bonus-Completed", "Bonus7", -1},
    {"next level bonus, BundleNewLevels iOS", with("BundleNewLevels - iOS", 3, false, true, 1), 3, "1",
     "level3-Completed", "3", -1},
    {"next level bonus outside the bundle cohorts", with("", 3, false, true, 1), 4, "empty", "level3-Completed",
     "3", -1},
    {"level 1, BundleNewLevels Android", with("BundleNewLevels - Android", 1), 2, "empty", "level1-Completed",
     "1", 45},
    {"level 1, default cohort", with("", 1), 2, "empty", "level1-Completed", "1", -1},
};

class LevelCompletion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(LevelCompletion, StoresTheNextLevelAndReportsTheFinishedOne) {
    const CompletionCase& k = GetParam();
    LevelZoneRig rig(k.setup);
    rig.gm->time = 123;
    rig.buy->Result();

    EXPECT_TRUE(rig.gm->isFinish);
    EXPECT_TRUE(rig.purchase->isFinish);
    EXPECT_EQ(rig.prefs().getInt("PlayerLevel"), k.playerLevel);
    EXPECT_EQ(rig.prefs().getString("BonusLevel"), k.bonusLevel);
    const bool bundle = k.setup.cohort.rfind("BundleNewLevels", 0) == 0;
    if (k.adTimer >= 0) {
        EXPECT_EQ(rig.prefs().getFloat("AdTimer"), k.adTimer);
    } else if (!bundle) {
        EXPECT_FALSE(rig.prefs().hasKey("AdTimer"));  // (the bundle cohorts keep their running timer there)
    }
    EXPECT_EQ(rig.gm->canAdTimerIncrease, bundle);

    auto events = fptest::loggedEvents(rig.eventsFile(), "event");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], k.event);
    auto finished = fptest::loggedEvents(rig.eventsFile(), "game_finished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0]["completed"], true);
    EXPECT_EQ(finished[0]["label"], k.label);
    EXPECT_EQ(finished[0]["score"], 123);
    // Recorded on the disk at once, not at the next frame's end.
    bool levelOnDisk = false;
    for (const auto& e : rig.onDisk())
        if (e.key == "PlayerLevel") levelOnDisk = e.value == std::to_string(k.playerLevel);
    EXPECT_TRUE(levelOnDisk);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelCompletion, ::testing::ValuesIn(kCompletions),
                         [](const auto& info) { return fptest::caseName(info.param.what); });

TEST(BuyLevel, CompletesOnceAndStopsThePlayer) {
    LevelZoneRig rig(with("", 3));
    rig.buy->Result();
    rig.buy->Result();  // a second call changes nothing
    EXPECT_EQ(rig.prefs().getInt("PlayerLevel"), 4);
    EXPECT_EQ(fptest::loggedEvents(rig.eventsFile(), "event").size(), 1u);
    EXPECT_TRUE(rig.pm->playerController->stopSteering);
    EXPECT_EQ(rig.anim->getFloat("Speed"), 0.0f);
    EXPECT_FALSE(rig.buy->doorCollider->enabled());
    EXPECT_TRUE(rig.buy->riding());
}

// ---- the ride --------------------------------------------------------------------------------------

float yawOf(const eng::Object& o) {
    float y = o.euler().y;
    return y > 180 ? y - 360 : y;
}

float headingDegrees(eng::Vec3 from, eng::Vec3 to) { return glm::degrees(std::atan2(to.x - from.x, to.z - from.z)); }

TEST(BuyLevel, APathOfFivePointsRidesToPointsOneAndTwoFacingTwoAndThreeThenThreeAndLandsOnFour) {
    LevelZoneRig rig(with("", 3));
    const std::vector<eng::Vec3> p = rig.setup.path;
    rig.buy->Result();
    // The first frame (to the tenth of a second) at which the player stood on each point, and its heading there.
    std::vector<int> reached(p.size(), -1);
    std::vector<float> heading(p.size(), 0);
    std::vector<bool> reachedInOrder;
    while (rig.scene() == 3 && rig.frames < 60 * 20) {
        rig.frame();
        if (rig.scene() != 3) break;
        for (std::size_t k = 0; k < p.size(); ++k)
            if (reached[k] < 0 && glm::distance(rig.player->position(), p[k]) < 1e-3f) {
                reached[k] = rig.frames;
                heading[k] = yawOf(*rig.player);
            }
    }
    for (std::size_t k = 0; k < p.size(); ++k) ASSERT_GE(reached[k], 0) << "point " << k << " never reached";
    EXPECT_LT(reached[0], reached[1]);
    EXPECT_LT(reached[1], reached[2]);
    EXPECT_LT(reached[2], reached[3]);
    EXPECT_LT(reached[3], reached[4]);
    // Point 1 facing point 2 (seen from where the leg began, the ring on point 0), point 2 facing point 3.
    EXPECT_NEAR(heading[1], headingDegrees(p[0], p[2]), 0.5f);
    EXPECT_NEAR(heading[2], headingDegrees(p[1], p[3]), 0.5f);
    // 12 units per second, to within a frame.
    for (std::size_t k = 2; k < p.size(); ++k) {
        const float seconds = glm::distance(p[k - 1], p[k]) / fp::BuyLevel::kRideSpeed;
        EXPECT_NEAR((reached[k] - reached[k - 1]) * LevelZoneRig::kFrame, seconds, 2.5f * LevelZoneRig::kFrame)
            << "leg to point " << k;
    }
    EXPECT_EQ(rig.scene(), 4) << "the ride ends in the next level";
}

TEST(BuyLevel, ThePlayerRunsToTheSlideTopJumpsOnTheRingAndLeavesItAtTheBottom) {
    LevelZoneRig rig(with("", 3));
    eng::Object* ring = rig.buy->ringObject.get();
    eng::Object* top = rig.buy->sliderTop.get();
    rig.buy->Result();
    rig.run(0.95f);  // steps 1–3 (0.9 s)
    EXPECT_TRUE(rig.buy->confettis->activeSelf());
    EXPECT_EQ(rig.zone->position(), fp::BuyLevel::kParkedZone);
    EXPECT_FALSE(rig.engine->input().enabled());
    EXPECT_NE(rig.buy->lockTorus->get<eng::Rigidbody>(), nullptr) << "the padlock falls";
    EXPECT_EQ(rig.buy->lockBody->parent(), rig.buy->lockTorus.get());
    EXPECT_EQ(rig.anim->getFloat("Speed"), fp::BuyLevel::kRunSpeedParam);
    rig.run(1.0f);  // step 4 over: at the slide top, at the player's own height
    EXPECT_NEAR(glm::distance(rig.player->position(), eng::Vec3(top->position().x, 0, top->position().z)), 0, 1e-3f);
    rig.run(0.8f);  // steps 5–7
    EXPECT_EQ(ring->parent(), rig.player) << "the ring rides with the player";
    EXPECT_FALSE(rig.pm->inventory->item->activeSelf());
    EXPECT_FALSE(rig.pm->inventory->item2->activeSelf());
    while (rig.scene() == 3 && !rig.win->activeSelf() && rig.frames < 60 * 20) rig.frame();
    EXPECT_NE(ring->parent(), rig.player) << "the ring stays at the bottom";
    EXPECT_TRUE(rig.win->activeSelf());
    EXPECT_EQ(rig.levelText->text, "LEVEL 3");
    EXPECT_EQ(rig.nextText->text, "NEXT: LEVEL 4");
}

TEST(WinScreen, AnnouncesABonusLevelWhenOneFollows) {
    LevelZoneRig rig(with("BundleNewLevels - iOS", 6, false, true, 0));
    rig.buy->Result();
    while (rig.scene() == 6 && !rig.win->activeSelf() && rig.frames < 60 * 20) rig.frame();
    EXPECT_EQ(rig.levelText->text, "LEVEL 6");
    EXPECT_EQ(rig.nextText->text, "NEXT: BONUS LEVEL");
    while (rig.scene() == 6 && rig.frames < 60 * 20) rig.frame();
    EXPECT_EQ(rig.scene(), 26) << "bonus scene 0 follows";
}

TEST(BuyLevel, APathOfTwoPointsRidesStraightToTheBottom) {
    LevelZoneSetup s = with("", 3);
    s.path = {{0, 4, 10}, {0, 0, 16}};
    LevelZoneRig rig(s);
    rig.buy->Result();
    bool atBottom = false;
    while (rig.scene() == 3 && rig.frames < 60 * 20) {
        rig.frame();
        if (rig.scene() == 3 && glm::distance(rig.player->position(), s.path[1]) < 1e-3f) atBottom = true;
    }
    EXPECT_TRUE(atBottom);
    EXPECT_EQ(rig.scene(), 4);
}

// ---- paying the zone: the ride outlives the zone, and the next level loads ---------------------------

TEST(BuyLevel, PayingTheZoneRidesToTheEndAndLoadsTheNextLevelThoughTheZoneHidesItself) {
    LevelZoneRig rig(with("", 3));
    const int completedAt = [&] {
        while (!rig.purchase->isFinish && rig.frames < 60 * 10) rig.frame();
        return rig.frames;
    }();
    ASSERT_TRUE(rig.purchase->isFinish) << "the player paid the zone off";
    // The player's not-free mark is taken off when it leaves the zone; here the ride switched the
    // zone's trigger off under it, which ends the contact without a leave. Without the mark the zone
    // hides itself 5 s after its completion, as every finished unlock zone does.
    rig.purchase->isNotFree = false;
    EXPECT_EQ(rig.prefs().getInt("PlayerLevel"), 4);
    bool zoneHidden = false;
    while (rig.scene() == 3 && rig.frames < completedAt + 60 * 20) {
        rig.frame();
        if (rig.scene() == 3 && !rig.zone->activeSelf()) zoneHidden = true;
    }
    EXPECT_TRUE(zoneHidden) << "a finished zone hides itself 5 s after it was paid, while the ride goes on";
    EXPECT_GT((rig.frames - completedAt) * LevelZoneRig::kFrame, fp::Purchase::kHideAfter);
    EXPECT_EQ(rig.scene(), 4);
    auto loaded = fptest::loggedEvents(rig.eventsFile(), "scene_loaded");
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.back()["name"], "Level4");
    EXPECT_TRUE(rig.engine->input().enabled()) << "the next level can steer again";
    EXPECT_EQ(rig.prefs().getInt("PlayerLevel"), 4);
    EXPECT_FALSE(rig.prefs().hasKey("playerMoney"));
    EXPECT_EQ(rig.prefs().getInt("SoundOn", 1), 0);
    EXPECT_EQ(rig.prefs().getInt("CashierSold"), 1);
}

// ---- a game stopped during the ride ------------------------------------------------------------------

// A pile written with the plain store (the register's "RegisterMoney"): customers still pay into it
// during the victory ride.
class PlainStorePile : public eng::ComponentOf<PlainStorePile> {
public:
    int money = 0;
    void start() override { money = fp::GameManager::gm->GetDeletableInt("RegisterMoney", 0); }
    void update() override { engine().prefs().setInt("RegisterMoney", ++money); }
};


struct StopCase {
    const char* what;
    float afterCompletion;  // seconds of game time after the zone was paid
};

const StopCase kStops[] = {
    {"the completion frame", 0},
    {"the next frame", 1.0f / 60},
    {"opening the padlock", 0.3f},
    {"running to the slide top", 1.5f},
    {"on the ring", 2.7f},
    {"halfway down", 4.0f},
    {"when the zone hides", 5.05f},
    {"on the win screen", 7.9f},
    {"the frame before the next scene", -1},  // found by the run
};

class StoppedDuringTheRide : public ::testing::TestWithParam<StopCase> {};

TEST_P(StoppedDuringTheRide, StartsTheNextLevelClean) {
    const StopCase& k = GetParam();
    LevelZoneRig rig(with("", 3));
    rig.zone->parent()->add<PlainStorePile>();
    // Every key the level registered until it was completed: the wallet, the zone's paid amount and
    // the register's pile among them.
    std::set<std::string> levelKeys;
    while (!rig.purchase->isFinish && rig.frames < 60 * 10) {
        levelKeys.insert(fp::AutoSave::instance->_deletableItems.begin(), fp::AutoSave::instance->_deletableItems.end());
        rig.frame();
    }
    ASSERT_TRUE(rig.purchase->isFinish);
    ASSERT_TRUE(levelKeys.count("playerMoney") && levelKeys.count("RegisterMoney") && levelKeys.count("Time") &&
                levelKeys.count("(0.0, 0.0, 0.0)PaidCoin"));
    const int paidAt = rig.frames;
    auto stopHere = [&] {
        if (k.afterCompletion >= 0)
            return rig.frames >= paidAt + static_cast<int>(k.afterCompletion * 60 + 0.5f);
        return rig.buy->riding() == false;  // the loader was made: the next scene loads at the next frame's end
    };
    while (!stopHere() && rig.scene() == 3 && rig.frames < paidAt + 60 * 20) rig.frame();
    ASSERT_EQ(rig.scene(), 3) << "stopped before the next scene loaded";

    // What a game killed now (no quit handlers, the frame's writes not committed) finds at its restart.
    std::map<std::string, std::string> disk;
    for (const auto& e : rig.onDisk()) disk[e.key] = e.value;
    EXPECT_EQ(disk["PlayerLevel"], "4");
    EXPECT_EQ(disk["SoundOn"], "0");
    EXPECT_EQ(disk["CashierSold"], "1");
    for (const std::string& key : levelKeys)
        EXPECT_EQ(disk.count(key), 0u) << "the finished level's \"" << key << "\" = " << disk[key] << " is still stored";
    auto save = fp::SaveManager::LoadSaveFromFileInPersistentDataPath("test");
    ASSERT_TRUE(save.has_value());
    EXPECT_TRUE(save->save.deletableItems.empty());
}

INSTANTIATE_TEST_SUITE_P(Frames, StoppedDuringTheRide, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return fptest::caseName(info.param.what); });

}  // namespace
