/*
 * Checks the level's clock and ad timer, the level-scoped keys kept through the save, and the draw
 * that picks a zone for the rewarded offer. Most tests build a level with stored preferences, step
 * it in frames of a quarter second and then read the manager, the store or the event log. The
 * first frame brings a tick at once and every fourth frame after it brings another, which is where
 * the expected times come from. The manager registers its keys with the save, so the save has to
 * wake first. Both are reached through static pointers, and engines built within one test use the
 * same data folder, so the order in which they are built and read matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "ads_settings/AdManager.h"
#include "frame/AutoSave.h"
#include "frame/GameManager.h"
#include "FrameTestSupport.h"

namespace {

using fp::AutoSave;
using fp::GameManager;
using fptest::FrameEngine;

// A level scene's frame: the save and the manager, built in one batch in the wrong scene order so
// that only the execution order puts the save first.
struct Level : FrameEngine {
    GameManager* gm = nullptr;
    AutoSave* save = nullptr;
    explicit Level(std::string cohort = "", int storedLevel = 2, bool bonus = false) : FrameEngine(std::move(cohort)) {
        // Stored before the objects exist because the manager reads the level as it wakes. Passing
        // 0 leaves the key unset.
        if (storedLevel != 0) engine->prefs().setInt("PlayerLevel", storedLevel);
        // Holds back waking until endBatch, when both components are known and can be ordered.
        world().beginBatch();
        // Kept inactive until isBonusLevel is set, since waking uses that flag to decide
        // canShowAd.
        eng::Object& m = world().create("GameManager", nullptr, false);
        gm = &m.add<GameManager>();
        gm->isBonusLevel = bonus;
        m.setActive(true);
        save = &world().create("AutoSave").add<AutoSave>();
        world().endBatch();
    }
    eng::PreferenceStore& prefs() { return engine->prefs(); }
};

TEST(GameManager, WakesAfterTheSaveAndRegistersTheLevelKeysItReads) {
    FrameEngine f;
    f.engine->prefs().setFloat("Time", 42.0f);
    f.engine->prefs().setInt("ConsumerCount", 7);
    f.world().beginBatch();
    auto& gm = f.world().create("GameManager").add<GameManager>();
    auto& save = f.world().create("AutoSave").add<AutoSave>();
    f.world().endBatch();
    EXPECT_EQ(GameManager::gm, &gm);
    // The keys stand in the order in which the manager read them. An empty list here would mean
    // that it woke before the save.
    EXPECT_EQ(save._deletableItems, (std::vector<std::string>{"ConsumerCount", "Time"}));
    EXPECT_EQ(gm.time, 42.0f);
    EXPECT_EQ(gm.consumerCounter, 7);
    // No PlayerLevel is stored, which counts as level 1.
    EXPECT_EQ(gm.level, 1);
    EXPECT_EQ(gm.serverSpeedBonus, 1.25f);
}

TEST(GameManager, InterstitialsMayShowAfterTheFirstLevelAndInBonusLevels) {
    // Each temporary level lives until the end of its own statement, so the static pointers and
    // the data folder are free again for the next one.
    EXPECT_FALSE(Level("", 1).gm->canShowAd);
    EXPECT_TRUE(Level("", 2).gm->canShowAd);
    EXPECT_TRUE(Level("", 1, /*bonus=*/true).gm->canShowAd);
}

TEST(GameManager, CancelsEveryRunningTweenWhenItWakes) {
    FrameEngine f;
    eng::Object& box = f.world().create("Box");
    f.engine->tweens().move(&box, eng::Vec3(1, 0, 0), 1.0f);
    ASSERT_EQ(f.engine->tweens().runningCount(), 1u);
    // The object is active and no batch is open, so the manager wakes inside add and no frame is
    // needed before the check.
    f.world().create("GameManager").add<GameManager>();
    EXPECT_EQ(f.engine->tweens().runningCount(), 0u);
}

TEST(GameManager, TheAdTimerIsCarriedOnlyInTheBundleCohorts) {
    for (const char* cohort : {"", "BundleNewLevels - iOS", "BundleNewLevels - Android"}) {
        // A new engine for each cohort, gone before the next round, so no stored timer passes from
        // one to the next.
        FrameEngine f(cohort);
        f.engine->prefs().setFloat("AdTimer", 17.0f);
        auto& gm = f.world().create("GameManager").add<GameManager>();
        EXPECT_EQ(gm.adTimer, std::string(cohort).empty() ? 0.0f : 17.0f) << cohort;
    }
}

TEST(GameManager, StartReportsTheLevelLabelAndRunsTheClock) {
    Level normal("", 7);
    normal.frames(1, 0.25f);
    // No overlay is open at the start: the first frame's tick already counts.
    EXPECT_FALSE(normal.gm->isPaused);
    EXPECT_EQ(normal.gm->time, 1.0f);
    auto started = fptest::eventsOfType(normal.eventsFile(), "game_started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["label"], "7");

    // Both levels use the folder named after this test, and building the second one empties it.
    // The first level's log must therefore be read before this point.
    Level bonus("", 7, /*bonus=*/true);
    bonus.frames(1, 0.25f);
    EXPECT_EQ(fptest::eventsOfType(bonus.eventsFile(), "game_started").at(0)["label"], "Bonus7");
}

TEST(GameManager, TheClockRunsFromTheStartInEveryCohort) {
    for (const char* cohort : {"", "BundleNewLevels - iOS", "CheckInternet - Android", "Level1Ad - iOS"}) {
        Level l(cohort, 2);
        // Ticks fall on frames 1 and 5, so eight frames give a time of 2; the third tick would
        // come on frame 9.
        l.frames(8, 0.25f);
        EXPECT_FALSE(l.gm->isPaused) << cohort;
        EXPECT_TRUE(l.gm->canAdTimerIncrease) << cohort << ": the rewarded offer is paced by this timer";
        EXPECT_EQ(l.gm->time, 2.0f) << cohort;
    }
}

TEST(GameManager, TheClockStandsWhilePausedButTheAdTimerRuns) {
    Level l("", 2);
    l.frames(1, 0.25f);  // start; the first frame ticks at once, the clock and the ad timer alike
    ASSERT_EQ(l.gm->time, 1.0f);
    ASSERT_EQ(l.gm->adTimer, 1.0f);
    l.gm->isPaused = true;  // an overlay opens
    l.frames(8, 0.25f);  // two more whole seconds
    EXPECT_EQ(l.gm->time, 1.0f);
    EXPECT_EQ(l.gm->adTimer, 3.0f);
    l.gm->isPaused = false;
    l.frames(8, 0.25f);
    EXPECT_EQ(l.gm->time, 3.0f);
    EXPECT_EQ(l.gm->adTimer, 5.0f);
    l.gm->canAdTimerIncrease = false;  // only the clock goes on
    l.frames(4, 0.25f);
    EXPECT_EQ(l.gm->time, 4.0f);
    EXPECT_EQ(l.gm->adTimer, 5.0f);
    // Finishing stops the clock even though the level is not paused. The ad timer is still
    // switched off from the step above, so it is not checked here.
    l.gm->isFinish = true;
    l.frames(4, 0.25f);
    EXPECT_EQ(l.gm->time, 4.0f);
}

TEST(GameManager, TheTickDropsTheFractionBeyondTheSecond) {
    Level l("", 2);
    l.frames(1, 0.25f);
    l.gm->time = 0;
    l.frames(1, 1.75f);  // one tick, not two
    EXPECT_EQ(l.gm->time, 1.0f);
    // If the 0.75 s were carried over, the first of these frames would complete a second and the
    // clock would already show 2.
    l.frames(3, 0.25f);  // the dropped 0.75 s does not count toward the next
    EXPECT_EQ(l.gm->time, 1.0f);
    l.frames(1, 0.25f);
    EXPECT_EQ(l.gm->time, 2.0f);
}

TEST(GameManager, TheBundleCohortStartsTheAdTimerAndStoresIt) {
    Level l("BundleNewLevels - Android", 2);
    l.frames(1, 0.25f);
    EXPECT_TRUE(l.gm->canAdTimerIncrease);
    // The tick itself writes the timer to the store. The default of -1 tells a missing key from a
    // stored zero.
    EXPECT_EQ(l.prefs().getFloat("AdTimer", -1), 1.0f);
}

TEST(GameManager, TheFirstLevelAllowsInterstitialsAfterAMinuteInTheLevel1AdCohorts) {
    for (const char* cohort : {"Level1Ad - iOS", ""}) {
        Level l(cohort, 1);
        l.frames(1, 0.25f);
        l.gm->isPaused = false;
        l.gm->time = 58;
        // One tick, from 58 to 59, so the minute is still one second short in both cohorts.
        l.frames(4, 0.25f);
        EXPECT_FALSE(l.gm->canShowAd) << cohort;
        l.frames(4, 0.25f);  // time reaches 60
        EXPECT_EQ(l.gm->canShowAd, std::string(cohort) == "Level1Ad - iOS") << cohort;
    }
}

TEST(GameManager, TheTickAsksThePacingForAnInterstitialOnceTheIntervalIsReached) {
    {
        Level l("", 2);
        auto& ads = l.gm->object().add<fp::AdManager>();
        l.frames(1, 0.25f);
        // Set after the first frame, since starting puts in the cohort's own intervals and would
        // overwrite it. The eight frames that follow bring the timer from 1 to 3, so the interval
        // really is reached.
        ads.withoutActionAdtimer = 3;
        l.frames(8, 0.25f);
        EXPECT_FALSE(ads.interstitialShowing());  // interstitials are never available under --ads none
        EXPECT_FALSE(l.gm->adShowing);
    }
    eng::EngineConfig withAds;
    // The first half ran without available advertisements; in this mode the same request is
    // filled.
    withAds.ads = eng::AdsMode::Fill;
    FrameEngine f("", withAds);
    // Level 2 has to be stored before the manager is added, or it would wake as level 1 and keep
    // interstitials off.
    f.engine->prefs().setInt("PlayerLevel", 2);
    eng::Object& o = f.world().create("GameManager");
    auto& gm = o.add<GameManager>();
    auto& ads = o.add<fp::AdManager>();
    f.frames(1, 0.25f);  // adTimer 1: it runs from the start
    ads.withoutActionAdtimer = 3;
    f.frames(4, 0.25f);  // adTimer 2
    EXPECT_FALSE(ads.interstitialShowing());
    f.frames(4, 0.25f);  // adTimer 3
    EXPECT_TRUE(ads.interstitialShowing());
    EXPECT_TRUE(gm.adShowing);
    EXPECT_TRUE(gm.isPaused);
    // Starting the interstitial resets the timer, so the next interval is counted from zero.
    EXPECT_EQ(gm.adTimer, 0.0f);
}

TEST(GameManager, GoingToTheBackgroundStoresTheClockAndReportsTheRun) {
    Level l("BundleNewLevels - iOS", 3);
    l.frames(1, 0.25f);
    l.gm->time = 0;
    // Frame 1 has already ticked, so these twelve bring three more ticks: the clock goes from 0 to
    // 3 and the ad timer from 1 to 4.
    l.frames(12, 0.25f);  // three seconds of play
    l.prefs().setInt("PlayerLevel", 4);  // completed meanwhile: the report reads it afresh
    l.engine->goToBackground();
    EXPECT_EQ(l.prefs().getFloat("Time", -1), 3.0f);
    // Zero is stored although the timer had reached 4: going to the background does not carry it
    // over, even in a bundle cohort.
    EXPECT_EQ(l.prefs().getFloat("AdTimer", -1), 0.0f);
    EXPECT_EQ(l.gm->level, 4);
    auto finished = fptest::eventsOfType(l.eventsFile(), "game_finished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0]["completed"], false);
    EXPECT_EQ(finished[0]["score"], 3.0);
    EXPECT_EQ(finished[0]["label"], "4");
    l.engine->comeBack();
    auto started = fptest::eventsOfType(l.eventsFile(), "game_started");
    // Coming back reports a second start, now under the level that was read afresh on leaving.
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1]["label"], "4");
}

TEST(GameManager, LevelScopedReadsRegisterEachKeyOnceAndReadTheirDefault) {
    Level l;
    EXPECT_EQ(l.gm->GetDeletableInt("playerMoney", 5), 5);
    l.prefs().setInt("playerMoney", 9);
    EXPECT_EQ(l.gm->GetDeletableInt("playerMoney", 5), 9);
    EXPECT_EQ(l.gm->GetDeletableString("BoxesArea", "0_150"), "0_150");
    EXPECT_EQ(l.gm->GetDeletableFloat(fp::keys::Time), 0.0f);
    // ConsumerCount and Time come from the manager's waking. Reading playerMoney twice and Time
    // again adds no second entry.
    EXPECT_EQ(l.save->_deletableItems,
              (std::vector<std::string>{"ConsumerCount", "Time", "playerMoney", "BoxesArea"}));
}

TEST(GameManager, WritesRegisterOnlyForFloats) {
    Level l;
    l.gm->AddDeletableInt("OldInput", 3);
    l.gm->AddDeletableString("Prod", "1_2");
    l.gm->AddDeletableFloat("Speed", 1.5f);
    EXPECT_EQ(l.prefs().getInt("OldInput"), 3);
    EXPECT_EQ(l.prefs().getString("Prod"), "1_2");
    EXPECT_EQ(l.prefs().getFloat("Speed"), 1.5f);
    // Only the float's key joins the list. A key written as an int or a string is deleted with the
    // level only if it is also read through one of the GetDeletable calls.
    EXPECT_EQ(l.save->_deletableItems, (std::vector<std::string>{"ConsumerCount", "Time", "Speed"}));
}

TEST(GameManager, LevelScopedWritesAfterTheLevelIsFinishedLeaveTheStoreUnchanged) {
    Level l;
    l.prefs().setInt("playerMoney", 10);
    // The whole store is compared afterwards, so this catches a changed value, such as playerMoney
    // going from 10 to 99, as well as a new key, such as OldInput.
    const auto before = l.prefs().list();
    const auto registered = l.save->_deletableItems;
    l.gm->isFinish = true;
    l.gm->AddDeletableInt("playerMoney", 99);
    l.gm->AddDeletableInt("OldInput", 1);
    l.gm->AddDeletableString("BoxesArea", "3_100");
    l.gm->AddDeletableFloat("Time", 12.0f);
    l.gm->AddDeletableFloat("Fresh", 1.0f);
    EXPECT_EQ(l.prefs().list(), before);
    EXPECT_EQ(l.save->_deletableItems, registered);
}

TEST(GameManager, DeletingTheLevelDataRemovesTheRegisteredKeysOnlyAndWritesTheFile) {
    Level l;
    for (const char* key : {"playerMoney", "(3.0, 0.0, -1.3)PaidCoin", "(3.0, 0.0, -1.3)OldInput"}) {
        l.prefs().setInt(key, 5);
        // The read is what registers the key; the plain write above it does not. The position in
        // front of the name is simply part of the key.
        l.gm->GetDeletableInt(key, 0);
    }
    l.gm->AddDeletableFloat("Time", 30.0f);
    l.prefs().setInt("SoundOn", 0);
    l.prefs().setInt("CashierSold", 1);
    l.prefs().setInt("RegisterMoney", 40);  // written with the plain store and never read here
    l.gm->DeleteAllDeletableData();

    std::set<std::string> left;
    for (auto& e : l.prefs().list()) left.insert(e.key);
    // PlayerLevel was stored by the fixture and survives, as does RegisterMoney: a key goes by
    // being registered, not by what its name suggests.
    EXPECT_EQ(left, (std::set<std::string>{"CashierSold", "PlayerLevel", "RegisterMoney", "SoundOn"}));
    EXPECT_TRUE(l.save->_deletableItems.empty());
    // The store is kept in memory in these tests, but the save still writes its own file, which
    // must show the emptied list.
    const std::string file = fptest::readText(l.dir.path / "test");
    EXPECT_NE(file.find(R"("isGameSaved":true)"), std::string::npos);
    EXPECT_NE(file.find(R"("deletableItems":[])"), std::string::npos);
}

TEST(GameManager, TheStaticInstanceIsClearedWithItsScene) {
    Level l;
    ASSERT_EQ(GameManager::gm, l.gm);
    // Both pointers are checked straight away, with no frame in between, so they must be cleared
    // while the scene is being destroyed.
    l.world().destroyScene();
    EXPECT_EQ(GameManager::gm, nullptr);
    EXPECT_EQ(AutoSave::instance, nullptr);
}

// ---- the rewarded offer's choice ----------------------------------------------------------------

struct Zone {
    int id;
    bool eligible = true;
};

// Keeps what the choice needs from one draw to the next. The list points into the object's own
// zones, so that vector must not grow, and a copied Offer would still point at the zones of the
// first one.
struct Offer {
    std::vector<Zone> zones;
    std::vector<Zone*> list, scratch;
    Zone* last = nullptr;
    // A fixed seed, so each run makes the same draws and a failure can be repeated.
    eng::Random rng{11};
    explicit Offer(std::vector<Zone> z) : zones(std::move(z)) {
        for (auto& zone : zones) list.push_back(&zone);
    }
    Zone* next() {
        // The zone offered last is passed in so that it can be left out. Eligibility and the
        // random draw come in as callbacks, which lets the choice run without a level.
        Zone* z = fp::chooseRewardedZone(
            list, last, [](Zone* c) { return c->eligible; },
            [&](int lo, int hi) { return rng.range(lo, hi); }, scratch);
        // When nothing is chosen the previous offer stays in last, so that zone remains barred on
        // the next call too.
        if (z) last = z;
        return z;
    }
};

TEST(RewardedOffer, NeverPicksTheSameZoneTwiceInARow) {
    Offer o({{0}, {1}, {2}, {3}});
    Zone* previous = nullptr;
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        Zone* z = o.next();
        ASSERT_NE(z, nullptr);
        ASSERT_NE(z, previous) << "draw " << i;
        seen.insert(z->id);
        previous = z;
    }
    // The zone last in list order is never offered while another one is eligible.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST(RewardedOffer, NeverPicksTheLastEligibleZoneWhileAnotherIsEligible) {
    Offer o({{0}, {1}, {2, false}, {3}, {4, false}});
    for (int i = 0; i < 500; ++i) {
        o.last = nullptr;  // a fresh list each time: only the draw decides
        Zone* z = o.next();
        ASSERT_NE(z, nullptr);
        // Zones 0, 1 and 3 are eligible, so the draw is between 0 and 1. Zone 4 ends the list but
        // is not eligible, so the rule applies to the last eligible zone.
        ASSERT_NE(z->id, 3) << "draw " << i;
        ASSERT_TRUE(z->eligible);
    }
}

TEST(RewardedOffer, TakesALoneEligibleZoneUnlessItWasOfferedLast) {
    Offer o({{0, false}, {1}});
    EXPECT_EQ(o.next()->id, 1);
    // Zone 1 is the only eligible one and was just offered, so no candidate is left.
    EXPECT_EQ(o.next(), nullptr);
    EXPECT_EQ(o.last->id, 1);  // nothing chosen: the last offer stays remembered
    o.zones[0].eligible = true;
    // Zone 1 is still barred as the last offer, which leaves zone 0 alone, and a lone candidate is
    // taken without regard to its place.
    EXPECT_EQ(o.next()->id, 0);
}

TEST(RewardedOffer, NoEligibleZoneChoosesNothing) {
    Offer o({{0, false}, {1, false}});
    EXPECT_EQ(o.next(), nullptr);
    // An empty list gives null as well, just like a list with no eligible zone.
    Offer none({});
    EXPECT_EQ(none.next(), nullptr);
}

TEST(RewardedOffer, TheTickOffersNothingBeforeThirtySecondsNorWithoutZones) {
    Level l("", 2);
    l.frames(1, 0.25f);
    l.gm->canAdTimerIncrease = true;
    // 140 frames of a quarter second are 35 ticks, past the thirty seconds, yet with no zone
    // listed no offer becomes ready.
    l.frames(4 * 35, 0.25f);
    EXPECT_TRUE(l.gm->purchaseList.empty());
    EXPECT_FALSE(l.gm->rewardAdReady);
}

}  // namespace
