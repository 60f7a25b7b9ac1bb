/*
 * Builds a small working level in code, starts it and gives the tests plain pointers into it. The
 * constructor does all of this: engine and stored values first, then the objects, wired together
 * inside one world batch, then one frame so that restores are done before a test looks. Tests go
 * on by calling Result() on a buy component and running frames of 1/60 second, and read results
 * from prefs(), hires and events(). The pointers lead into the engine's world, so they are good
 * only until stop().
 */
#pragma once
// A small level built in code for the worker tests, with the shipped worker templates
// (content/prefabs/Carrier.json, Pumper.json, Cashier.json): ground the agents walk on, the save,
// the event manager, a game manager, an item pool (boxes at slot 9), a player standing aside, the
// box area, pumps, slides under one slide manager, the register with its queue point and player
// spot, the placed cashier, and the hire and upgrade zones of every worker kind.
//
//   box area (0, 0, 0) · the carriers' idle point (−10, 2, 0)
//   pump k  (10 + 10k, 0, −10): input zone 3 behind (−z), output zone 3 in front (+z)
//   slide k (10 + 10k, 0, 12): delivery zone 3 in front (−z), stack base 2 to the right
//   register (−20, 0, 15): player spot (−20, 0, 12), queue point (−20, 0, 18)
//   zones along z = −20: carrier hire (−10) and upgrade (−7), pumper hire (0) and upgrade (3),
//   cashier (10); spawn point (−5, 0, −15); the player at (−25, 0, −25)
//
// Stored values given in Options are written before anything wakes, as a reload would find them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "customers/CashRegister.h"
#include "customers/Mission.h"
#include "customers/SlideController.h"
#include "customers/SlideManager.h"
#include "economy/BuyCarrierServer.h"
#include "economy/BuyCashier.h"
#include "economy/BuyPumperServer.h"
#include "economy/Purchase.h"
#include "economy/ServerUpgrade.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/MeshRenderer.h"
#include "engine/NavAgent.h"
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
#include "frame/ObjectType.h"
#include "frame/PositionText.h"
#include "player/PlayerInventory.h"
#include "production/BoxzoneManager.h"
#include "production/Producer.h"
#include "production/PumpObject.h"
#include "tests/frame/FrameTestSupport.h"
#include "workers/CarrierServer.h"
#include "workers/CashierServer.h"
#include "workers/PumperServer.h"
#include "workers/ServerStats.h"

namespace workertest {

struct PumpDef {
    fp::Types::Type kind = fp::Types::SINGLERING;
    int boxes = 0;   // stored input stock
    int floats = 0;  // stored output stock
};

// Read once, while a rig is built. Changing it later affects only rigs built from it afterwards,
// which is how a test moves on to the next level.
struct Options {
    std::vector<PumpDef> pumps{PumpDef{}};
    int slides = 2;
    std::string cohort;
    int playerLevel = 1;
    std::map<std::string, std::string> strings;  // stored strings, e.g. {"CarrierisSold", "1_3"}
    std::map<std::string, int> ints;             // stored ints, e.g. {"CashierSold", 1}
    bool memoryPrefs = true;
};

// Pump 0 stands at x = 10 and pump 1 at x = 20. Slides use the same x, so pump k faces slide k
// across the box area's row.
inline eng::Vec3 pumpAt(int k) { return {10.0f + 10.0f * static_cast<float>(k), 0, -10}; }
inline eng::Vec3 slideAt(int k) { return {10.0f + 10.0f * static_cast<float>(k), 0, 12}; }
inline const eng::Vec3 kBoxAreaAt{0, 0, 0};
inline const eng::Vec3 kSpawnAt{-5, 0, -15};
inline const eng::Vec3 kPlayerAt{-25, 0, -25};
inline const eng::Vec3 kRegisterSpot{-20, 0, 12};

// Horizontal distance: agents stand on the ground whatever height their goal has.
inline float flatDistance(eng::Vec3 a, eng::Vec3 b) { return glm::length(eng::Vec2(a.x - b.x, a.z - b.z)); }

// Both pointers belong to one object, as purchase is a component on it. Neither is owned here.
struct Zone {
    eng::Object* object = nullptr;
    fp::Purchase* purchase = nullptr;
};

// Can be neither copied nor moved, because it declares a destructor and holds a unique_ptr. The
// hire hook depends on that, since it captures `this`. The hook is one global slot, so a second
// rig built while the first still runs takes it over, and stopping either one empties it.
struct Rig {
    static constexpr float kFrame = 1.0f / 60.0f;

    // Each rig of a test has a folder of its own: a second rig must not wipe the first one's.
    static std::string nextFolder() {
        // Counts over the whole process, giving workers0, workers1 and so on, so no name comes
        // back in a later test of the same run.
        static int made = 0;
        return "workers" + std::to_string(made++);
    }
    // Has to be declared before dataDir: members are initialised in this order, and the first
    // constructor reads dir.path for dataDir. The constructor that is given a folder makes this
    // directory too but does not work in it.
    fptest::TempDir dir{nextFolder()};
    std::unique_ptr<eng::Engine> engine;
    fp::GameManager* gm = nullptr;
    eng::Object* player = nullptr;
    fp::BoxzoneManager* boxArea = nullptr;
    // Index k matches Options::pumps[k] and pumpAt(k).
    std::vector<fp::Producer*> pumps;
    fp::SlideManager* slideManager = nullptr;
    std::vector<fp::SlideController*> slides;
    fp::CashRegister* reg = nullptr;
    fp::CashierServer* cashier = nullptr;
    Zone carrierHire, carrierUpgradeZone, pumperHire, pumperUpgradeZone, cashierHire;
    fp::BuyCarrierServer* buyCarrier = nullptr;
    fp::BuyPumperServer* buyPumper = nullptr;
    fp::BuyCashier* buyCashier = nullptr;
    fp::ServerUpgrade* carrierUpgrade = nullptr;
    fp::ServerUpgrade* pumperUpgrade = nullptr;
    // Type 0 is a carrier hire and 2 a cashier hire, in the order they happened.
    std::vector<int> hires;  // types counted by the hire hook

    std::filesystem::path dataDir;  // the preference store, save file and event log of this run

    explicit Rig(Options opt = {}) : dataDir(dir.path) { build(opt); }
    // A run on `folder`, as the game started again on the same phone.
    Rig(Options opt, std::filesystem::path folder) : dataDir(std::move(folder)) { build(opt); }
    ~Rig() { stop(); }

    eng::World& world() { return engine->world(); }
    eng::PreferenceStore& prefs() { return engine->prefs(); }

    // May be called more than once, as the destructor calls it again after a test has done so. The
    // hook is cleared because its lambda would otherwise outlive the rig it points to. Afterwards
    // the object and component pointers, world() and prefs() must not be used, while dataDir,
    // hires and events() still work.
    void stop() {
        if (!engine) return;
        engine->quit();
        engine.reset();
        fp::HireServerHook::HireServer = nullptr;
    }

    static eng::BoxCollider& trigger(eng::Object& o, float size) {
        auto& c = o.add<eng::BoxCollider>();
        c.isTrigger = true;
        c.size = eng::Vec3(size);
        return c;
    }

    // `at` is a world position even when there is a parent, unlike the offsets given to part() in
    // build(), which are local to the pump.
    eng::Object& make(const std::string& name, eng::Vec3 at, eng::Object* parent = nullptr, bool active = true) {
        eng::Object& o = world().create(name, parent, active);
        o.setPosition(at);
        return o;
    }

    // `active` is applied at creation. Hire zones start active and upgrade zones inactive, so a
    // test can tell that a restore or a hire has swapped them.
    Zone zone(const std::string& name, eng::Vec3 at, int price, bool upgrade, bool active) {
        eng::Object& o = make(name, at, nullptr, active);
        o.tag = "Purchase";
        trigger(o, 2);
        auto& p = o.add<fp::Purchase>();
        p.price = price;
        p.isUpgrade = upgrade;
        p.priceText = &world().create("Price", &o).add<eng::TextLabel>();
        return {&o, &p};
    }

    // The order matters: component types are registered before prefabs are loaded, stored values
    // are written before objects exist, and objects that others refer to are made first.
    void build(const Options& opt) {
        eng::EngineConfig cfg;
        cfg.dataDir = dataDir;
        cfg.memoryPrefs = opt.memoryPrefs;
        cfg.cohort = opt.cohort;
        cfg.contentDir = std::filesystem::path(FP_SOURCE_DIR) / "content";
        engine = std::make_unique<eng::Engine>(std::move(cfg));
        fp::registerGameComponents(engine->registry());
        // Set before the level wakes, so that a hire reported during the restore would be recorded
        // too.
        fp::HireServerHook::HireServer = [this](int type) { hires.push_back(type); };
        prefs().setInt("PlayerLevel", opt.playerLevel);
        // Written after PlayerLevel, so an "PlayerLevel" entry in opt.ints wins over
        // opt.playerLevel. The pump stock below is written last and wins over both maps.
        for (const auto& [k, v] : opt.strings) prefs().setString(k, v);
        for (const auto& [k, v] : opt.ints) prefs().setInt(k, v);
        for (std::size_t k = 0; k < opt.pumps.size(); ++k) {
            // A pump's stock is stored under the text of its position. The key must come from the
            // same pumpAt(k) that places the pump further down, or the pump would not find its
            // stock.
            const std::string at = fp::positionText(pumpAt(static_cast<int>(k)));
            prefs().setInt(at + "OldInput", opt.pumps[k].boxes);
            prefs().setInt(at + "OldOutput", opt.pumps[k].floats);
        }

        eng::SceneLoader& loader = engine->scenes().loader();
        eng::Object& carrierTemplate = loader.loadPrefabTemplate("Carrier");
        eng::Object& pumperTemplate = loader.loadPrefabTemplate("Pumper");
        eng::Object& cashierTemplate = loader.loadPrefabTemplate("Cashier");

        eng::World& w = world();
        // Components are added first and their fields filled in afterwards, often much further
        // down. The batch stays open until the last reference is set, so that nothing starts half
        // wired.
        w.beginBatch();
        w.create("Save").add<fp::AutoSave>();
        w.create("Events").add<fp::CustomEventManager>();
        gm = &w.create("GameManager").add<fp::GameManager>();
        eng::Object& ground = make("Ground", eng::Vec3(0, -0.5f, 0));
        // One unit high and centred at −0.5, the slab has its top at y = 0, the height of the
        // zones. It reaches from −50 to 50 in x and z, so pumps and slides with index 4 or more
        // would stand on its edge or beyond.
        ground.setLocalScale(eng::Vec3(100, 1, 100));
        ground.add<eng::NavSurface>();

        // Templates, inactive at the root.
        eng::Object& boxTemplate = w.create("BoxTemplate", nullptr, false);
        auto& boxKind = boxTemplate.add<fp::ObjectType>();
        boxKind.type = fp::Types::BOX;
        boxKind.objectHeight = 0.4f;
        eng::Object& lid = w.create("Lid", &boxTemplate);
        w.create("Base", &lid);
        w.create("FlapA", &lid);
        w.create("FlapB", &lid);
        eng::Object& deflated = w.create("DeflatedTemplate", nullptr, false);
        deflated.add<fp::ObjectType>().type = fp::Types::DEFLATED_pink;
        std::map<fp::Types::Type, fp::ObjectType*> floatTemplates;
        auto floatTemplate = [&](fp::Types::Type kind) {
            // Looking up a new kind inserts a null pointer, so this test covers both a first use
            // and a repeat. Pumps of the same kind share one template.
            if (!floatTemplates[kind]) {
                eng::Object& t = w.create(std::string(fp::Types::name(kind)) + "Template", nullptr, false);
                auto& ot = t.add<fp::ObjectType>();
                ot.type = kind;
                ot.objectHeight = 0.3f;
                w.create("Model", &t).add<eng::Animator>();
                floatTemplates[kind] = &ot;
            }
            return floatTemplates[kind];
        };

        eng::Object& poolObject = w.create("Pool");
        auto& pool = poolObject.add<fp::ObjectPool>();
        // Sized so that the box slot is the last index. The slots before it stay empty with an
        // amount of 0, and both vectors must keep the same length.
        pool.objects.resize(fp::ObjectPool::kBox + 1);
        pool.amountPool.assign(fp::ObjectPool::kBox + 1, 0);
        pool.objects[fp::ObjectPool::kBox] = &boxTemplate;
        pool.amountPool[fp::ObjectPool::kBox] = 8;

        player = &make("Player", kPlayerAt);
        player->tag = "Player";

        eng::Object& area = make("BoxArea", kBoxAreaAt);
        area.tag = "BoxArea";
        trigger(area, 2);
        boxArea = &area.add<fp::BoxzoneManager>();

        for (std::size_t k = 0; k < opt.pumps.size(); ++k) {
            eng::Object& po = make("Pump" + std::to_string(k), pumpAt(static_cast<int>(k)));
            auto* pump = &po.add<fp::Producer>();
            auto& building = po.add<fp::PumpObject>();
            auto part = [&](const char* name, eng::Vec3 local) -> eng::Object& {
                eng::Object& o = w.create(name, &po);
                // Local to the pump: for pump 0 at z = −10, the input zone at −3 lies at z = −13
                // and the output zone at +3 at z = −7.
                o.setLocalPosition(local);
                return o;
            };
            eng::Object& in = part("InputArea", {0, 0, -3});
            in.tag = "InputArea";
            trigger(in, 2);
            eng::Object& out = part("OutputArea", {0, 0, 3});
            out.tag = "OutputArea";
            trigger(out, 2);
            pump->inputArea = &in;
            pump->outputArea = &out;
            pump->inputPos = &part("InputPos", {0, 0, -2});
            pump->outputPos = &part("OutputPos", {1, 0, 2});
            pump->transformPos = &part("TransformPos", {0, 1, -1});
            pump->pumpTransform = &part("PumpTransform", {0, 1, 0});
            pump->deflatedObject = &deflated;
            pump->product = floatTemplate(opt.pumps[k].kind);
            pump->pumpEffect = &part("PumpFx", {0, 2, 0}).add<eng::ParticleEffect>();
            pump->boxDisolveEffect = &part("DissolveFx", {0, 2, -1}).add<eng::ParticleEffect>();
            // Switched off before the batch ends, or the effects would play as the level wakes.
            pump->pumpEffect->playOnAwake = false;
            pump->boxDisolveEffect->playOnAwake = false;
            building.pumpRing = &part("Ring", {0, 1, 0});
            building.pumpHandle = &part("Handle", {0, 2, 0});
            building.conveyer = &part("Conveyor", {0, 0.5f, -0.5f}).add<eng::MeshRenderer>();
            pumps.push_back(pump);
        }

        eng::Object& sm = w.create("SlideManager");
        slideManager = &sm.add<fp::SlideManager>();
        for (int k = 0; k < opt.slides; ++k) {
            eng::Object& s = make("Slide" + std::to_string(k), slideAt(k), &sm);
            s.add<fp::Mission>();
            auto* slide = &s.add<fp::SlideController>();
            eng::Object& holder = make("Zone", slideAt(k), &s);
            // For slide 0 at (10, 0, 12) this gives a delivery zone at (10, 0, 9) and, below, a
            // stack base at (12, 0, 12).
            eng::Object& ring = make("DeliveryZone", slideAt(k) + eng::Vec3(0, 0, -3), &holder);
            ring.tag = "InputFloatRing";
            trigger(ring, 2);
            slide->inputFloatRingArea = &ring;
            slide->topPos = &make("Top", slideAt(k) + eng::Vec3(0, 3, 2), &s);
            slide->ringPos1 = &make("Stack", slideAt(k) + eng::Vec3(2, 0, 0), &s);
            slides.push_back(slide);
            // Filled in the same order as the rig's own list, so wish(k) changes the slide that
            // the manager has at index k.
            slideManager->slides.emplace_back(slide);
        }

        // The register and the placed cashier.
        eng::Object& r = make("CashRegister", kRegisterSpot + eng::Vec3(0, 0, 3));
        reg = &r.add<fp::CashRegister>();
        reg->playerArea = &make("PlayerArea", kRegisterSpot, &r);
        reg->queueLoc = &make("QueuePoint", kRegisterSpot + eng::Vec3(0, 0, 6));
        reg->moneySpawnPos = &make("Pile", kRegisterSpot + eng::Vec3(0, 1, 3), &r);
        // The cashier is placed in the level and not made by a hire. It starts about 15.6 units
        // from the register spot, so tests have to run frames until it arrives. Making it before
        // the hire zones also puts it ahead of the restored workers in scene order, which the
        // state dump test relies on.
        eng::Object& placed = w.instantiate(cashierTemplate, eng::Vec3(-30, 0, 0), eng::Quat(1, 0, 0, 0));
        cashier = placed.get<fp::CashierServer>();

        // The zones.
        eng::Object& spawn = make("SpawnPos", kSpawnAt);
        // Upgrade zones come before the hire zones because the buy components below need pointers
        // to them. The link back, buyServerArea, can only be set once the hire zone exists.
        carrierUpgradeZone = zone("CarrierUpgrade", {-7, 0, -20}, 200, true, false);
        carrierUpgrade = &carrierUpgradeZone.object->add<fp::ServerUpgrade>();
        pumperUpgradeZone = zone("PumperUpgrade", {3, 0, -20}, 200, true, false);
        pumperUpgrade = &pumperUpgradeZone.object->add<fp::ServerUpgrade>();
        pumperUpgrade->type = 1;
        for (fp::ServerUpgrade* u : {carrierUpgrade, pumperUpgrade}) {
            eng::Object& z = u->object();
            u->levelText = &w.create("Level", &z).add<eng::TextLabel>();
            u->bubbleText = &w.create("Bubble", &z).add<eng::TextLabel>();
            u->maxText = &w.create("Max", &z, false);
            u->moneyImage = &w.create("MoneyIcon", &z);
            u->statsText = &w.create("Stats", &z);
        }
        carrierHire = zone("CarrierHire", {-10, 0, -20}, 150, false, true);
        buyCarrier = &carrierHire.object->add<fp::BuyCarrierServer>();
        buyCarrier->serverPrefab = &carrierTemplate;
        buyCarrier->spawnPos = &spawn;
        buyCarrier->upgradeArea = carrierUpgradeZone.object;
        buyCarrier->upgradeScript = carrierUpgradeZone.purchase;
        buyCarrier->serverUpgrade = carrierUpgrade;
        carrierUpgrade->buyServerArea = carrierHire.object;
        pumperHire = zone("PumperHire", {0, 0, -20}, 150, false, true);
        buyPumper = &pumperHire.object->add<fp::BuyPumperServer>();
        buyPumper->serverPrefab = &pumperTemplate;
        buyPumper->spawnPos = &spawn;
        buyPumper->upgradeArea = pumperUpgradeZone.object;
        buyPumper->upgradeScript = pumperUpgradeZone.purchase;
        pumperUpgrade->buyServerArea = pumperHire.object;
        cashierHire = zone("CashierHire", {10, 0, -20}, 100, false, true);
        buyCashier = &cashierHire.object->add<fp::BuyCashier>();
        // Given the placed cashier itself, where the other two buy components get a template to
        // make workers from.
        buyCashier->server = cashier;

        w.endBatch();
        // Lets the components start, so stored workers are already in the game manager's lists
        // when the constructor returns.
        frames(1);
    }

    // ---- driving ----
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one. 2 seconds make 120 frames.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Runs until `done()` or `limit` seconds of game time; true when done.
    template <class F>
    bool runUntil(F&& done, double limit) {
        // The condition is tested before each frame, so one that already holds costs no game time,
        // and once more after the last. A limit of 30 allows about 1800 frames.
        for (double t = 0; t < limit; t += kFrame) {
            if (done()) return true;
            engine->runFrame(kFrame);
        }
        return done();
    }

    // ---- hiring ----
    fp::CarrierServer& hireCarrier() {
        // Relies on a new worker being added at the end of the list, which is where the returned
        // reference comes from. The frame in between lets the worker start before the test uses
        // it.
        buyCarrier->Result();
        frames(1);
        return *gm->carrierServer.back();
    }
    fp::PumperServer& hirePumper() {
        buyPumper->Result();
        frames(1);
        return *gm->pumperServer.back();
    }

    // ---- wishes and stacks ----
    void wish(int slide, std::vector<fp::BotTask> tasks) {
        *slides[static_cast<std::size_t>(slide)]->mission->tasks = std::move(tasks);
        // The flag went with the old wishes. Left set, it would mark the slide as full although it
        // now has new ones.
        slides[static_cast<std::size_t>(slide)]->isFull = false;
    }
    static int count(const std::vector<eng::Ref<fp::ObjectType>>& items, fp::Types::Type kind) {
        int n = 0;
        // A Ref can be empty once its object is gone, so it is tested before its type is read and
        // counts as nothing.
        for (auto& it : items) n += it && it->type == kind;
        return n;
    }
    // Reads the log file anew on each call, so it also works after stop() and includes earlier
    // runs in the same folder. Entries of other types are left out.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (auto& e : fptest::eventsOfType(dataDir / "events.jsonl", "event")) out.push_back(e["name"]);
        return out;
    }
};

}  // namespace workertest
