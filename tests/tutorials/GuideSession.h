#pragma once
// The real game run in process on the shipped content, as `floatpark --headless` runs it (frames of
// 1/60 s, the input timeline or the autopilot in the input phase), with the first level's guide and
// its parts at hand between frames. Each test gets its own data folder (scenario::RunFolder).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/CommandLine.h"
#include "app/headless/GameSession.h"
#include "app/headless/HeadlessRunner.h"
#include "economy/Purchase.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "engine/UIText.h"
#include "engine/World.h"
#include "frame/Keys.h"
#include "player/Cam.h"
#include "player/PlayerInventory.h"
#include "player/TargetIndicator.h"
#include "tests/scenario/ParkSession.h"
#include "tutorials/Tutorial.h"

namespace guide {

using scenario::RunFolder;
using State = fp::Tutorial::State;

class GuideSession {
public:
    static constexpr double kFrame = app::HeadlessRunner::kFrameSeconds;

    // `timeline` is the input file (may be empty); `extra` more command-line options (--autopilot).
    GuideSession(const RunFolder& folder, const std::string& timeline, std::vector<std::string> extra = {}) {
        const auto file = folder.root / "guide.timeline";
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
    ~GuideSession() {
        if (session_) {
            engine().onInput = nullptr;
            engine().quit();
            session_->finish(0);
        }
    }

    bool ok() const { return session_ != nullptr; }
    eng::Engine& engine() { return session_->engine(); }
    eng::World& world() { return engine().world(); }
    eng::PreferenceStore& prefs() { return engine().prefs(); }
    double clock() const { return static_cast<double>(frames_) * kFrame; }
    std::string sceneName() { return engine().scenes().currentName(); }

    void frame() {
        ++frames_;
        engine().runFrame(static_cast<float>(kFrame));
        session_->timeline().runBetweenFrames(engine(), clock());
        if (onFrame) onFrame();
    }
    bool runUntil(const std::function<bool()>& done, double limit) {
        while (!session_->contentFailed() && !engine().quitRequested()) {
            if (done()) return true;
            if (clock() >= limit) return false;
            frame();
        }
        return done();
    }
    void runFor(double seconds) {
        const double end = clock() + seconds;
        runUntil([&] { return clock() + 1e-9 >= end; }, end + 1);
    }
    // Until level scene 1 runs its guide (it has started: the arrow's first spot is taken).
    fp::Tutorial* enterGuide() {
        EXPECT_TRUE(runUntil([&] { return sceneName() == "Level1" && tutorial() && tutorial()->started(); }, 10))
            << "the guide did not come up; scene " << sceneName();
        return tutorial();
    }

    // ---- the guide and its parts ----
    fp::Tutorial* tutorial() { return world().findObjectOfType<fp::Tutorial>(); }
    eng::Object* find(const std::string& name) { return world().findByName(name, true); }
    fp::PlayerInventory* wallet() {
        eng::Object* p = find("Player");
        return p ? p->get<fp::PlayerInventory>() : nullptr;
    }
    eng::Object* arrow() { return find("TutorialArrow"); }
    eng::Object* bubble() {
        fp::Tutorial* t = tutorial();
        return t && t->titleText ? t->titleText->object().parent() : nullptr;
    }
    eng::Object* indicator() { return find("Indicator"); }
    fp::Cam* cam() { return world().findObjectOfType<fp::Cam>(); }
    std::string title() {
        fp::Tutorial* t = tutorial();
        return t && t->titleText ? t->titleText->text : std::string();
    }
    bool showing() {
        eng::Object* a = arrow();
        eng::Object* b = bubble();
        return a && b && a->activeSelf() && b->activeSelf();
    }
    // The spot object the arrow stands on (ground plane), by name; "" when none.
    std::string arrowSpot() {
        fp::Tutorial* t = tutorial();
        eng::Object* a = arrow();
        if (!t || !a) return {};
        for (const auto& s : t->pos)
            if (s && std::hypot(s->position().x - a->position().x, s->position().z - a->position().z) < 0.01f)
                return s->name;
        return {};
    }
    int storedStep() { return prefs().getInt(fp::keys::Tutorial.name, -1); }

    std::function<void()> onFrame;

private:
    std::unique_ptr<app::GameSession> session_;
    std::uint64_t frames_ = 0;
};

inline float groundDistance(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The pump and the first slide already bought, as after a restart past BUYPUMP.
inline void boughtPumpAndFirstSlide(eng::PreferenceStore& prefs) {
    prefs.setInt(fp::keys::SinglePumpisSold.name, 1);
    prefs.setInt(fp::keys::compose("1", fp::keys::SlideisSold.name), 1);
}

}  // namespace guide
