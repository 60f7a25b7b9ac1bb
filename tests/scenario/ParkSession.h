#pragma once
// A run of the real game in process, on the shipped content: the session the `floatpark` executable
// makes (first scene, level chosen from "PlayerLevel"), driven frame by frame as the headless runner
// drives it (1/60 s frames, the input timeline in the input phase), so a test can look inside the
// running park between frames. Each test gets its own data folder; a second session on the same
// folder is a restart of the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/CommandLine.h"
#include "app/headless/GameSession.h"
#include "app/headless/HeadlessRunner.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

namespace scenario {

namespace fs = std::filesystem;

// A data folder (and timeline files) of the running test's own, removed when it goes.
struct RunFolder {
    fs::path root;
    RunFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root = fs::temp_directory_path() / ("fp-scenario-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(root);
        fs::create_directories(root / "data");
    }
    ~RunFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path data() const { return root / "data"; }
};

class ParkSession {
public:
    static constexpr double kFrame = app::HeadlessRunner::kFrameSeconds;

    // Starts the game on `folder`'s data with `timeline` as its input file (may be empty); `extra`
    // are more command-line options ("--cohort", "30_60_SecondAd", "--ads", "fill").
    ParkSession(const RunFolder& folder, const std::string& timeline, const std::string& tag = "run",
                const std::vector<std::string>& extra = {}) {
        const fs::path file = folder.root / (tag + ".timeline");
        std::ofstream(file, std::ios::binary) << timeline;
        std::vector<std::string> args = {"--headless", "--data-dir", folder.data().string(), "--seed", "1",
                                         "--now", "2026-01-01T10:00:00", "--input", file.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        auto cmd = app::CommandLine::parse(args, &error);
        if (!cmd) {
            ADD_FAILURE() << error;
            return;
        }
        int status = 0;
        session_ = app::GameSession::create(*cmd, true, FP_SOURCE_DIR "/content", &status);
        if (!session_) {
            ADD_FAILURE() << "the session did not start, status " << status;
            return;
        }
        engine().onInput = [this] { session_->inputPhase(clock()); };
    }
    ~ParkSession() {
        if (session_ && !quit_) quit();
    }

    bool ok() const { return session_ != nullptr; }
    eng::Engine& engine() { return session_->engine(); }
    eng::World& world() { return engine().world(); }
    eng::PreferenceStore& prefs() { return engine().prefs(); }
    double clock() const { return static_cast<double>(frames_) * kFrame; }
    bool failed() const { return !session_ || session_->contentFailed(); }

    // One frame, then the timeline lines due between frames; `onFrame` sees every frame.
    void frame() {
        ++frames_;
        engine().runFrame(static_cast<float>(kFrame));
        session_->timeline().runBetweenFrames(engine(), clock());
        if (onFrame) onFrame();
    }
    // Frames until the run clock reaches `seconds`.
    void runTo(double seconds) {
        while (!failed() && !quitRequested() && clock() + 1e-9 < seconds) frame();
    }
    // Frames until `done()` or the run clock reaches `limit`; true when done.
    bool runUntil(const std::function<bool()>& done, double limit) {
        while (!failed() && !quitRequested()) {
            if (done()) return true;
            if (clock() >= limit) return false;
            frame();
        }
        return done();
    }
    bool quitRequested() { return session_->timeline().quitRequested() || engine().quitRequested(); }
    // Quits as the application does (to the background, then the quit handlers: the save file).
    void quit() {
        quit_ = true;
        engine().onInput = nullptr;
        engine().quit();
        session_->finish(0);
    }
    // The active object named `name`, or nullptr.
    eng::Object* find(const std::string& name) { return world().findByName(name); }
    std::string sceneName() { return engine().scenes().currentName(); }

    std::function<void()> onFrame;

private:
    std::unique_ptr<app::GameSession> session_;
    std::uint64_t frames_ = 0;
    bool quit_ = false;
};

}  // namespace scenario
