#pragma once
// The game on a small park with one cannon slide (tests/data/cannon/CannonPark.json, made by
// cannon_park.py beside it): the real session (intro, then the park as level 1) on a content folder of
// the test's own that holds the shipped prefabs and tables, the intro and this park. The player is
// steered through the joystick toward named objects, as the input timeline's `walkto` does, at
// whatever moment the test chooses. A second park on the same folder is a restart of the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/headless/CommandLine.h"
#include "app/headless/GameSession.h"
#include "app/headless/HeadlessRunner.h"
#include "app/headless/WalkToTarget.h"
#include "attractions/cannon/CannonConsumer.h"
#include "attractions/cannon/CannonController.h"
#include "engine/Engine.h"
#include "engine/EventLog.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "player/PlayerInventory.h"
#include "tests/scenario/ParkSession.h"

namespace cannontest {

namespace fs = std::filesystem;

// A content folder with the cannon park as the only level.
inline fs::path makeContent(const fs::path& root) {
    const fs::path content = root / "content";
    const fs::path shipped = FP_SOURCE_DIR "/content";
    fs::create_directories(content / "scenes");
    fs::create_directory_symlink(shipped / "prefabs", content / "prefabs");
    fs::create_directory_symlink(shipped / "tables", content / "tables");
    fs::copy_file(shipped / "scenes" / "Intro.json", content / "scenes" / "Intro.json");
    fs::copy_file(FP_SOURCE_DIR "/tests/data/cannon/CannonPark.json", content / "scenes" / "CannonPark.json");
    std::ofstream(content / "buildlist.json") << "[\"Intro\", \"CannonPark\"]\n";
    return content;
}

class CannonPark {
public:
    static constexpr double kFrame = app::HeadlessRunner::kFrameSeconds;

    // `autopilot`: the QA bot plays (as `--autopilot`).
    explicit CannonPark(const scenario::RunFolder& folder, const std::string& tag = "run", bool autopilot = false) {
        const fs::path content = folder.root / "content";
        if (!fs::exists(content)) makeContent(folder.root);
        const fs::path timeline = folder.root / (tag + ".timeline");
        std::ofstream(timeline) << "";
        std::vector<std::string> args = {"--headless", "--data-dir", folder.data().string(), "--seed", "1",
                                         "--now", "2026-01-01T10:00:00", "--input", timeline.string(),
                                         "--content", content.string()};
        if (autopilot) args.push_back("--autopilot");
        std::string error;
        auto cmd = app::CommandLine::parse(args, &error);
        if (!cmd) {
            ADD_FAILURE() << error;
            return;
        }
        int status = 0;
        session_ = app::GameSession::create(*cmd, true, content.string(), &status);
        if (!session_) {
            ADD_FAILURE() << "the session did not start, status " << status;
            return;
        }
        engine().onInput = [this] {
            session_->inputPhase(clock());
            walker_.steer(engine());
        };
        // The intro hands over to the park once the publishing services have started.
        if (!runUntil([this] { return engine().scenes().currentName() == "CannonPark"; }, 5))
            ADD_FAILURE() << "the cannon park did not load";
    }
    ~CannonPark() {
        if (session_ && !quit_) quit();
    }

    bool ok() const { return session_ && !session_->contentFailed() && !quit_; }
    eng::Engine& engine() { return session_->engine(); }
    eng::World& world() { return engine().world(); }
    double clock() const { return static_cast<double>(frames_) * kFrame; }

    void frame() {
        ++frames_;
        engine().runFrame(static_cast<float>(kFrame));
        session_->timeline().runBetweenFrames(engine(), clock());
    }
    void runFor(double seconds) {
        const double end = clock() + seconds;
        while (ok() && clock() + 1e-9 < end) frame();
    }
    bool runUntil(const std::function<bool()>& done, double seconds) {
        const double end = clock() + seconds;
        while (ok()) {
            if (done()) return true;
            if (clock() >= end) return false;
            frame();
        }
        return false;
    }
    // Steers the player to the active object `name` (released on arrival); false when there is none.
    bool walkTo(const std::string& name) { return walker_.start(engine(), name); }
    bool walking() const { return walker_.active(); }
    void quit() {
        quit_ = true;
        engine().onInput = nullptr;
        engine().quit();
        session_->finish(0);
    }

    fp::CannonController* cannon() { return world().findObjectOfType<fp::CannonController>(); }
    eng::Object* find(const std::string& name) { return world().findByName(name); }
    int wallet() {
        eng::Object* p = world().findWithTag("Player");
        fp::PlayerInventory* inv = p ? p->get<fp::PlayerInventory>() : nullptr;
        return inv ? inv->coin : -1;
    }

private:
    std::unique_ptr<app::GameSession> session_;
    app::WalkToTarget walker_;
    std::uint64_t frames_ = 0;
    bool quit_ = false;
};

}  // namespace cannontest
