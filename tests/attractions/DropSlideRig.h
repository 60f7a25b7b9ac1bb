#pragma once
// A drop slide park built in code on the shipped prefabs (the drop-slide customer, the flying money
// note): ground the agents walk on, the save component, the event manager, a game manager whose
// first child is the customers' spawn point, a disabled customer manager (its reward numbers only),
// the item pool, the exit, a slide manager's waiting point, the zone checker, the player made as the
// scenes make it, the drop slide and its unlock chain of three zones. Each rig keeps its data in a
// folder; a second rig on the first one's folder is the game started again.
//
//   player (-8, 0, -4)            spawn (0, 0, -12)            exit (-15, 0, -15)
//   main waitPos (10, 0, -6): the first customer shows up at (5, 0, -6)
//   drop slide (-8, 0, 4), its object the button zone (2 × 2 × 2)
//   capsule insidePos (0, 0, 10) facing +z; waitPos (0, 0, 8); line slots (0, 0, 6), (0, 0, 5), ...
//   waypoints (0, 0, 13) → (4, 0, 16) → (8, 0, 16) → (10, 0, 12)
//   chain zones (-14, 0, 0), (-14, 0, 4), (-14, 0, 8), each price 10
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "attractions/dropslide/DropSlideConsumer.h"
#include "attractions/dropslide/DropSlideController.h"
#include "attractions/dropslide/DropSlideManager.h"
#include "customers/ConsumerManager.h"
#include "customers/SlideManager.h"
#include "economy/BuyDropSlide.h"
#include "economy/CheckBuying.h"
#include "economy/Purchase.h"
#include "engine/BoxCollider.h"
#include "engine/CharacterMover.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/JoystickMovement.h"
#include "engine/NavSurface.h"
#include "engine/Object.h"
#include "engine/ParticleEffect.h"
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

namespace droptest {

struct Options {
    bool slideShown = true;              // the drop slide stands from the start (else the chain's first zone shows it)
    float spawnTimer = 30;               // consumerSpawnTimer
    int maxCustomer = 4;
    int wallet = 0;                      // stored money
    std::map<std::string, int> ints;     // stored level values, e.g. {"DropSlideSold-1", 1}
    int moneyMultiplier = 100;           // the customer manager's (a task may raise it)
};

inline const eng::Vec3 kPlayerAt{-8, 0, -4};
inline const eng::Vec3 kSlideAt{-8, 0, 4};

struct Rig {
    static constexpr float kFrame = 1.0f / 60.0f;

    static std::string nextFolder() {
        static int made = 0;
        return "drop" + std::to_string(made++);
    }
    fptest::TempDir dir{nextFolder()};
    std::unique_ptr<eng::Engine> engine;
    std::filesystem::path dataDir;
    fp::GameManager* gm = nullptr;
    fp::ConsumerManager* cm = nullptr;
    fp::ObjectPool* pool = nullptr;
    eng::Object* player = nullptr;
    fp::PlayerInventory* inv = nullptr;
    fp::PlayerManager* pm = nullptr;
    fp::DropSlideController* slide = nullptr;
    fp::DropSlideManager* chain = nullptr;
    std::vector<fp::Purchase*> zones;
    std::vector<fp::BuyDropSlide*> actions;
    eng::Object *mainWait = nullptr, *spawn = nullptr, *exit = nullptr;

    explicit Rig(Options opt = {}) : dataDir(dir.path) { build(opt); }
    Rig(Options opt, std::filesystem::path folder) : dataDir(std::move(folder)) { build(opt); }
    ~Rig() { stop(); }

    eng::World& world() { return engine->world(); }
    eng::PreferenceStore& prefs() { return engine->prefs(); }

    void stop() {
        if (!engine) return;
        engine->quit();
        engine.reset();
    }

    eng::Object& make(const std::string& name, eng::Vec3 at, eng::Object* parent = nullptr, bool active = true) {
        eng::Object& o = world().create(name, parent, active);
        o.setPosition(at);
        return o;
    }
    static eng::BoxCollider& trigger(eng::Object& o, float size) {
        auto& c = o.add<eng::BoxCollider>();
        c.isTrigger = true;
        c.size = eng::Vec3(size);
        return c;
    }

    void build(const Options& opt) {
        eng::EngineConfig cfg;
        cfg.dataDir = dataDir;
        cfg.memoryPrefs = false;
        cfg.contentDir = std::filesystem::path(FP_SOURCE_DIR) / "content";
        engine = std::make_unique<eng::Engine>(std::move(cfg));
        fp::registerGameComponents(engine->registry());
        prefs().setInt("PlayerLevel", 1);
        if (opt.wallet) prefs().setInt("playerMoney", opt.wallet);
        for (const auto& [k, v] : opt.ints) prefs().setInt(k, v);

        eng::SceneLoader& loader = engine->scenes().loader();
        eng::Object& riderTemplate = loader.loadPrefabTemplate("DropSlideCustomer");
        eng::Object& moneyTemplate = loader.loadPrefabTemplate("FlyingMoney");
        eng::Object& rideTemplate = loader.loadPrefabTemplate("RideEffect");
        eng::Object& payInTemplate = loader.loadPrefabTemplate("PayInNote");
        eng::Object& unlockTemplate = loader.loadPrefabTemplate("UnlockEffect");

        eng::World& w = world();
        w.beginBatch();
        w.create("Save").add<fp::AutoSave>();
        w.create("Events").add<fp::CustomEventManager>();
        eng::Object& g = w.create("GameManager");
        gm = &g.add<fp::GameManager>();
        spawn = &make("SpawnPos", {0, 0, -12}, &g);
        eng::Object& customers = w.create("ConsumerManager");
        cm = &customers.add<fp::ConsumerManager>();
        cm->setEnabled(false);  // no slide customers here: only its money numbers are read
        eng::Object& ground = make("Ground", {0, -0.5f, 0});
        ground.setLocalScale(eng::Vec3(60, 1, 60));
        ground.add<eng::NavSurface>();
        make("Floor", {0, -0.5f, 0}).add<eng::BoxCollider>().size = eng::Vec3(200, 1, 200);

        eng::Object& poolObject = w.create("Pool");
        pool = &poolObject.add<fp::ObjectPool>();
        pool->objects.resize(fp::ObjectPool::kDropSlideCustomer + 1);
        pool->amountPool.assign(fp::ObjectPool::kDropSlideCustomer + 1, 0);
        pool->objects[fp::ObjectPool::kRideEffect] = &rideTemplate;
        pool->amountPool[fp::ObjectPool::kRideEffect] = 1;
        pool->objects[fp::ObjectPool::kPayInNote] = &payInTemplate;
        pool->amountPool[fp::ObjectPool::kPayInNote] = 4;
        pool->objects[fp::ObjectPool::kUnlockEffect] = &unlockTemplate;
        pool->amountPool[fp::ObjectPool::kUnlockEffect] = 1;
        pool->objects[fp::ObjectPool::kDropSlideCustomer] = &riderTemplate;
        pool->amountPool[fp::ObjectPool::kDropSlideCustomer] = 2;
        pool->moneys = {&moneyTemplate};
        pool->amountPoolForMoney = {10};

        exit = &make("Exit", {-15, 0, -15});
        exit->tag = "ExitLocation";
        eng::Object& sm = w.create("SlideManager");
        mainWait = &make("WaitPos", {10, 0, -6}, &sm);
        sm.add<fp::SlideManager>().waitPos = mainWait;
        w.create("CheckBuying").add<fp::CheckBuying>();

        // The player.
        eng::Object& p = make("Player", kPlayerAt, nullptr, false);
        p.tag = "Player";
        p.add<eng::CharacterMover>();
        p.add<eng::JoystickMovement>().turnSpeed = 0;
        inv = &p.add<fp::PlayerInventory>();
        pm = &p.add<fp::PlayerManager>();
        inv->isPlayer = true;
        inv->item = &make("Stack", kPlayerAt + eng::Vec3(0, 1, -0.6f), &p);
        inv->item2 = &make("Tickets", kPlayerAt, &p);
        player = &p;

        // The chain: zone 1 shows the drop slide, zones 2 and 3 stand for what the level unlocks next.
        eng::Object& chainObject = w.create("DropSlideManager");
        chain = &chainObject.add<fp::DropSlideManager>();
        for (int k = 0; k < 3; ++k) {
            eng::Object& z = make("DropZone" + std::to_string(k + 1), {-14, 0, 4.0f * static_cast<float>(k)});
            z.tag = "Purchase";
            trigger(z, 2);
            auto& purchase = z.add<fp::Purchase>();
            purchase.price = 10;
            purchase.priceText = &w.create("Price", &z).add<eng::TextLabel>();
            auto& action = z.add<fp::BuyDropSlide>();
            action.id = k + 1;
            zones.push_back(&purchase);
            actions.push_back(&action);
            chain->lockedPump.emplace_back(&purchase);
        }

        // The drop slide.
        eng::Object& d = make("DropSlide", kSlideAt, opt.slideShown ? nullptr : &actions[0]->object(), opt.slideShown);
        d.tag = "DropSlide";
        trigger(d, 2);
        slide = &d.add<fp::DropSlideController>();
        slide->consumerSpawnTimer = opt.spawnTimer;
        slide->maxCustomer = opt.maxCustomer;
        slide->insidePos = &make("InsidePos", {0, 0, 10}, &d);
        slide->waitPos = &make("WaitPos", {0, 0, 8}, &d);
        slide->lookPos = &make("LookPos", {0, 0, 4}, &d);
        slide->door = &make("Door", {0, 1, 9}, &d);
        slide->dropDoorHinge = &make("Hinge", {0, 0.2f, 10}, &d);
        slide->slideButton = &make("Button", kSlideAt, &d);
        slide->readyPopup = &make("Popup", {0, 4, 10}, &d);
        slide->readyPopup->setLocalScale(eng::Vec3(1.5f));
        const eng::Vec3 path[] = {{0, 0, 13}, {4, 0, 16}, {8, 0, 16}, {10, 0, 12}};
        for (int i = 0; i < 4; ++i) slide->slidePos.emplace_back(&make("W" + std::to_string(i), path[i], &d));
        eng::Object& body = make("Body", kSlideAt, &d);
        actions[0]->resultObj = &d;
        actions[0]->body = &body;
        for (int k = 1; k < 3; ++k) actions[k]->resultObj = &make("Next" + std::to_string(k), {-20, 0, 0}, nullptr, false);

        cm->moneyMultiplier = opt.moneyMultiplier;
        p.setActive(true);
        w.endBatch();
        cm->moneyMultiplier = opt.moneyMultiplier;  // its wake read the stored task bonus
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
    // Steers the joystick toward `target` (ground plane) until the player is within `near` of it,
    // then lets go. True when it got there within `limit` seconds.
    bool walkTo(eng::Vec3 target, float near = 0.4f, double limit = 10) {
        const bool there = runUntil(
            [&] {
                eng::Vec3 d = target - player->position();
                d.y = 0;
                if (glm::length(d) <= near) return true;
                const eng::Vec3 n = glm::normalize(d);
                engine->input().setJoystick(eng::Vec2(n.x, n.z));
                return false;
            },
            limit);
        engine->input().release();
        frames(2);
        return there;
    }
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (auto& e : fptest::eventsOfType(dataDir / "events.jsonl", "event")) out.push_back(e["name"]);
        return out;
    }
    int alive() const {
        int n = 0;
        for (const fp::DropSlideConsumer* c : world().findObjectsOfType<fp::DropSlideConsumer>()) n += c != nullptr;
        return n;
    }
    eng::World& world() const { return engine->world(); }
};

}  // namespace droptest
