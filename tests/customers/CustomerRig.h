#pragma once
// A small park built in code for the customer tests: ground the agents walk on, a game manager, an
// item pool (ride effect, splash, passive money notes), an exit, one slide under a slide manager
// with its bubble, a cash register with its queue point, a customer group, and customers made as
// the group makes them. Preferences are in memory unless a data folder is given (restarts).
//
//            exit (-15, 0, -15)
//   slide: top (0, 0, 4) · waypoints (0, 0.5, 8) → (0, 0.3, 12) → (0, 0, 16) → (2, 0, 18)
//   register (10, 0, 10), queue point (10, 0, 7) facing +z: the queue runs toward −z
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "customers/CashRegister.h"
#include "customers/Consumer.h"
#include "customers/ConsumerGroup.h"
#include "customers/Mission.h"
#include "customers/MoodController.h"
#include "customers/SlideController.h"
#include "customers/SlideManager.h"
#include "economy/MoneyMover.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/NavAgent.h"
#include "engine/NavSurface.h"
#include "engine/Object.h"
#include "engine/ParticleEffect.h"
#include "engine/PreferenceStore.h"
#include "engine/SphereCollider.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/ObjectPool.h"
#include "frame/ObjectType.h"

namespace fptest {

// A data folder of the running test's own, removed when it goes.
struct CustomerDir {
    std::filesystem::path path;
    CustomerDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path = std::filesystem::temp_directory_path() / ("fp-customers-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~CustomerDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct CustomerRig {
    static constexpr float kFrame = 1.0f / 60.0f;

    std::unique_ptr<eng::Engine> engine;
    fp::GameManager* gm = nullptr;
    fp::ObjectPool* pool = nullptr;
    eng::Object* exit = nullptr;
    fp::SlideManager* manager = nullptr;
    fp::SlideController* slide = nullptr;
    fp::CashRegister* reg = nullptr;
    fp::ConsumerGroup* group = nullptr;
    std::vector<int> served;  // CustomerServed counts reported

    // `dataDir` empty: preferences in memory. `configure` sets scene values before anything wakes.
    explicit CustomerRig(const std::filesystem::path& dataDir = {}) { build(dataDir, [](CustomerRig&) {}); }
    template <class F>
    CustomerRig(const std::filesystem::path& dataDir, F&& configure) {
        build(dataDir, configure);
    }
    ~CustomerRig() {
        fp::Consumer::CustomerServed = nullptr;
        fp::Consumer::VipCustomerServed = nullptr;
    }

    eng::World& world() { return engine->world(); }
    eng::PreferenceStore& prefs() { return engine->prefs(); }

    template <class F>
    void build(const std::filesystem::path& dataDir, F&& configure) {
        eng::EngineConfig cfg;
        cfg.memoryPrefs = dataDir.empty();
        cfg.dataDir = dataDir;
        engine = std::make_unique<eng::Engine>(std::move(cfg));
        fp::Consumer::CustomerServed = [this](int n) { served.push_back(n); };
        world().beginBatch();

        gm = &world().create("GameManager").add<fp::GameManager>();
        eng::Object& ground = world().create("Ground");
        ground.setLocalScale(eng::Vec3(60, 1, 60));
        ground.setPosition(eng::Vec3(0, -0.5f, 0));
        ground.add<eng::NavSurface>();

        // Templates, kept inactive as in the scenes.
        eng::Object& templates = world().create("Templates", nullptr, false);
        eng::Object& ride = world().create("RideEffect", &templates);
        ride.add<eng::ParticleEffect>();
        eng::Object& splash = world().create("Splash", &templates);
        splash.add<eng::ParticleEffect>();
        eng::Object& note = world().create("MoneyNote", &templates);
        note.add<fp::ObjectType>().type = fp::Types::Money;
        note.add<fp::MoneyMover>().pasiveMoney = true;
        auto& sphere = note.add<eng::SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.5f;
        eng::Object& p = world().create("Pool", nullptr, false);
        pool = &p.add<fp::ObjectPool>();
        pool->objects = {nullptr, &ride, &splash};
        pool->amountPool = {0, 1, 1};
        pool->moneys = {&note};
        pool->amountPoolForMoney = {20};
        p.setActive(true);

        exit = &world().create("Exit");
        exit->tag = "ExitLocation";
        exit->setPosition(eng::Vec3(-15, 0, -15));

        // The slide and its manager.
        eng::Object& sm = world().create("SlideManager");
        manager = &sm.add<fp::SlideManager>();
        eng::Object& s = world().create("Slide1", &sm, false);
        s.add<fp::Mission>();
        slide = &s.add<fp::SlideController>();
        auto point = [&](const char* name, eng::Vec3 at) {
            eng::Object& o = world().create(name, &s);
            o.setPosition(at);
            return &o;
        };
        slide->topPos = point("Top", eng::Vec3(0, 0, 4));
        slide->ringPos1 = point("Stack", eng::Vec3(3, 0, 2));
        slide->slidePos = {point("W0", eng::Vec3(0, 0.5f, 8)), point("W1", eng::Vec3(0, 0.3f, 12)),
                           point("W2", eng::Vec3(0, 0, 16)), point("W3", eng::Vec3(2, 0, 18))};
        eng::Object& bubble = world().create("Bubble", &s);
        for (int i = 0; i < 3; ++i) {
            slide->bubbles.push_back(&world().create("Bubble" + std::to_string(i + 1), &bubble, false));
            eng::Object& t = world().create("Count" + std::to_string(i), &bubble, false);
            slide->tasksText.push_back(&t.add<eng::TextLabel>());
            slide->spritePos.push_back(point(("IconPos" + std::to_string(i)).c_str(), eng::Vec3(float(i), 5, 3)));
        }
        slide->singleSprite = &world().create("SingleIcon", &bubble, false);
        slide->multiSprite = &world().create("MultiIcon", &bubble, false);
        slide->waterMelonSprite = &world().create("WatermelonIcon", &bubble, false);
        slide->bananaSprite = &world().create("BananaIcon", &bubble, false);
        slide->unicornSprite = &world().create("UnicornIcon", &bubble, false);
        manager->slides = {slide};

        // The register.
        eng::Object& r = world().create("CashRegister", nullptr, false);
        r.setPosition(eng::Vec3(10, 0, 10));
        reg = &r.add<fp::CashRegister>();
        eng::Object& q = world().create("QueuePoint");
        q.setPosition(eng::Vec3(10, 0, 7));
        reg->queueLoc = &q;
        eng::Object& pile = world().create("Pile", &r);
        pile.setLocalPosition(eng::Vec3(0, 1, 0));
        reg->moneySpawnPos = &pile;

        // The group the customers belong to.
        eng::Object& g = world().create("Group", nullptr, false);
        g.setPosition(eng::Vec3(-2, 0, 4));
        g.add<fp::Mission>();
        group = &g.add<fp::ConsumerGroup>();

        configure(*this);
        s.setActive(true);
        r.setActive(true);
        g.setActive(true);
        world().endBatch();
        group->cashRegister = reg;
        group->slideManager = manager;
        run(kFrame);
    }

    // A customer made as the group makes one: at `at`, stopping distance `stop`, in the group.
    // With `kind` it wishes for one float of it (state WAIT); without, it is a partner (EMPTY).
    fp::Consumer& customer(eng::Vec3 at, float stop, fp::Types::Type kind = fp::Types::SINGLERING, bool wishes = true,
                           int gold = 12) {
        eng::Object& o = world().create("Customer", nullptr, false);
        o.tag = "Consumer";
        o.setPosition(at);
        auto& agent = o.add<eng::NavAgent>();
        o.add<fp::Mission>();
        auto& c = o.add<fp::Consumer>();
        eng::Object& body = world().create("Body", &o);
        body.add<eng::Animator>();
        eng::Object& mood = world().create("Mood", &o);
        auto& mc = mood.add<fp::MoodController>();
        eng::Object& fx = world().create("GotFloat", &mood);
        auto& pe = fx.add<eng::ParticleEffect>();
        pe.playOnAwake = false;
        mc.customerGetFloatParticleSystem = {&pe};
        o.setActive(true);
        agent.setStoppingDistance(stop);
        c.stoppingDistance = stop;
        c.myGroup = group;
        c.goldAwardValue = gold;
        c.slide = slide;
        group->consumers.emplace_back(&c);
        if (wishes) {
            c.mission->tasks->push_back(fp::BotTask{kind, 1, 0});
            c.mission->state = fp::Mission::State::WAIT;
        }
        return c;
    }

    // The group stands at the slide wishing for `wishes`, as after its walk to it.
    void groupAtSlide(std::vector<fp::BotTask> wishes) {
        *group->mission->tasks = std::move(wishes);
        slide->mission->ShareTasks(*group->mission);
        slide->group = group;
        slide->isEmpty = false;
        group->slide = slide;
        group->state = fp::ConsumerGroup::State::READY;
        slide->WriteTask(*slide->mission->tasks, true);
    }

    // An item of kind `t` in the world (not yet on any stack).
    fp::ObjectType& item(fp::Types::Type t, eng::Vec3 at = eng::Vec3(20, 0, 20)) {
        eng::Object& o = world().create(std::string(fp::Types::name(t)));
        o.setPosition(at);
        auto& ot = o.add<fp::ObjectType>();
        ot.type = t;
        ot.objectHeight = 0.5f;
        return ot;
    }

    // A float put straight onto the slide's stack.
    fp::ObjectType& onStack(fp::Types::Type t) {
        fp::ObjectType& f = item(t, slide->StackSlot(static_cast<int>(slide->inputObjects.size())));
        slide->inputObjects.emplace_back(&f);
        return f;
    }

    void run(float seconds) {
        const int n = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < n; ++i) engine->runFrame(kFrame);
    }
    // Runs until `done()` or `limit` seconds of game time; true when done.
    template <class F>
    bool runUntil(F&& done, float limit) {
        for (float t = 0; t < limit; t += kFrame) {
            if (done()) return true;
            engine->runFrame(kFrame);
        }
        return done();
    }
};

}  // namespace fptest
