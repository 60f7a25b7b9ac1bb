/*
 * Steps the first scene's level choice, the level loader, the level sign and the connectivity
 * watch through an engine world, a few frames at a time. The scene tests write a content folder,
 * build a Game on it, which stores the player's level before boot() loads scene 0, then run frames
 * and compare the current build index. The watch tests need no content: they put a manager, a
 * panel and the watch together by hand, then switch network reachability and let time pass.
 */
#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "engine/TextLabel.h"
#include "engine/UIImage.h"
#include "frame/GameManager.h"
#include "frame/InternetConnectionManager.h"
#include "frame/Intro.h"
#include "frame/LevelLoader.h"
#include "frame/LevelSignboard.h"
#include "FrameTestSupport.h"

namespace {

using fptest::FrameEngine;
namespace fs = std::filesystem;

// A content folder with the shipped build-list layout (the first scene, 25 levels, 2 bonus
// scenes); only the first scene holds anything.
struct Content {
    // Game copies only the path out of this, so each test declares its Content before the Game and
    // keeps it alive longer.
    fptest::TempDir dir{"content"};
    explicit Content(const std::string& introScene) {
        // "Intro" takes index 0, so LevelN has build index N, and Bonus1 and Bonus2 have 26 and
        // 27. The scene numbers expected below rest on this order.
        std::string list = R"(["Intro")";
        for (int i = 1; i <= 25; ++i) list += ",\"Level" + std::to_string(i) + "\"";
        list += R"(,"Bonus1","Bonus2"])";
        fptest::writeText(dir.path / "buildlist.json", list);
        fptest::writeText(dir.path / "scenes" / "Intro.json", introScene);
        for (int i = 1; i <= 25; ++i)
            fptest::writeText(dir.path / "scenes" / ("Level" + std::to_string(i) + ".json"), R"({"objects":[]})");
        for (int i = 1; i <= 2; ++i)
            fptest::writeText(dir.path / "scenes" / ("Bonus" + std::to_string(i) + ".json"), R"({"objects":[]})");
    }
};

// The bar starts empty and the panel inactive, so a filled bar or a shown panel can only come from
// the running scene.
const char* const kIntroScene = R"({"objects":[
  {"name":"Canvas","children":[
    {"name":"Bar","components":[{"type":"UIImage","fillAmount":0}]},
    {"name":"Offline","active":false}]},
  {"name":"Intro","components":[{"type":"Intro","loadingDelay":1.0,
    "loadingBar":"/Canvas/Bar","offlinePanel":"/Canvas/Offline"}]}]})";

struct Game : FrameEngine {
    // Static because it is called for the base class's constructor argument, before a Game exists.
    static eng::EngineConfig withContent(const Content& c, bool offline) {
        eng::EngineConfig cfg;
        cfg.contentDir = c.dir.path;
        cfg.offline = offline;
        return cfg;
    }
    Game(const Content& c, std::string cohort = "", int storedLevel = 1, bool offline = false)
        : FrameEngine(std::move(cohort), withContent(c, offline)) {
        // Has to happen before boot(), since the first scene chooses its level from this
        // preference.
        engine->prefs().setInt("PlayerLevel", storedLevel);
    }
    bool boot() { return engine->scenes().loadSceneNow(0); }
    int scene() { return engine->scenes().currentIndex(); }
    fp::Intro* intro() { return world().findObjectOfType<fp::Intro>(); }
};

TEST(Intro, FillsTheBarThenLoadsTheSceneOfTheStoredLevel) {
    Content c(kIntroScene);
    Game g(c, "", 4);
    ASSERT_TRUE(g.boot()) << g.engine->scenes().lastError();
    EXPECT_EQ(g.engine->time().targetFrameRate, 60);
    // The bar belongs to the first scene, so it is read only in the frames before the level
    // replaces that scene.
    auto* bar = g.world().findByName("Bar")->get<eng::UIImage>();
    g.frames(1, 0.25f);
    EXPECT_GT(bar->fillAmount, 0.0f);
    EXPECT_LE(bar->fillAmount, 0.25f);
    g.frames(2, 0.25f);  // at most 0.75 s of progress: still loading
    EXPECT_EQ(g.scene(), 0);
    g.frames(5, 0.25f);  // at least 1 s of progress by now
    EXPECT_EQ(g.scene(), 4);
    auto loaded = fptest::eventsOfType(g.eventsFile(), "scene_loaded");
    // An ASSERT, because back() on an empty list is undefined.
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.back()["name"], "Level4");
}

TEST(Intro, APendingBonusLevelLoadsItsBonusSceneInTheBundleCohorts) {
    Content c(kIntroScene);
    Game g(c, "BundleNewLevels - iOS", 4);
    // "1" is a position in the list of bonus scenes, not a build index: 26 + 1 = 27, which is
    // Bonus2. Level 4 is passed over.
    g.engine->prefs().setString("BonusLevel", "1");
    ASSERT_TRUE(g.boot());
    g.frames(10, 0.25f);
    EXPECT_EQ(g.scene(), 27);
}

TEST(Intro, WithoutNetworkInTheCheckCohortsItWaitsOnTheOfflinePanelUntilTheRetryFindsIt) {
    Content c(kIntroScene);
    Game g(c, "CheckInternet - Android", 3, /*offline=*/true);
    ASSERT_TRUE(g.boot());
    // Ten frames make 2.5 s, well past the 1 s delay, so staying on scene 0 is due to the network
    // and not to unfinished loading.
    g.frames(10, 0.25f);
    EXPECT_EQ(g.scene(), 0);
    eng::Object* panel = g.world().findByName("Offline", true);
    EXPECT_TRUE(panel->activeSelf());
    // Loading counts as done although the scene has not changed; only the connection is still
    // awaited.
    EXPECT_TRUE(g.intro()->isLoaded);

    g.intro()->TryToConnectInternet();  // still offline: nothing
    g.frames(1, 0.25f);
    EXPECT_EQ(g.scene(), 0);
    EXPECT_TRUE(panel->activeSelf());

    g.engine->setNetworkReachable(true);
    g.intro()->TryToConnectInternet();
    // The panel is hidden within the call itself, while the level needs one more frame.
    EXPECT_FALSE(panel->activeSelf());
    g.frames(1, 0.25f);
    EXPECT_EQ(g.scene(), 3);
}

TEST(Intro, WithoutNetworkOutsideTheCheckCohortsItLoadsAnyway) {
    Content c(kIntroScene);
    Game g(c, "", 2, /*offline=*/true);
    ASSERT_TRUE(g.boot());
    g.frames(10, 0.25f);
    EXPECT_EQ(g.scene(), 2);
}

TEST(LevelLoader, LoadsTheNextSceneWithTheLoaderWrapAndTheFinishedLevelsBonusFlags) {
    struct Case {
        const char* cohort;
        int storedLevel;
        bool nextIsBonus;
        int bonusIndex;
        int expected;
    };
    // Level 14 is past 26 - 13 = 13 and wraps: 14 % 14 = 0, 0 % 8 + 6 = 6, and the amusement
    // cohort lands 12 higher, on 18. In the bundle cohort bonus 1 is scene 26 + 1 = 27; the empty
    // cohort ignores the flag and plays level 5.
    for (const Case k : {Case{"", 14, false, 0, 6}, Case{"AmusementPark - iOS", 14, false, 0, 18},
                         Case{"BundleNewLevels - Android", 5, true, 1, 27}, Case{"", 5, true, 1, 5}}) {
        // The first scene is left empty so that no Intro makes a choice of its own beside the
        // loader's.
        Content c(R"({"objects":[]})");
        Game g(c, k.cohort, k.storedLevel);
        ASSERT_TRUE(g.boot());
        auto& gm = g.world().create("GameManager").add<fp::GameManager>();
        // Both flags are set before the first frame, because the loader reads them in it.
        gm.isNextLevelBonus = k.nextIsBonus;
        gm.bonusLevelIndex = k.bonusIndex;
        g.world().create("LevelLoader").add<fp::LevelLoader>();
        g.frames(1, 1.0f / 60);  // starts, chooses, and the load replaces the scene at the frame's end
        EXPECT_EQ(g.scene(), k.expected) << k.cohort << " level " << k.storedLevel;
    }
}

TEST(LevelSignboard, ShowsTheStoredLevelOnTwoLines) {
    FrameEngine f;
    f.engine->prefs().setInt("PlayerLevel", 12);
    eng::Object& sign = f.world().create("Sign");
    auto& label = sign.add<eng::TextLabel>();
    sign.add<fp::LevelSignboard>().text = &label;
    f.world().create("Bare").add<fp::LevelSignboard>();  // no text: nothing to do
    f.frames(1, 1.0f / 60);
    // The space before the line break is part of the expected text.
    EXPECT_EQ(label.text, "LEVEL \n12");
}

// ---- the connectivity watch ---------------------------------------------------------------------

struct Watch : FrameEngine {
    fp::GameManager* gm = nullptr;
    fp::InternetConnectionManager* watch = nullptr;
    eng::Object* panel = nullptr;
    static eng::EngineConfig offline() {
        eng::EngineConfig cfg;
        cfg.offline = true;
        return cfg;
    }
    explicit Watch(std::string cohort) : FrameEngine(std::move(cohort), offline()) {
        gm = &world().create("GameManager").add<fp::GameManager>();
        panel = &world().create("Offline", nullptr, false);
        // Created inactive so that the panel and the interval are in place before setActive(true)
        // brings the watch to life.
        eng::Object& o = world().create("Watch", nullptr, false);
        watch = &o.add<fp::InternetConnectionManager>();
        watch->offlinePanel = panel;
        watch->checkDuration = 2;
        o.setActive(true);
    }
};

TEST(InternetConnectionManager, StopsTheGameWhileOfflineAndRecoversOnUnscaledTime) {
    Watch w("CheckInternet - iOS");
    w.frames(3, 0.25f);  // before the first check at 1 s
    EXPECT_EQ(w.engine->time().timeScale, 1.0f);
    // Brings the total to 5 x 0.25 = 1.25 s, past the first check.
    w.frames(2, 0.25f);
    EXPECT_EQ(w.engine->time().timeScale, 0.0f);
    EXPECT_TRUE(w.panel->activeSelf());
    EXPECT_TRUE(w.gm->isPaused);
    EXPECT_FALSE(w.gm->canAdTimerIncrease);

    // From here timeScale is 0, so a wait counted in game time would never end. Eight frames of
    // 0.25 s make the 2 s of checkDuration.
    w.engine->setNetworkReachable(true);
    w.frames(8, 0.25f);  // two unscaled seconds while game time stands still
    EXPECT_EQ(w.engine->time().timeScale, 1.0f);
    EXPECT_FALSE(w.panel->activeSelf());
    EXPECT_FALSE(w.gm->isPaused);
    EXPECT_TRUE(w.gm->canAdTimerIncrease);
}

TEST(InternetConnectionManager, DoesNothingOutsideTheCheckCohorts) {
    Watch w("");
    // Five seconds offline, long enough for the first check at 1 s and for later ones at the 2 s
    // interval.
    w.frames(20, 0.25f);
    EXPECT_EQ(w.engine->time().timeScale, 1.0f);
    EXPECT_FALSE(w.panel->activeSelf());
    EXPECT_FALSE(w.gm->isPaused);  // as the manager's start left it: the clock runs
}

}  // namespace
