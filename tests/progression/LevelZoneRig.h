/*
 * Builds a small, complete level in code so that a test can drive the level zone frame by frame
 * and look at the objects, the event log and the saved preferences. A test fills in a setup, and
 * the rig's constructor writes the content folder, starts the engine, stores the preferences,
 * loads the scene and only then builds the objects. From there time moves on only through the
 * frame calls, and the rig keeps pointers to the parts a test wants to check. The order matters:
 * preferences go in before the level exists, and the object tree is switched on after its fields
 * are wired.
 */
#pragma once
// A finished level's corner built in code: a content folder with the shipped build-list layout
// (the first scene, 25 empty level scenes, 2 empty bonus scenes), the level scene of the stored
// level loaded, and in it the level's save, manager and analytics, a player standing on the level
// zone (Purchase + BuyLevel) with its padlock, gates, balloons, confetti, ring, slide top, path,
// win canvas and level loader template. The preference store is a file, so that what a killed game
// would leave behind can be read from the disk between frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/Purchase.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/CharacterMover.h"
#include "engine/Engine.h"
#include "engine/JoystickMovement.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "engine/UIText.h"
#include "engine/World.h"
#include "frame/AutoSave.h"
#include "frame/CustomEventManager.h"
#include "frame/FrameComponents.h"
#include "frame/GameManager.h"
#include "frame/LevelLoader.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"
#include "progression/BuyLevel.h"
#include "progression/WinScreen.h"

namespace fptest {

namespace fs = std::filesystem;

// A folder of the running test's own, removed when it goes.
struct ZoneDir {
    fs::path path;
    explicit ZoneDir(const std::string& suffix) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have a slash in their names, as in "Zone/0". Left alone, it would
        // split the folder name into nested folders, so it becomes "Zone_0".
        for (char& c : name)
            if (c == '/') c = '_';
        // Process id, test name and suffix together keep parallel runs, different tests and the
        // two folders of one rig apart.
        path = fs::temp_directory_path() / ("fp-levelzone-" + std::to_string(::getpid()) + "-" + name + "-" + suffix);
        // A process that died may have left a folder of the same name, and its old preferences or
        // events would leak into this run.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ZoneDir() {
        // With the error code passed in, a failed removal is ignored instead of throwing out of a
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    ZoneDir(const ZoneDir&) = delete;
    ZoneDir& operator=(const ZoneDir&) = delete;
};

inline void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so the file is flushed and closed before the function returns and
    // the engine can read it straight away.
    std::ofstream(p, std::ios::binary) << text;
}

// The event log's entries of one type, in order.
inline std::vector<nlohmann::json> loggedEvents(const fs::path& file, const std::string& type) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) {
            // A missing file gives an empty list, but a line that is not valid JSON throws and
            // fails the test.
            auto e = nlohmann::json::parse(line);
            if (e["type"] == type) out.push_back(e);
        }
    return out;
}

struct LevelZoneSetup {
    std::string cohort;
    // Saved as PlayerLevel and also used to pick the scene, which is capped at 25.
    int storedLevel = 3;
    bool isBonusLevel = false;
    bool isNextLevelBonus = false;
    int bonusLevelIndex = 0;
    int price = 5;
    int wallet = 100;
    // The path down the slide (world units); the ring waits at the first point.
    std::vector<eng::Vec3> path = {{0, 4, 10}, {0, 3, 22}, {12, 2, 30}, {12, 1, 40}, {0, 0, 44}};
};

struct LevelZoneRig {
    static constexpr float kFrame = 1.0f / 60;

    // Members are destroyed in reverse order, so the engine, declared below the two folders, goes
    // before they are removed. Keep it below them.
    ZoneDir content{"content"};
    ZoneDir data{"data"};
    std::unique_ptr<eng::Engine> engine;
    LevelZoneSetup setup;
    // The raw pointers from here on do not own what they point to. They are filled in by build()
    // and are good only while those objects exist.
    fp::GameManager* gm = nullptr;
    eng::Object* player = nullptr;
    fp::PlayerManager* pm = nullptr;
    eng::Animator* anim = nullptr;
    eng::Object* zone = nullptr;
    fp::Purchase* purchase = nullptr;
    fp::BuyLevel* buy = nullptr;
    eng::Object* win = nullptr;
    eng::UIText* levelText = nullptr;
    eng::UIText* nextText = nullptr;
    std::vector<eng::Object*> path;
    // Counts the frames run through frame(), including the one build() runs, so it is 1 when the
    // constructor returns.
    int frames = 0;

    explicit LevelZoneRig(LevelZoneSetup s) : setup(std::move(s)) {
        // Intro takes index 0, so a level's index equals its number: Level3 is scene 3, and the
        // bonus scenes are 26 and 27.
        std::string list = R"(["Intro")";
        for (int i = 1; i <= 25; ++i) list += ",\"Level" + std::to_string(i) + "\"";
        list += R"(,"Bonus1","Bonus2"])";
        writeFile(content.path / "buildlist.json", list);
        for (const std::string& n : {std::string("Intro"), std::string("Bonus1"), std::string("Bonus2")})
            writeFile(content.path / "scenes" / (n + ".json"), R"({"objects":[]})");
        for (int i = 1; i <= 25; ++i)
            writeFile(content.path / "scenes" / ("Level" + std::to_string(i) + ".json"), R"({"objects":[]})");

        eng::EngineConfig cfg;
        cfg.contentDir = content.path;
        cfg.dataDir = data.path;
        cfg.cohort = setup.cohort;
        engine = std::make_unique<eng::Engine>(std::move(cfg));
        fp::registerFrameComponents(engine->registry());
        prefs().setInt("PlayerLevel", setup.storedLevel);
        prefs().setInt("playerMoney", setup.wallet);
        // Global keys that must outlive the level.
        prefs().setInt("SoundOn", 0);
        prefs().setInt("CashierSold", 1);
        // A stored level of 30 loads scene 25. EXPECT is used because ASSERT returns from the
        // function, which a constructor does not allow.
        EXPECT_TRUE(engine->scenes().loadSceneNow(std::min(setup.storedLevel, 25)));
        build();
    }

    eng::World& world() { return engine->world(); }
    eng::PreferenceStore& prefs() { return engine->prefs(); }
    fs::path eventsFile() const { return data.path / "events.jsonl"; }
    fs::path prefsFile() const { return data.path / "prefs.sqlite"; }

    void frame() {
        engine->runFrame(kFrame);
        ++frames;
    }
    void run(float seconds) {
        // Adding a half rounds to the nearest frame. Half a second is 30 frames, even if the
        // division comes out slightly below 30.
        const int n = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < n; ++i) frame();
    }
    int scene() { return engine->scenes().currentIndex(); }

    // What the disk holds now, as a game killed at this moment would leave it.
    std::vector<eng::PreferenceStore::Entry> onDisk() const {
        std::string warning;
        // Opens a second store on the same file, so the answer comes from the file and not from
        // the engine's own store object.
        auto other = eng::PreferenceStore::open(prefsFile(), &warning);
        return other->list();
    }

private:
    eng::Object& make(const std::string& name, eng::Object* parent, eng::Vec3 at) {
        eng::Object& o = world().create(name, parent);
        o.setPosition(at);
        return o;
    }

    void build() {
        // Created inactive, so nothing below it is active while its fields are still being filled
        // in.
        eng::Object& root = world().create("Level", nullptr, false);

        eng::Object& manager = world().create("GameManager", &root);
        manager.add<fp::AutoSave>();
        gm = &manager.add<fp::GameManager>();
        gm->isBonusLevel = setup.isBonusLevel;
        gm->isNextLevelBonus = setup.isNextLevelBonus;
        gm->bonusLevelIndex = setup.bonusLevelIndex;
        manager.add<fp::CustomEventManager>();

        eng::Object& ground = make("Ground", &root, eng::Vec3(0, -0.5f, 0));
        // One unit high and centred at -0.5, so its top lies at height 0, where the player stands.
        ground.add<eng::BoxCollider>().size = eng::Vec3(200, 1, 200);

        // The player stands on the zone, at the origin.
        eng::Object& p = world().create("Player", &root);
        p.tag = "Player";
        p.add<eng::CharacterMover>();
        p.add<eng::JoystickMovement>().turnSpeed = 0;
        auto& inv = p.add<fp::PlayerInventory>();
        pm = &p.add<fp::PlayerManager>();
        eng::Object& body = world().create("Body", &p);
        anim = &body.add<eng::Animator>();
        inv.isPlayer = true;
        inv.item = &make("Stack", &p, eng::Vec3(0, 1, -0.6f));
        inv.item2 = &make("Tickets", &p, eng::Vec3(0, 1, 0.6f));
        player = &p;

        // The corner of the level zone.
        eng::Object& corner = world().create("LevelZone", &root);
        eng::Object& z = make("BuyLevel", &corner, eng::Vec3(0));
        z.tag = "Purchase";
        auto& trigger = z.add<eng::BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = eng::Vec3(2.6f, 2, 2.6f);
        // Raised by half its height, the trigger spans 0 to 2 upwards and 1.3 to each side, which
        // encloses the player at the origin.
        trigger.center = eng::Vec3(0, 1, 0);
        purchase = &z.add<fp::Purchase>();
        purchase->price = setup.price;
        buy = &z.add<fp::BuyLevel>();
        zone = &z;

        eng::Object& gate = make("Gate", &corner, eng::Vec3(0, 0, 2));
        buy->leftGate = &make("LeftGate", &gate, eng::Vec3(-1.5f, 0, 2));
        buy->rightGate = &make("RightGate", &gate, eng::Vec3(1.5f, 0, 2));
        eng::Object& door = make("Door", &gate, eng::Vec3(0, 0, 2));
        buy->doorCollider = &door.add<eng::BoxCollider>();
        eng::Object& lockBody = make("LockBody", &gate, eng::Vec3(0, 1.2f, 1.8f));
        lockBody.add<eng::MeshRenderer>().mesh = "box";
        eng::Object& lockTorus = make("LockTorus", &gate, eng::Vec3(0, 1.5f, 1.8f));
        lockTorus.add<eng::MeshRenderer>().mesh = "torus";
        buy->lockBody = &lockBody;
        buy->lockTorus = &lockTorus;
        for (int i = 0; i < 3; ++i)
            buy->baloons.push_back(&make("Balloon" + std::to_string(i), &corner, eng::Vec3(-2.0f + 2.0f * i, 3, 2)));
        eng::Object& confetti = make("Confetti", &corner, eng::Vec3(0, 3, 2));
        // Switched off on its own, so activating the root does not show it.
        confetti.setActive(false);
        buy->confettis = &confetti;
        buy->sliderTop = &make("SlideTop", &corner, eng::Vec3(0, 0, 6));
        // An empty path has no first point to read, so the ring falls back to the default path's
        // start.
        buy->ringObject = &make("Ring", &corner, setup.path.empty() ? eng::Vec3(0, 4, 10) : setup.path[0]);
        eng::Object& line = world().create("SlidePath", &corner);
        for (std::size_t i = 0; i < setup.path.size(); ++i) {
            path.push_back(&make("P" + std::to_string(i), &line, setup.path[i]));
            // The zone and the rig hold the same point objects in the same order, so a test can
            // compare the ride with path[i].
            buy->slidePos.push_back(path.back());
        }

        // Inactive in its own right, so the win screen stays hidden when the root is switched on.
        eng::Object& canvas = world().create("WinCanvas", &root, false);
        auto& screen = canvas.add<fp::WinScreen>();
        levelText = &world().create("Level", &canvas).add<eng::UIText>();
        nextText = &world().create("Next", &canvas).add<eng::UIText>();
        screen.levelText = levelText;
        screen.nextText = nextText;
        buy->winCanvas = &canvas;
        win = &canvas;

        // The inactive parent keeps the loader below it from running, though the loader's own flag
        // is left on.
        eng::Object& templates = world().create("Templates", &root, false);
        eng::Object& loader = world().create("LevelLoader", &templates);
        loader.add<fp::LevelLoader>();
        buy->levelLoader = &loader;

        // Must stay after all the wiring above. The frame that follows lets the level run once
        // before the test gets the rig.
        root.setActive(true);
        frame();
    }
};

}  // namespace fptest
