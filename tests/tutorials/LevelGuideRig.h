#pragma once
// A later level's guide on the shipped level scene, run as `floatpark --headless` runs it: the
// stored level (and any stored step or purchase) is put into the fresh data folder before the
// first scene chooses the level, then the test looks at the guide between frames. The player is
// steered by the input timeline, the bot (`--autopilot`) or warped by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/CharacterMover.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/UIText.h"
#include "engine/World.h"
#include "frame/Keys.h"
#include "player/PlayerInventory.h"
#include "tests/scenario/ParkSession.h"
#include "tutorials/LevelGuide.h"

namespace guide {

using scenario::RunFolder;

struct LevelRunOptions {
    int level = 2;
    std::string timeline;
    std::string cohort;                 // "" for the default cohort
    bool autopilot = false;
    std::function<void(eng::PreferenceStore&)> stored;  // what storage holds before the level loads
};

class LevelRun {
public:
    LevelRun(const RunFolder& folder, const LevelRunOptions& o)
        : s(folder, o.timeline, "level", extra(o)) {
        if (!s.ok()) return;
        s.prefs().setInt(fp::keys::PlayerLevel.name, o.level);
        if (o.stored) o.stored(s.prefs());
    }

    // Until the guide of type G runs in scene `scene` (any level scene for ""), started; nullptr
    // when it never does.
    template <class G>
    G* enter(const std::string& scene, double limit = 15) {
        G* g = nullptr;
        const bool up = s.runUntil(
            [&] {
                const bool there = scene.empty() ? s.sceneName() != "Intro" : s.sceneName() == scene;
                g = there ? s.world().findObjectOfType<G>() : nullptr;
                return g && g->started();
            },
            limit);
        EXPECT_TRUE(up) << "no guide in " << scene << "; scene " << s.sceneName();
        return up ? g : nullptr;
    }

    eng::Object* find(const std::string& name) { return s.world().findByName(name, true); }
    fp::PlayerInventory* wallet() {
        eng::Object* p = find("Player");
        return p ? p->get<fp::PlayerInventory>() : nullptr;
    }
    void warpTo(const std::string& name, eng::Vec3 offset = eng::Vec3(0)) {
        eng::Object* p = find("Player");
        eng::Object* t = find(name);
        ASSERT_TRUE(p && t) << name;
        p->get<eng::CharacterMover>()->warp(t->position() + offset);
    }
    bool zoneShown(const std::string& name) {
        eng::Object* z = find(name);
        return z && z->activeSelf();
    }
    // The spot object the guide's arrow stands on (ground plane), by name; "" when none.
    std::string arrowSpot(const fp::LevelGuide& g) {
        const eng::Object* a = g.arrow.get();
        if (!a) return {};
        for (const auto& p : g.pos)
            if (p && std::hypot(p->position().x - a->position().x, p->position().z - a->position().z) < 0.01f)
                return p->name;
        return {};
    }
    static bool showing(const fp::LevelGuide& g) {
        return g.arrow && g.canvas && g.arrow->activeSelf() && g.canvas->activeSelf();
    }
    int stored(std::string_view key) { return s.prefs().getInt(std::string(key), -1); }

    scenario::ParkSession s;

private:
    static std::vector<std::string> extra(const LevelRunOptions& o) {
        std::vector<std::string> out;
        if (!o.cohort.empty()) out = {"--cohort", o.cohort};
        if (o.autopilot) out.push_back("--autopilot");
        return out;
    }
};

// Every step the guide passed through (consecutive repeats and GARBAGE detours left out), as names;
// and what the screen showed one frame after each step began (its entry has run by then): "title @
// spot" with arrow and bubble shown, "hidden" without, "passed" when the step was already over.
template <class G>
struct StepTrail {
    std::vector<std::string> steps;
    std::map<std::string, std::string> seen;  // the first time of each step
    void watch(LevelRun& r) {
        r.s.onFrame = [this, &r] {
            const G* g = r.s.world().findObjectOfType<G>();
            if (!g || !g->started()) return;
            const std::string name = G::StateName(g->state);
            if (!pending_.empty()) {
                seen.emplace(pending_, pending_ != name          ? "passed"
                                       : LevelRun::showing(*g) ? g->Title() + " @ " + r.arrowSpot(*g)
                                                               : "hidden");
                pending_.clear();
            }
            if (name != "GARBAGE" && (steps.empty() || steps.back() != name)) {
                steps.push_back(name);
                if (!seen.count(name)) pending_ = name;
            }
        };
    }
    std::string text() const {
        std::string out;
        for (const auto& x : steps) out += x + " ";
        return out;
    }
    // The steps of `want` whose screen differs from it, as "STEP: seen (want)".
    std::string mismatches(const std::map<std::string, std::string>& want) const {
        std::string out;
        for (const auto& [step, w] : want) {
            const auto it = seen.find(step);
            const std::string got = it == seen.end() ? "never" : it->second;
            if (got != w) out += step + ": " + got + " (want " + w + ")\n";
        }
        return out;
    }

private:
    std::string pending_;
};

inline std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& x : v) out += x + " ";
    return out;
}

// The names of the game events of level `level` the run sent, in order, among `known`.
inline std::vector<std::string> levelEvents(const RunFolder& folder, int level, const std::vector<std::string>& known) {
    std::ifstream in(folder.data() / "events.jsonl");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        for (const std::string& k : known)
            if (line.find("\"level" + std::to_string(level) + "-" + k + "\"") != std::string::npos) out.push_back(k);
    return out;
}

}  // namespace guide
