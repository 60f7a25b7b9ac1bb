#pragma once
// A small level built in code for the pay-in zone tests, the way a level scene is made: the save,
// the game manager, the event sender, the sound player, a pool with the flying note (5) and the
// unlock effect (6), the zone checker, a ground, the player (joystick, stack, wallet) and pay-in
// zones, all built in one batch so that they wake together in execution order. reload() builds
// the same scene again over the same stored preferences, as a restart of the application does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/CheckBuying.h"
#include "economy/IAction.h"
#include "economy/Purchase.h"
#include "engine/BoxCollider.h"
#include "engine/CharacterMover.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/JoystickMovement.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/PreferenceStore.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "frame/AutoSave.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "frame/ObjectPool.h"
#include "frame/SoundManager.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"
#include "tests/frame/FrameTestSupport.h"

namespace paytest {

// An action that counts its calls. A one-off purchase finishes its zone; an upgrade sets the next
// price (as the upgrade actions do) until `levels` are sold.
class CountingAction : public eng::ComponentOf<CountingAction>, public fp::IAction {
public:
    int checks = 0;
    int results = 0;
    std::vector<int> nextPrices;  // upgrade: the prices of the levels after the first
    std::string name = "TestBuy";

    void Check() override { ++checks; }
    void Result() override {
        ++results;
        fp::Purchase* z = get<fp::Purchase>();
        if (!z) return;
        if (z->isUpgrade && results <= static_cast<int>(nextPrices.size())) {
            z->price = nextPrices[static_cast<std::size_t>(results - 1)];
            z->ShowPrice();
            return;
        }
        z->isFinish = true;
        if (fp::GameManager* gm = fp::GameManager::gm) {
            auto& list = gm->purchaseList;
            list.erase(std::remove(list.begin(), list.end(), eng::Ref<fp::Purchase>(z)), list.end());
        }
    }
    const std::string& eventName() const override { return name; }
};

struct ZoneSpec {
    std::string name;
    eng::Vec3 at;
    int price = 10;
    bool isUpgrade = false;
    eng::Vec3 size{2, 2, 2};
    std::vector<int> nextPrices;
};

struct PayInRig {
    static constexpr float kStep = 0.02f;  // one physics step per frame

    fptest::TempDir dir;
    std::unique_ptr<eng::Engine> engine;
    std::vector<ZoneSpec> specs;
    bool stackable = false;
    // Called inside the batch, after the zones exist: more scene objects.
    std::function<void(PayInRig&)> extend;

    fp::GameManager* gm = nullptr;
    fp::CheckBuying* checker = nullptr;
    fp::ObjectPool* pool = nullptr;
    eng::Object* player = nullptr;
    fp::PlayerInventory* inv = nullptr;
    fp::PlayerManager* pm = nullptr;
    std::vector<fp::Purchase*> zones;

    explicit PayInRig(std::vector<ZoneSpec> zoneSpecs, eng::AdsMode ads = eng::AdsMode::None, std::string cohort = "")
        : specs(std::move(zoneSpecs)) {
        eng::EngineConfig cfg = fptest::configFor(dir, std::move(cohort));
        cfg.ads = ads;
        cfg.memoryPrefs = true;
        engine = std::make_unique<eng::Engine>(std::move(cfg));
    }

    eng::World& world() { return engine->world(); }
    eng::PreferenceStore& prefs() { return engine->prefs(); }
    eng::Input& input() { return engine->input(); }
    std::filesystem::path eventsFile() const { return dir.path / "events.jsonl"; }
    std::vector<std::string> eventNames() const {
        std::vector<std::string> out;
        for (auto& e : fptest::eventsOfType(eventsFile(), "event")) out.push_back(e["name"].get<std::string>());
        return out;
    }

    fp::Purchase& zone(std::size_t i) { return *zones.at(i); }
    CountingAction& action(std::size_t i) { return *zones.at(i)->object().get<CountingAction>(); }
    eng::TextLabel& label(std::size_t i) { return *zones.at(i)->priceText; }

    eng::Object& makeZone(const ZoneSpec& s) {
        eng::Object& o = world().create(s.name);
        o.tag = "Purchase";
        o.setPosition(s.at);
        auto& trigger = o.add<eng::BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = s.size;
        auto& z = o.add<fp::Purchase>();
        z.price = s.price;
        z.isUpgrade = s.isUpgrade;
        z.priceText = &world().create("Price", &o).add<eng::TextLabel>();
        z.bubbleText = &world().create("Bubble", &o);
        z.bubbleText->setLocalPosition(eng::Vec3(0, 2, 0));
        return o;
    }

    // Builds the scene; the player stands at the origin, `coins` in the wallet.
    void build(int coins = -1) {
        if (coins >= 0) prefs().setInt("playerMoney", coins);
        zones.clear();
        eng::World& w = world();
        w.beginBatch();
        w.create("AutoSave").add<fp::AutoSave>();
        gm = &w.create("GameManager").add<fp::GameManager>();
        w.create("Events").add<fp::CustomEventManager>();
        w.create("Sound").add<fp::SoundManager>();
        eng::Object& poolObject = w.create("ObjectPool");
        pool = &poolObject.add<fp::ObjectPool>();
        pool->objects.resize(fp::ObjectPool::kUnlockEffect + 1);
        pool->amountPool.assign(fp::ObjectPool::kUnlockEffect + 1, 0);
        pool->objects[fp::ObjectPool::kPayInNote] = &w.create("FlyingNote", nullptr, false);
        pool->amountPool[fp::ObjectPool::kPayInNote] = 3;
        pool->objects[fp::ObjectPool::kUnlockEffect] = &w.create("UnlockEffect", nullptr, false);
        pool->amountPool[fp::ObjectPool::kUnlockEffect] = 1;
        checker = &w.create("CheckBuying").add<fp::CheckBuying>();
        eng::Object& ground = w.create("Ground");
        ground.setPosition(eng::Vec3(0, -0.5f, 0));
        ground.add<eng::BoxCollider>().size = eng::Vec3(200, 1, 200);
        for (const ZoneSpec& s : specs) {
            eng::Object& o = makeZone(s);
            o.add<CountingAction>().nextPrices = s.nextPrices;
            zones.push_back(o.get<fp::Purchase>());
        }
        if (extend) extend(*this);
        eng::Object& p = w.create("Player");
        p.tag = "Player";
        p.add<eng::CharacterMover>();
        p.add<eng::JoystickMovement>().turnSpeed = 0;
        inv = &p.add<fp::PlayerInventory>();
        pm = &p.add<fp::PlayerManager>();
        inv->isPlayer = true;
        inv->item = &w.create("Stack", &p);
        inv->item2 = &w.create("Tickets", &p);
        inv->moneyStackWidth = 2;
        inv->moneyStackHeight = 10;
        pm->isMoneyStackable = stackable;
        player = &p;
        w.endBatch();
        run(kStep);
    }

    // The application goes and starts again: the scene is built anew over the stored values.
    void reload() {
        engine->goToBackground();
        world().destroyScene();
        engine->physics().clear();
        engine->comeBack();
        build();
    }

    // Frames of one physics step each for `seconds` of game time.
    void run(float seconds) {
        const int n = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < n; ++i) engine->runFrame(kStep);
    }
    // Runs until `done` or `seconds` have passed; true when done.
    template <class F>
    bool runUntil(F&& done, float seconds) {
        const int n = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < n; ++i) {
            if (done()) return true;
            engine->runFrame(kStep);
        }
        return done();
    }

    // Holds the joystick toward z until the player is past it, then lets go (the player stands still).
    void walkTo(float z) {
        const float dir = z > player->position().z ? 1.0f : -1.0f;
        input().setJoystick(eng::Vec2(0, dir));
        for (int i = 0; i < 1000 && (player->position().z - z) * dir < 0; ++i) engine->runFrame(kStep);
        input().release();
    }
    // Walks onto zone `i` and stands there.
    void stepOn(std::size_t i) { walkTo(zones.at(i)->object().position().z); }
};

}  // namespace paytest
