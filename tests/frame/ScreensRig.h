#pragma once
// A level of the shipped game run in process for the screens and interstitial pacing tests: the
// stored level set before the first scene chooses it, options on the command line (a cohort,
// `--ads`), the timeline, and a restart on the same data folder.
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads_settings/AdManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/PublishingServices.h"
#include "engine/UIButton.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "tests/scenario/ParkSession.h"

namespace screenstest {

struct LevelRun {
    scenario::RunFolder folder;
    std::unique_ptr<scenario::ParkSession> s;
    int runs = 0;
    // Stored values to set before the first scene chooses the level.
    std::function<void(eng::PreferenceStore&)> beforeFirstFrame;

    // Starts the game (again, on the same data) at stored `level`; true once the level runs.
    bool start(int level, std::vector<std::string> options = {}, const std::string& timeline = "") {
        if (s) s->quit();
        s.reset();
        s = std::make_unique<scenario::ParkSession>(folder, timeline, "run" + std::to_string(++runs), options);
        if (!s->ok()) return false;
        if (level > 0) s->prefs().setInt("PlayerLevel", level);
        if (beforeFirstFrame) beforeFirstFrame(s->prefs());
        eng::World* w = &s->world();
        return s->runUntil([w] {
            fp::GameManager* g = fp::GameManager::gm;
            return g && &g->world() == w && g->started();
        }, 10);
    }
    fp::GameManager& gm() { return *fp::GameManager::gm; }
    fp::AdManager* ads() { return fp::AdManager::Instance; }
    eng::PublishingServices& services() { return s->engine().services(); }
    // Frames for `seconds` more of the run clock.
    void run(double seconds) { s->runTo(s->clock() + seconds); }
    bool runUntil(const std::function<bool()>& done, double seconds) { return s->runUntil(done, s->clock() + seconds); }
    // The button is clicked as the timeline's `press` clicks it; false when it is not there.
    bool press(const std::string& name) {
        eng::Object* o = s->find(name);
        eng::UIButton* b = o ? o->get<eng::UIButton>() : nullptr;
        return b && b->click();
    }
    bool shown(const std::string& name) { return s->find(name) != nullptr; }
    // Lines of the event log of `type` so far ("interstitial": each one that closed).
    int events(const std::string& type) {
        std::ifstream in(folder.data() / "events.jsonl");
        std::string line;
        int n = 0;
        while (std::getline(in, line))
            if (line.find("\"type\":\"" + type + "\"") != std::string::npos) ++n;
        return n;
    }
};

}  // namespace screenstest
