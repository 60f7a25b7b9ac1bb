#pragma once
// A small level built in code for the player and money tests: an engine with preferences in
// memory, a game manager, a ground, and a player made as the scenes make it (CharacterMover,
// JoystickMovement, PlayerInventory, PlayerManager, a pile holder and a ticket holder).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/BoxCollider.h"
#include "engine/CharacterMover.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/JoystickMovement.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"

namespace fptest {

// A data folder of the running test's own, removed when it goes.
struct RigDir {
    std::filesystem::path path;
    RigDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path = std::filesystem::temp_directory_path() / ("fp-player-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~RigDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct PlayerRig {
    static constexpr float kStep = 0.02f;  // one physics step per frame

    RigDir dir;
    std::unique_ptr<eng::Engine> engine;
    fp::GameManager* gm = nullptr;
    eng::Object* player = nullptr;
    eng::Object* holder = nullptr;
    eng::Object* holder2 = nullptr;
    fp::PlayerInventory* inv = nullptr;
    fp::PlayerManager* pm = nullptr;
    eng::JoystickMovement* move = nullptr;

    PlayerRig() {
        eng::EngineConfig cfg;
        cfg.dataDir = dir.path;
        cfg.memoryPrefs = true;
        engine = std::make_unique<eng::Engine>(std::move(cfg));
        gm = &world().create("GameManager").add<fp::GameManager>();
        eng::Object& ground = world().create("Ground");
        ground.setPosition(eng::Vec3(0, -0.5f, 0));
        ground.add<eng::BoxCollider>().size = eng::Vec3(200, 1, 200);
    }

    eng::World& world() { return engine->world(); }
    eng::PreferenceStore& prefs() { return engine->prefs(); }
    eng::Input& input() { return engine->input(); }

    // The player at `at`, woken and started. Preferences it reads must be set before.
    // `configure` may set scene fields before anything wakes.
    template <class F>
    void spawnPlayer(eng::Vec3 at, F&& configure) {
        eng::Object& p = world().create("Player", nullptr, false);
        p.tag = "Player";
        p.setPosition(at);
        p.add<eng::CharacterMover>();
        move = &p.add<eng::JoystickMovement>();
        move->turnSpeed = 0;
        inv = &p.add<fp::PlayerInventory>();
        pm = &p.add<fp::PlayerManager>();
        holder = &world().create("Stack", &p);
        holder->setLocalPosition(eng::Vec3(0, 1, -0.6f));
        holder2 = &world().create("Tickets", &p);
        inv->isPlayer = true;
        inv->item = holder;
        inv->item2 = holder2;
        configure(*inv, *pm);
        player = &p;
        p.setActive(true);
        run(kStep);
    }
    void spawnPlayer(eng::Vec3 at = eng::Vec3(0)) {
        spawnPlayer(at, [](fp::PlayerInventory&, fp::PlayerManager&) {});
    }

    // An item of kind `t` put on the carried stack as a hand-over does: under the holder, appended.
    fp::ObjectType& carry(fp::Types::Type t, float height = 0.5f) {
        eng::Object& o = world().create(std::string(fp::Types::name(t)), holder);
        auto& ot = o.add<fp::ObjectType>();
        ot.type = t;
        ot.objectHeight = height;
        inv->items.push_back(&ot);
        return ot;
    }

    // A trigger zone with `tag`, a box of `size` at `at`.
    eng::Object& zone(const std::string& tag, eng::Vec3 at, eng::Vec3 size) {
        eng::Object& z = world().create(tag + "Zone");
        z.tag = tag;
        z.setPosition(at);
        auto& c = z.add<eng::BoxCollider>();
        c.isTrigger = true;
        c.size = size;
        return z;
    }

    // Runs frames of one physics step each for `seconds` of game time.
    void run(float seconds) {
        const int n = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < n; ++i) engine->runFrame(kStep);
    }
};

}  // namespace fptest
