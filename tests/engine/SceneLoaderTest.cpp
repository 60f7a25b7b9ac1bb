/*
 * Runs the scene loader, the scene manager and the build list on small content files and checks
 * the objects, references, wake order and error texts that result. The fixture registers two
 * component types by name and points a global log at its own vector, where one of them writes its
 * wakes and disables; the tests read order from that. Loader tests call the loader and inspect the
 * world, while manager tests also go through frames and the event file. Content faults surface
 * from the loader as a SceneError naming file and place, and from the manager as a false return
 * with a stored message.
 */
#include "engine/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/BuildList.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// Content made for these tests: tests/data/scenes/{buildlist.json, scenes/, prefabs/}.
const fs::path kContent = fs::path(FP_SOURCE_DIR) / "tests" / "data" / "scenes";

// Every wake and disable of a Probe, as "<object>:wake" / "<object>:disable".
std::vector<std::string>* gLog = nullptr;

enum class Mode { Idle, Busy, Done };

// A plain record rather than a component. Its own fields() lets a visitor descend into it, so a
// fault inside a list of these is reported with a path such as /wishes/0/totl, and the reference
// it holds is resolved like one held directly by a component.
struct Wish {
    int type = 0;
    int total = 0;
    Ref<Object> spot;
    void fields(FieldVisitor& v) {
        v.field("type", type);
        v.field("total", total);
        v.field("spot", spot);
    }
};

// A component with a field of every kind a scene can set.
class Probe : public ComponentOf<Probe> {
public:
    int count = 0;
    int type = 0;  // shares its name with the block's "type" key: set through "fields"
    float speed = 1;
    bool flag = false;
    std::string label;
    Vec3 offset{0};
    Color tint;
    // Starts non-empty so that a load can be seen to replace the list: the Park scene must give
    // {4, 5}, not {9, 4, 5}.
    std::vector<int> ids{9};
    Mode mode = Mode::Idle;
    Ref<Object> target;
    // Resolves to the component on the object the path names, not to the object. A path to an
    // object without a Probe, or to a component of another type, is an error.
    Ref<Probe> other;
    std::vector<Ref<Object>> points;
    std::vector<Wish> wishes;
    Wish best;

    // The names given here are the keys a scene may use for this component. A key that is not
    // visited is refused as an unknown field, so a new member has to be added here before content
    // can set it.
    void fields(FieldVisitor& v) override {
        v.field("count", count);
        v.field("type", type);
        v.field("speed", speed);
        v.field("flag", flag);
        v.field("label", label);
        v.field("offset", offset);
        v.field("tint", tint);
        v.field("ids", ids);
        v.field("mode", mode);
        v.field("target", target);
        v.field("other", other);
        v.field("points", points);
        v.field("wishes", wishes);
        v.field("best", best);
    }
    void wake() override { note("wake"); }
    void onDisable() override { note("disable"); }

private:
    // With no log set the call is dropped, so a Probe may wake or be disabled outside the fixture.
    // The object's name is read at the time of the call.
    void note(const char* what) {
        if (gLog) gLog->push_back(object().name + ":" + what);
    }
};

// Has no fields of its own. It serves as the wrong type for a Ref<Probe> and as a component that a
// scene switches off.
class Marker : public ComponentOf<Marker> {};

class SceneTest : public ::testing::Test {
protected:
    std::vector<std::string> log;  // outlives the engine, whose teardown disables probes
    fs::path dir;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep tests that run in parallel from sharing a directory or
        // an event file.
        dir = fs::temp_directory_path() / ("fp-scenes-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        // A parameterised test's name contains a slash, so dir can be more than one level deep and
        // the parents have to be made too.
        fs::create_directories(dir);
        EngineConfig config;
        config.contentDir = kContent;
        config.memoryPrefs = true;
        config.eventsFile = dir / "events.jsonl";
        engine = std::make_unique<Engine>(config);
        // Scene files name component types by these strings, so both must be registered before the
        // first load.
        engine->registry().add<Probe>("Probe");
        engine->registry().add<Marker>("Marker");
        gLog = &log;
    }
    // The order matters. Destroying the engine disables probes, which still write to the log; only
    // then is the global pointer cleared, so it does not outlive the vector. The directory goes
    // last, after the engine that was given a file in it.
    void TearDown() override {
        engine.reset();
        gLog = nullptr;
        fs::remove_all(dir);
    }
    World& world() { return engine->world(); }
    SceneLoader& loader() { return engine->scenes().loader(); }
    // Passing true makes the search include inactive objects, which the tests need for Slide2 and
    // CrateB. A missing name throws, so the test fails with that name instead of going on with a
    // null pointer.
    Object& find(const std::string& name) {
        Object* o = world().findByName(name, true);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // Reads one JSON value per line. A file that was not created gives an empty list, while a
    // malformed line throws and fails the test.
    std::vector<nlohmann::json> events() {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "events.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

class SceneLoaderTest : public SceneTest {};
class SceneManagerTest : public SceneTest {};

// ---- a good scene -------------------------------------------------------------------------------

TEST_F(SceneLoaderTest, LoadsObjectsWithTheirPlacementAndFieldValues) {
    auto roots = loader().loadScene("Park");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name, "Manager");
    Object& park = *roots[1];
    EXPECT_EQ(park.tag, "Ground");
    EXPECT_EQ(park.layer, 3);
    EXPECT_EQ(park.localPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(park.localEuler().y, 90, 1e-3);
    EXPECT_EQ(park.localScale(), Vec3(2));
    ASSERT_EQ(park.childCount(), 4u);
    EXPECT_EQ(park.child(0)->name, "Slide1");
    EXPECT_EQ(park.child(2)->name, "CrateA");
    EXPECT_EQ(park.child(3)->name, "CrateB");
    EXPECT_EQ(park.child(0)->child(0)->localScale(), Vec3(1, 0.5f, 1));

    Probe& p = *find("Slide1").get<Probe>();
    EXPECT_EQ(p.count, 3);
    EXPECT_EQ(p.type, 7);
    EXPECT_EQ(p.speed, 2.5f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.offset, Vec3(1, 2, 3));
    EXPECT_EQ(p.tint, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(p.ids, (std::vector<int>{4, 5}));
    EXPECT_EQ(p.mode, Mode::Done);
    EXPECT_EQ(p.label, "") << "a field left out keeps its default";
    ASSERT_EQ(p.wishes.size(), 2u);
    EXPECT_EQ(p.wishes[0].type, 2);
    EXPECT_EQ(p.wishes[0].total, 1);
    EXPECT_EQ(p.wishes[1].type, 3);
    EXPECT_EQ(p.best.total, 9);
    EXPECT_FALSE(find("Slide1").get<Marker>()->enabled());
}

TEST_F(SceneLoaderTest, WakesTheSceneTogetherInSceneOrderAndLeavesInactiveObjectsAsleep) {
    Probe* sleeper = nullptr;
    // This hook runs when the scene is built but nothing in it has woken, so it can check the
    // empty log and pick up the inactive Slide2. The lambda refers to a local variable, so the
    // loader must not run it after this test returns.
    loader().beforeWake = [&](const std::vector<Object*>&) {
        EXPECT_TRUE(log.empty()) << "nothing wakes before the whole scene is built";
        sleeper = find("Slide2").get<Probe>();
    };
    loader().loadScene("Park");
    // A parent wakes before its child, as CrateA does before its Lid. Slide2 is missing because it
    // is inactive, and a second Lid is missing because the inactive CrateB keeps its child asleep.
    EXPECT_EQ(log, (std::vector<std::string>{"Manager:wake", "Slide1:wake", "CrateA:wake", "Lid:wake"}));
    ASSERT_NE(sleeper, nullptr);
    EXPECT_FALSE(sleeper->woke());
    EXPECT_EQ(sleeper->label, "sleeper") << "an object that has not woken still holds its scene values";
    EXPECT_FALSE(find("CrateB").activeSelf());
}

TEST_F(SceneLoaderTest, ResolvesObjectComponentListAndRecordReferences) {
    loader().loadScene("Park");
    Object& park = find("Park");
    Object& slide1 = find("Slide1");
    Object& slide2 = find("Slide2");
    Probe& manager = *find("Manager").get<Probe>();
    EXPECT_EQ(manager.target.get(), &slide1);
    EXPECT_EQ(manager.other.get(), slide2.get<Probe>()) << "an inactive object can be referred to";

    Probe& p = *slide1.get<Probe>();
    ASSERT_EQ(p.points.size(), 3u);
    EXPECT_EQ(p.points[0].get(), slide1.child(0));
    EXPECT_EQ(p.points[1].get(), &slide2);
    // An empty reference keeps its place in the list, so the size is still 3 and the entries
    // before it do not shift.
    EXPECT_FALSE(p.points[2]);
    EXPECT_EQ(p.wishes[0].spot.get(), &park);
    EXPECT_FALSE(p.wishes[1].spot);
}

TEST_F(SceneLoaderTest, PrefabReferencesStayInsideTheirOwnInstanceAndOverridesApply) {
    loader().loadScene("Park");
    // Both crates come from one prefab. Its paths must resolve from the root of each instance, so
    // that CrateB's root points at CrateB's lid and not at the first one built.
    for (const char* name : {"CrateA", "CrateB"}) {
        SCOPED_TRACE(name);
        Object& crate = find(name);
        Object& lid = *crate.child(0);
        EXPECT_EQ(crate.tag, "Box");
        Probe& root = *crate.get<Probe>();
        EXPECT_EQ(root.label, "crate");
        EXPECT_EQ(root.target.get(), &lid);
        EXPECT_EQ(root.other.get(), lid.get<Probe>());
        ASSERT_EQ(root.points.size(), 2u);
        EXPECT_EQ(root.points[0].get(), &crate);
        EXPECT_EQ(root.points[1].get(), &lid);
    }
    Probe& lidA = *find("CrateA").child(0)->get<Probe>();
    Probe& lidB = *find("CrateB").child(0)->get<Probe>();
    // The override on CrateA sets its lid's count to 7 and points its target at a scene object.
    // CrateB has no such override, so its lid keeps the prefab's count of 1 and a target inside
    // its own instance.
    EXPECT_EQ(lidA.count, 7);
    EXPECT_EQ(lidA.target.get(), &find("Slide1")) << "an override's path is read in the scene";
    EXPECT_EQ(lidB.count, 1);
    EXPECT_EQ(lidB.target.get(), &find("CrateB"));
    EXPECT_EQ(find("CrateA").localPosition(), Vec3(5, 0, 0));
}

TEST_F(SceneLoaderTest, APrefabTemplateStaysAsleepAndCopiesOfItAreWholeAndAwake) {
    Object& templ = loader().loadPrefabTemplate("Crate");
    // Comparing addresses shows that the second request returns the same object rather than an
    // equal copy.
    EXPECT_EQ(&loader().loadPrefabTemplate("Crate"), &templ) << "built once";
    EXPECT_FALSE(templ.activeInHierarchy());
    EXPECT_TRUE(log.empty());

    Object& copy = world().instantiate(templ);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"Crate:wake", "Lid:wake"}));
    // The references must be moved over to the copy's own child. Left pointing at the template,
    // they would lead to an object that is asleep.
    EXPECT_EQ(copy.get<Probe>()->target.get(), copy.child(0));
    EXPECT_EQ(copy.get<Probe>()->other.get(), copy.child(0)->get<Probe>());
}

// ---- bad content --------------------------------------------------------------------------------

struct BadCase {
    const char* scene;
    const char* place;    // the file and the place in it
    const char* problem;
};

// Combines the fixture with a parameter, so every bad file gets a fresh engine, world and log.
class BadScene : public SceneTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadScene, StopsWithTheFileAndPlaceAndLeavesNothingBehind) {
    const BadCase& c = GetParam();
    Object& kept = world().create("KeptFromBefore");
    // An object that was there beforehand makes the clean-up check stricter: the loader must
    // remove what it built and nothing else. The log is cleared next so that only entries made by
    // the failed load can show up in it.
    kept.add<Probe>();
    log.clear();
    const std::size_t before = world().objectCount();
    try {
        loader().loadScene(c.scene);
        FAIL() << "the load should have failed";
    } catch (const SceneError& e) {
        const std::string msg = e.what();
        // Place and problem are searched for separately. Most places end in a colon and a space,
        // so a match has to end at that exact key: "/speed: " is not found in a message about
        // "/speedz: ".
        EXPECT_NE(msg.find(c.place), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.problem), std::string::npos) << msg;
    }
    EXPECT_EQ(world().objectCount(), before);
    EXPECT_EQ(world().roots().size(), 1u);
    EXPECT_TRUE(log.empty()) << "nothing of a failed scene wakes";
    // Stepping the engine once more shows that the failed load left no pending work that would
    // change the world later.
    engine->runFrame(1.0f / 60);
    EXPECT_EQ(world().objectCount(), before);
}

// Each scene name also becomes the test's name, so it must be unique and made of characters valid
// there. Places count from zero: /objects/1/components/1/type is the second component of the
// second object. For faults within a prefab the place names the prefab's file, not the scene that
// was loaded.
INSTANTIATE_TEST_SUITE_P(
    SceneLoader, BadScene,
    ::testing::Values(
        BadCase{"BadUnknownComponent", "scenes/BadUnknownComponent.json: /objects/1/components/1/type: ",
                "unknown component type \"Nope\""},
        BadCase{"BadUnknownField", "scenes/BadUnknownField.json: /objects/0/children/0/components/0/speedz: ",
                "unknown field \"speedz\" of Probe"},
        BadCase{"BadRecordField", "scenes/BadRecordField.json: /objects/1/components/0/wishes/0/totl: ",
                "unknown field \"totl\""},
        BadCase{"BadWrongType", "scenes/BadWrongType.json: /objects/1/components/0/speed: ",
                "expected a number, got \"abc\""},
        BadCase{"BadDanglingRef", "scenes/BadDanglingRef.json: /objects/0/components/0/target: ",
                "no object at \"/Park/Nowhere\""},
        BadCase{"BadListRef", "scenes/BadListRef.json: /objects/1/components/0/points/1: ", "no object at \"/Gone\""},
        BadCase{"BadDanglingComponentRef", "scenes/BadDanglingComponentRef.json: /objects/2/components/0/other: ",
                "no Probe component on \"/Park\""},
        BadCase{"BadWrongComponentRef", "scenes/BadWrongComponentRef.json: /objects/1/components/1/other: ",
                "is a Marker, not a Probe"},
        BadCase{"BadAmbiguousRef", "scenes/BadAmbiguousRef.json: /objects/1/components/0/target: ",
                "\"/Park/Twin\" names 2 objects"},
        BadCase{"BadMissingPrefab", "scenes/BadMissingPrefab.json: /objects/1/prefab: ", "no prefab \"Ghost\""},
        BadCase{"BadInPrefab", "prefabs/BadCrate.json: /children/0/components/0/count: ",
                "expected an integer, got 1.5 (in the instance at "},
        BadCase{"BadOverridePath", "scenes/BadOverridePath.json: /objects/1/overrides/Nope: ", "no object at \"Nope\""},
        BadCase{"BadPrefabLoop", "prefabs/Loop.json: /children/0/prefab: ", "prefab \"Loop\" contains itself"},
        BadCase{"BadUnknownKey", "scenes/BadUnknownKey.json: /objects/1/positon: ", "unknown key \"positon\""},
        BadCase{"BadDuplicateKey", "scenes/BadDuplicateKey.json: /objects/1/components/0/count: ",
                "key \"count\" is given twice"},
        BadCase{"BadTruncated", "scenes/BadTruncated.json: ", "parse error at line 3"},
        BadCase{"NoSuchScene", "scenes/NoSuchScene.json: ", "cannot read the file"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.scene); });

TEST_F(SceneLoaderTest, AFaultInsideAPrefabNamesTheInstanceThatUsedIt) {
    try {
        loader().loadScene("BadInPrefab");
        FAIL();
    } catch (const SceneError& e) {
        // Completes the BadInPrefab case above, which stops at "(in the instance at ". What
        // follows must be the scene file and the object that used the prefab, with the closing
        // bracket.
        EXPECT_NE(std::string(e.what()).find("scenes/BadInPrefab.json: /objects/1)"), std::string::npos) << e.what();
    }
}

TEST_F(SceneLoaderTest, AMissingPrefabTemplateIsAnErrorNamingItsFile) {
    // The inner handler checks the text and then rethrows, so that EXPECT_THROW still sees the
    // exception and can check its type.
    EXPECT_THROW(
        {
            try {
                loader().loadPrefabTemplate("Ghost");
            } catch (const SceneError& e) {
                EXPECT_NE(std::string(e.what()).find("prefabs/Ghost.json: cannot read the file"), std::string::npos);
                throw;
            }
        },
        SceneError);
}

// ---- the scene manager --------------------------------------------------------------------------

TEST_F(SceneManagerTest, ALoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    SceneManager& scenes = engine->scenes();
    // loadSceneNow swaps the scene before it returns, whereas loadScene, used further down, only
    // queues a request for the end of the frame.
    ASSERT_TRUE(scenes.loadSceneNow(0));
    EXPECT_EQ(scenes.currentIndex(), 0);
    EXPECT_EQ(scenes.currentName(), "Park");
    engine->runFrame(1.0f / 60);
    // The address is kept so that the later check proves this very object survived, not that a new
    // one of the same name was made.
    Object* manager = &find("Manager");
    log.clear();

    bool sawOldSceneDuringTheFrame = false;
    engine->onInput = [&] {
        // Keeps a request that is already waiting from being made again if the callback runs once
        // more in the frame.
        if (scenes.loadPending()) return;
        EXPECT_TRUE(scenes.loadScene("Other"));
        sawOldSceneDuringTheFrame = world().findByName("Slide1") != nullptr;
    };
    engine->runFrame(1.0f / 60);
    // The callback refers to locals of this test and would ask for the scene again in a later
    // frame, so it is removed once it has served.
    engine->onInput = nullptr;

    EXPECT_TRUE(sawOldSceneDuringTheFrame);
    EXPECT_EQ(scenes.currentIndex(), 1);
    EXPECT_EQ(scenes.currentName(), "Other");
    EXPECT_EQ(world().findByName("Slide1", true), nullptr);
    EXPECT_EQ(world().findByName("Manager"), manager) << "a persistent object survives the load";
    ASSERT_EQ(world().roots().size(), 2u);
    EXPECT_EQ(world().roots()[1]->name, "Pool");
    // The old scene's awake probes were disabled on the way out; the new scene woke after.
    EXPECT_EQ(log, (std::vector<std::string>{"Slide1:disable", "CrateA:disable", "Lid:disable", "Pool:wake"}));

    // One event for each completed load, in order, the immediate one included.
    auto ev = events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0]["type"], "scene_loaded");
    EXPECT_EQ(ev[0]["index"], 0);
    EXPECT_EQ(ev[0]["name"], "Park");
    EXPECT_EQ(ev[1]["index"], 1);
    EXPECT_EQ(ev[1]["name"], "Other");
    EXPECT_FALSE(scenes.failed());
}

TEST_F(SceneManagerTest, ABadSceneFileIsReportedAndNotLogged) {
    SceneManager& scenes = engine->scenes();
    std::string told;
    scenes.onError = [&](const std::string& m) { told = m; };
    // Entry 2 of the test build list is a scene with a wrongly typed field. The manager catches
    // the loader's error, so the caller sees false and the callback gets the same text that
    // lastError() keeps.
    EXPECT_FALSE(scenes.loadSceneNow(2));
    EXPECT_TRUE(scenes.failed());
    EXPECT_EQ(told, scenes.lastError());
    EXPECT_NE(told.find("BadWrongType.json: /objects/1/components/0/speed"), std::string::npos) << told;
    // No scene had been loaded before, so the index still says none and the world stays empty.
    EXPECT_EQ(scenes.currentIndex(), -1);
    EXPECT_EQ(world().objectCount(), 0u);
    EXPECT_TRUE(events().empty());
}

TEST_F(SceneManagerTest, ASceneOutsideTheBuildListIsReported) {
    SceneManager& scenes = engine->scenes();
    // Four scenes have the indices 0 to 3, so 4 is the first one out of range. The request is
    // refused at once and not queued, which the loadPending() check confirms.
    EXPECT_FALSE(scenes.loadScene(4));
    EXPECT_NE(scenes.lastError().find("outside the build list (4 scenes)"), std::string::npos);
    EXPECT_FALSE(scenes.loadScene("Park2"));
    EXPECT_FALSE(scenes.loadPending());
}

TEST(SceneManager, ABadBuildListIsTheErrorALoadReports) {
    const fs::path dir = fs::temp_directory_path() / ("fp-badlist-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before the engine reads it.
    std::ofstream(dir / "buildlist.json") << R"(["Intro", 3])";
    EngineConfig config;
    config.contentDir = dir;
    config.memoryPrefs = true;
    {
        // A bad list does not make the constructor throw; the error is held until a load asks for
        // a scene. The inner block destroys the engine before its content directory is removed.
        Engine engine(config);
        EXPECT_FALSE(engine.scenes().loadSceneNow(0));
        EXPECT_NE(engine.scenes().lastError().find("buildlist.json: /1: expected a scene name, got 3"), std::string::npos)
            << engine.scenes().lastError();
    }
    fs::remove_all(dir);
}

// ---- the build list -----------------------------------------------------------------------------

TEST(BuildList, ABonusSceneIsOneWhoseNameContainsBonus) {
    // "bonusless" counts as a level because of its small b, while "LevelBonusB" shows that the
    // word may stand anywhere in the name.
    BuildList list({"Intro", "Level1", "Level2", "bonusless", "Bonus1", "LevelBonusB"});
    EXPECT_EQ(list.count(), 6);
    EXPECT_EQ(list.levelList(), (std::vector<std::string>{"Intro", "Level1", "Level2", "bonusless"}));
    EXPECT_EQ(list.bonusList(), (std::vector<std::string>{"Bonus1", "LevelBonusB"}));
    EXPECT_FALSE(list.isBonus(0));
    EXPECT_FALSE(list.isBonus(3)) << "the match is case-sensitive";
    EXPECT_TRUE(list.isBonus(5));
    // Six scenes end at index 5, so 6 and 7 are past the end: isBonus() answers false and name()
    // gives an empty string instead of failing.
    EXPECT_FALSE(list.isBonus(6));
    EXPECT_EQ(list.indexOf("Bonus1"), 4);
    EXPECT_EQ(list.indexOf("Level9"), -1);
    EXPECT_EQ(list.name(7), "");
    // One line per scene, with index, name and kind separated by tabs; the last line ends in a
    // newline too.
    EXPECT_EQ(formatSceneList(BuildList({"Intro", "Level1", "Bonus1"})), "0\tIntro\tlevel\n1\tLevel1\tlevel\n2\tBonus1\tbonus\n");
}

TEST(BuildList, ABadFileNamesTheEntryAtFault) {
    const fs::path file = fs::temp_directory_path() / ("fp-buildlist-" + std::to_string(::getpid()) + ".json");
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : {Case{R"({"scenes": []})", "expected an array of scene names"},
                          Case{R"([])", "names no scene"},
                          Case{R"(["Intro", 5])", ": /1: expected a scene name, got 5"},
                          Case{R"(["Intro", "Level1", "Intro"])", ": /2: scene \"Intro\" is already entry 0"},
                          Case{R"(["Intro", "../Level1"])", ": /1: scene name \"../Level1\" holds a path separator"},
                          Case{R"(["Intro", )", "parse error at line 1"}}) {
        SCOPED_TRACE(c.text);
        // Opening the file truncates it, so each case replaces the text of the one before, and the
        // stream closes before load() reads it.
        std::ofstream(file) << c.text;
        try {
            BuildList::load(file);
            // Unlike FAIL, this does not return, so the remaining cases still run and the file is
            // removed at the end.
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    fs::remove(file);
}

TEST(BuildList, TheShippedListStartsWithIntroAndEndsWithTheBonusScenes) {
    BuildList list = BuildList::load(fs::path(FP_SOURCE_DIR) / "content" / "buildlist.json");
    ASSERT_GT(list.count(), 1);
    EXPECT_EQ(list.name(0), "Intro");
    // Set at the first bonus scene; any ordinary scene after that fails, so levels must come first
    // and bonus scenes last.
    bool bonusSeen = false;
    for (int i = 0; i < list.count(); ++i) {
        if (list.isBonus(i)) bonusSeen = true;
        else EXPECT_FALSE(bonusSeen) << list.name(i) << " comes after a bonus scene";
        // Only the presence of the scene file is checked, not whether it loads.
        EXPECT_TRUE(fs::exists(fs::path(FP_SOURCE_DIR) / "content" / "scenes" / (list.name(i) + ".json"))) << list.name(i);
    }
}

}  // namespace
