#pragma once
// The ticket economy built in code on the shipped prefabs (the ticket, the flying money note): the
// save component, the event manager, the game manager, the item pool, the player made as the scenes
// make it, a ticket dispenser, one ride's ticket stand and one ride's money pile, each with its zone
// laid out as tools/scenes/ride_tickets.py lays them out. Each rig keeps its data in a folder; a
// second rig on the first one's folder is the level started again.
//
//   player (0, 0, 0)
//   dispenser (0, 0, 8), its zone "TicketArea" (0, 0, 6.2)
//   stand (8, 0, 8), stack base 0.92 up, bubble 2 up, its zone "InputTicket" (8, 0, 6.2)
//   money pile (-8, 0, 8), pile corner (-7.55, 0.05, 8.42), its zone "AmusementMoneyZone" over it
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/amusement/TicketControlPoint.h"
#include "attractions/amusement/TicketProducer.h"
#include "engine/BoxCollider.h"
#include "engine/CharacterMover.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/JoystickMovement.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "frame/AutoSave.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "frame/GameRegistry.h"
#include "frame/ObjectPool.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"
#include "tests/frame/FrameTestSupport.h"

namespace tickettest {

inline const eng::Vec3 kPlayerAt{0, 0, 0};
inline const eng::Vec3 kDispenserAt{0, 0, 8};
inline const eng::Vec3 kStandAt{8, 0, 8};
inline const eng::Vec3 kPileAt{-8, 0, 8};
inline const eng::Vec3 kZoneInFront{0, 0, -1.8f};

struct Options {
    int maxMoney = 36;       // the pile's
    int capacity = 50;       // the stand's
};

struct Rig {
    static constexpr float kFrame = 1.0f / 60.0f;

    static std::string nextFolder() {
        static int made = 0;
        return "tickets" + std::to_string(made++);
    }
    fptest::TempDir dir{nextFolder()};
    std::unique_ptr<eng::Engine> engine;
    std::filesystem::path dataDir;
    fp::GameManager* gm = nullptr;
    fp::ObjectPool* pool = nullptr;
    eng::Object* player = nullptr;
    fp::PlayerInventory* inv = nullptr;
    fp::TicketProducer* dispenser = nullptr;
    fp::TicketControlPoint* stand = nullptr;
    fp::AmusementParkMoneyZone* pile = nullptr;
    eng::Object* rider = nullptr;  // stands where a ride's customer would take its tickets

    explicit Rig(Options opt = {}) : dataDir(dir.path) { build(opt); }
    Rig(Options opt, std::filesystem::path folder) : dataDir(std::move(folder)) { build(opt); }
    ~Rig() { stop(); }

    eng::World& world() const { return engine->world(); }
    eng::PreferenceStore& prefs() { return engine->prefs(); }
    void stop() {
        if (!engine) return;
        engine->quit();
        engine.reset();
    }

    eng::Object& make(const std::string& name, eng::Vec3 at, eng::Object* parent = nullptr) {
        eng::Object& o = world().create(name, parent, true);
        o.setPosition(at);
        return o;
    }
    eng::Object& zone(const std::string& name, const std::string& tag, eng::Vec3 at, eng::Object* parent,
                      eng::Vec3 size) {
        eng::Object& z = make(name, at, parent);
        z.tag = tag;
        auto& c = z.add<eng::BoxCollider>();
        c.isTrigger = true;
        c.size = size;
        c.center = eng::Vec3(0, 1, 0);
        return z;
    }

    void build(const Options& opt) {
        eng::EngineConfig cfg;
        cfg.dataDir = dataDir;
        cfg.memoryPrefs = false;
        cfg.contentDir = std::filesystem::path(FP_SOURCE_DIR) / "content";
        engine = std::make_unique<eng::Engine>(std::move(cfg));
        fp::registerGameComponents(engine->registry());
        prefs().setInt("PlayerLevel", 1);

        eng::SceneLoader& loader = engine->scenes().loader();
        eng::Object& ticketTemplate = loader.loadPrefabTemplate("Ticket");
        eng::Object& moneyTemplate = loader.loadPrefabTemplate("FlyingMoney");

        eng::World& w = world();
        w.beginBatch();
        w.create("Save").add<fp::AutoSave>();
        w.create("Events").add<fp::CustomEventManager>();
        gm = &w.create("GameManager").add<fp::GameManager>();
        make("Floor", {0, -0.5f, 0}).add<eng::BoxCollider>().size = eng::Vec3(200, 1, 200);

        eng::Object& poolObject = w.create("Pool");
        pool = &poolObject.add<fp::ObjectPool>();
        pool->objects.resize(fp::ObjectPool::kTicket + 1);
        pool->amountPool.assign(fp::ObjectPool::kTicket + 1, 0);
        pool->objects[fp::ObjectPool::kTicket] = &ticketTemplate;
        pool->amountPool[fp::ObjectPool::kTicket] = 20;  // fewer than the tests use: the pool grows
        pool->moneys = {&moneyTemplate};
        pool->amountPoolForMoney = {10};

        eng::Object& p = make("Player", kPlayerAt);
        p.tag = "Player";
        p.add<eng::CharacterMover>();
        p.add<eng::JoystickMovement>().turnSpeed = 0;
        inv = &p.add<fp::PlayerInventory>();
        p.add<fp::PlayerManager>();
        inv->isPlayer = true;
        inv->item = &make("Stack", kPlayerAt + eng::Vec3(0, 1, -0.6f), &p);
        inv->item2 = &make("Tickets", kPlayerAt + eng::Vec3(0, 0.55f, -0.5f), &p);
        player = &p;

        eng::Object& d = make("TicketDispenser", kDispenserAt);
        dispenser = &d.add<fp::TicketProducer>();
        dispenser->spawnPos = &make("SpawnPos", kDispenserAt + eng::Vec3(0, 1.2f, -0.6f), &d);
        dispenser->movePos = &make("MovePos", kDispenserAt + eng::Vec3(0, 1.4f, -1.3f), &d);
        zone("TicketArea", "TicketArea", kDispenserAt + kZoneInFront, &d, {2.4f, 2, 2});

        eng::Object& s = make("Stand", kStandAt);
        stand = &s.add<fp::TicketControlPoint>();
        stand->inputCapacity = opt.capacity;
        stand->inputPos = &make("Stack", kStandAt + eng::Vec3(0, 0.92f, 0), &s);
        eng::Object& bubble = make("Bubble", kStandAt + eng::Vec3(0, 2, 0), &s);
        stand->ticketText = &make("Count", bubble.position(), &bubble).add<eng::TextLabel>();
        zone("InputTicket", "InputTicket", kStandAt + kZoneInFront, &s, {2.4f, 2, 1.8f});

        eng::Object& m = make("MoneyZone", kPileAt);
        pile = &m.add<fp::AmusementParkMoneyZone>();
        pile->maxMoney = opt.maxMoney;
        pile->moneySpawnPos = &make("Pile", kPileAt + eng::Vec3(0.45f, 0.05f, 0.42f), &m);
        zone("Zone", "AmusementMoneyZone", kPileAt, &m, {2.6f, 2, 2.6f});

        rider = &make("Rider", {8, 0, 14});
        w.endBatch();
        frames(1);
    }

    // ---- driving ----
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    template <class F>
    bool runUntil(F&& done, double limit) {
        for (double t = 0; t < limit; t += kFrame) {
            if (done()) return true;
            engine->runFrame(kFrame);
        }
        return done();
    }
    // Steers the joystick toward `target` until the player is within `near` of it, then lets go.
    bool walkTo(eng::Vec3 target, float near = 0.3f, double limit = 10) {
        const bool there = runUntil(
            [&] {
                eng::Vec3 dlt = target - player->position();
                dlt.y = 0;
                if (glm::length(dlt) <= near) return true;
                const eng::Vec3 n = glm::normalize(dlt);
                engine->input().setJoystick(eng::Vec2(n.x, n.z));
                return false;
            },
            limit);
        engine->input().release();
        frames(1);
        return there;
    }
    int carried() const { return static_cast<int>(inv->tickets.size()); }
    // Fills the player's ticket holder with `n` tickets at the dispenser.
    void collect(int n) {
        ASSERT_TRUE(walkTo(kDispenserAt + kZoneInFront));
        ASSERT_TRUE(runUntil([&] { return carried() >= n; }, 30)) << carried() << " tickets after 30 s";
    }
    std::string standText() const { return stand->ticketText->text; }
};

}  // namespace tickettest
