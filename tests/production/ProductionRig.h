#pragma once
// A small level built in code for the production tests: a game manager, the item pool with the box
// template at slot 9, a player-like bearer, a box area, a pump with its zones and anchors, and a
// trash can, each zone tagged as the player's zone handling expects. The bearer is moved by setting
// its position; a stand-in for the player's zone handling calls the zones' operations on every
// physics step, with the player's room rule (fewer items than maxItem).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Collision.h"
#include "engine/Engine.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/ParticleEffect.h"
#include "engine/PreferenceStore.h"
#include "engine/SpriteLabel.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "frame/AutoSave.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "frame/ObjectPool.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "production/BoxzoneManager.h"
#include "production/Producer.h"
#include "production/ProductionComponents.h"
#include "production/PumpObject.h"
#include "production/Trash.h"
#include "tests/frame/FrameTestSupport.h"

namespace prodtest {

// The player's zone handling for the production zones, reduced to what these tests need. The bearer
// walks as the player does (an agent, for physics), so the still zones meet it wherever it is put.
class ZoneUser : public eng::ComponentOf<ZoneUser>, public eng::AgentMarker {
public:
    bool standingStill = true;
    fp::PlayerInventory* inv() const { return get<fp::PlayerInventory>(); }
    bool hasRoom() const { return static_cast<int>(inv()->items.size()) < inv()->maxItem; }

    void onTriggerEnter(eng::Collider& zone) override {
        if (zone.object().tag == "BoxArea") zone.object().getInParent<fp::BoxzoneManager>()->playerInside = true;
    }
    void onTriggerStay(eng::Collider& zone) override {
        eng::Object& z = zone.object();
        if (z.tag == "BoxArea" && hasRoom()) z.getInParent<fp::BoxzoneManager>()->GetItem(*inv());
        if (z.tag == "InputArea" && !inv()->items.empty()) z.getInParent<fp::Producer>()->AddObject(inv()->items, nullptr);
        if (z.tag == "OutputArea" && hasRoom()) z.parent()->get<fp::Producer>()->GetItem(*inv(), 0);
        if (z.tag == "Trash" && standingStill) z.getInParent<fp::Trash>()->DeleteObject(inv()->items);
    }
    void onTriggerExit(eng::Collider& zone) override {
        if (zone.object().tag == "BoxArea") zone.object().getInParent<fp::BoxzoneManager>()->CloseLoadingUI();
    }
};

struct Options {
    bool memoryPrefs = true;       // false: the preference store lives in the rig's data folder
    bool bonusLevel = false;
    float prodMultipleReward = 1;
    float boxMultiple = 1;
    // Runs inside the build's batch, after the rig's objects exist and before anything wakes.
    std::function<void(struct Rig&, eng::World&)> extend;
};

inline const eng::Vec3 kBoxAreaAt{10, 0, 0};
inline const eng::Vec3 kPumpAt{20, 0, 0};
inline const eng::Vec3 kTrashAt{30, 0, 0};
inline const eng::Vec3 kAway{-50, 0, 0};
inline const std::string kPumpKey = "(20.0, 0.0, 0.0)";

struct Rig {
    eng::Engine* engine = nullptr;
    fp::GameManager* gm = nullptr;
    eng::Object* boxTemplate = nullptr;
    eng::Object* floatTemplate = nullptr;
    eng::Object* player = nullptr;
    fp::PlayerInventory* inventory = nullptr;
    ZoneUser* zoneUser = nullptr;
    fp::BoxzoneManager* boxArea = nullptr;
    eng::Object* coolDown = nullptr;
    fp::Producer* pump = nullptr;
    fp::PumpObject* building = nullptr;
    eng::TextLabel* bubbleText = nullptr;
    eng::Object* inputArea = nullptr;
    eng::Object* outputArea = nullptr;
    fp::Trash* trash = nullptr;
    eng::ParticleEffect* trashEffect = nullptr;

    static eng::BoxCollider& trigger(eng::Object& o, float size) {
        auto& c = o.add<eng::BoxCollider>();
        c.isTrigger = true;
        c.size = eng::Vec3(size);
        return c;
    }

    // Builds the level into `e` as one batch, so it wakes together in execution order.
    void build(eng::Engine& e, const Options& opt) {
        engine = &e;
        fp::registerProductionComponents(e.registry());
        eng::World& w = e.world();
        w.beginBatch();

        w.create("Save").add<fp::AutoSave>();
        w.create("Events").add<fp::CustomEventManager>();
        eng::Object& manager = w.create("GameManager");
        gm = &manager.add<fp::GameManager>();
        gm->isBonusLevel = opt.bonusLevel;

        // Templates, inactive at the root.
        boxTemplate = &w.create("BoxTemplate", nullptr, false);
        auto& boxKind = boxTemplate->add<fp::ObjectType>();
        boxKind.type = fp::Types::BOX;
        boxKind.objectHeight = 0.4f;
        eng::Object& lid = w.create("Lid", boxTemplate);
        w.create("Base", &lid);
        w.create("FlapA", &lid).setLocalEuler(eng::Vec3(0, 90, 0));
        w.create("FlapB", &lid).setLocalEuler(eng::Vec3(0, -90, 0));

        floatTemplate = &w.create("SingleRingTemplate", nullptr, false);
        auto& floatKind = floatTemplate->add<fp::ObjectType>();
        floatKind.type = fp::Types::SINGLERING;
        floatKind.objectHeight = 0.3f;
        w.create("Model", floatTemplate).add<eng::Animator>();

        eng::Object& deflated = w.create("DeflatedTemplate", nullptr, false);
        auto& deflatedKind = deflated.add<fp::ObjectType>();
        deflatedKind.type = fp::Types::DEFLATED_pink;
        deflatedKind.objectHeight = 0.1f;

        eng::Object& poolObject = w.create("Pool");
        auto& pool = poolObject.add<fp::ObjectPool>();
        pool.objects.resize(fp::ObjectPool::kBox + 1);
        pool.amountPool.assign(fp::ObjectPool::kBox + 1, 0);
        pool.objects[fp::ObjectPool::kBox] = boxTemplate;
        pool.amountPool[fp::ObjectPool::kBox] = 4;

        // The bearer.
        player = &w.create("Player");
        player->tag = "Player";
        player->setPosition(kAway);
        player->add<eng::BoxCollider>().size = eng::Vec3(0.5f);
        eng::Object& holder = w.create("Holder", player);
        inventory = &player->add<fp::PlayerInventory>();
        inventory->isPlayer = true;
        inventory->maxItem = 5;
        inventory->item = &holder;
        inventory->itemPos = eng::Vec3(0, 1, 0);
        zoneUser = &player->add<ZoneUser>();

        // The box area with its cool-down ring.
        eng::Object& area = w.create("BoxArea");
        area.tag = "BoxArea";
        area.setPosition(kBoxAreaAt);
        trigger(area, 2);
        boxArea = &area.add<fp::BoxzoneManager>();
        coolDown = &w.create("CoolDown", &area, false);
        boxArea->coolDownImage = &coolDown->add<eng::SpriteLabel>();

        // The pump and its parts.
        eng::Object& pumpObject = w.create("Pump");
        pumpObject.setPosition(kPumpAt);
        pump = &pumpObject.add<fp::Producer>();
        building = &pumpObject.add<fp::PumpObject>();
        auto part = [&](const char* name, eng::Vec3 local) -> eng::Object& {
            eng::Object& o = w.create(name, &pumpObject);
            o.setLocalPosition(local);
            return o;
        };
        inputArea = &part("InputArea", {0, 0, -3});
        inputArea->tag = "InputArea";
        trigger(*inputArea, 2);
        outputArea = &part("OutputArea", {0, 0, 3});
        outputArea->tag = "OutputArea";
        trigger(*outputArea, 2);
        pump->inputArea = inputArea;
        pump->outputArea = outputArea;
        pump->inputPos = &part("InputPos", {0, 0, -2});
        pump->outputPos = &part("OutputPos", {1, 0, 2});
        pump->transformPos = &part("TransformPos", {0, 1, -1});
        pump->pumpTransform = &part("PumpTransform", {0, 1, 0});
        eng::Object& bubble = part("Bubble", {0, 3, -2});
        bubbleText = &w.create("Text", &bubble).add<eng::TextLabel>();
        pump->inputCapacityBubble = &bubble;
        pump->deflatedObject = &deflated;
        pump->product = &floatKind;
        pump->pumpEffect = &part("PumpFx", {0, 2, 0}).add<eng::ParticleEffect>();
        pump->boxDisolveEffect = &part("DissolveFx", {0, 2, -1}).add<eng::ParticleEffect>();
        building->pumpRing = &part("Ring", {0, 1, 0});
        building->pumpHandle = &part("Handle", {0, 2, 0});
        building->conveyer = &part("Conveyor", {0, 0.5f, -0.5f}).add<eng::MeshRenderer>();
        building->pumpSound = "pump";
        for (auto* fx : {pump->pumpEffect.get(), pump->boxDisolveEffect.get()}) fx->playOnAwake = false;

        // The trash can.
        eng::Object& can = w.create("Trash");
        can.tag = "Trash";
        can.setPosition(kTrashAt);
        trigger(can, 2);
        trash = &can.add<fp::Trash>();
        trashEffect = &w.create("TrashFx", &can).add<eng::ParticleEffect>();
        trashEffect->playOnAwake = false;
        trash->trashEffect = trashEffect;

        if (opt.extend) opt.extend(*this, w);
        w.endBatch();
        gm->prodMultipleReward = opt.prodMultipleReward;
        gm->boxMultiple = opt.boxMultiple;
    }

    // ---- driving ----
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame(1.0f / 60.0f);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    void standAt(eng::Vec3 p) { player->setPosition(p); }

    // ---- reading ----
    int carried(fp::Types::Type kind) const {
        int n = 0;
        for (auto& it : inventory->items) n += it && it->type == kind;
        return n;
    }
    int stored(const std::string& suffix) const { return engine->prefs().getInt(kPumpKey + suffix, -1); }
    // A fresh item of `kind` put on the bearer's stack, as if it had been handed over.
    fp::ObjectType* give(fp::Types::Type kind) {
        eng::Object& o = engine->world().instantiate(kind == fp::Types::BOX ? *boxTemplate : *floatTemplate);
        o.setActive(true);
        o.setParent(inventory->item.get(), false);
        auto* t = o.get<fp::ObjectType>();
        inventory->items.push_back(t);
        return t;
    }
};

// An engine with its own data folder and the rig built into it.
struct RigEngine {
    fptest::TempDir dir;
    std::unique_ptr<eng::Engine> engine;
    Rig rig;

    explicit RigEngine(Options opt = {}, const std::function<void(eng::Engine&)>& beforeBuild = {}) {
        start(opt, beforeBuild);
    }
    ~RigEngine() { stop(); }

    void start(const Options& opt, const std::function<void(eng::Engine&)>& beforeBuild = {}) {
        eng::EngineConfig cfg;
        cfg.dataDir = dir.path;
        cfg.memoryPrefs = opt.memoryPrefs;
        engine = std::make_unique<eng::Engine>(std::move(cfg));
        if (beforeBuild) beforeBuild(*engine);
        rig = Rig{};
        rig.build(*engine, opt);
        rig.frames(1);  // every component has started
    }
    // The game is closed as a phone closes it, and the engine goes.
    void stop() {
        if (!engine) return;
        engine->quit();
        engine.reset();
    }
};

}  // namespace prodtest
