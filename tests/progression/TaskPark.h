#pragma once
// The shipped game on a level scene, as the task tests play it: the real session (ParkSession) at a
// stored level, with the advertisements `--ads` gives, ready once the level has started. Buttons are
// pressed by name as the input timeline presses them; task events arrive through the hooks the
// customers, pumps and hire zones call.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "customers/Consumer.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/UIButton.h"
#include "frame/AutoSave.h"
#include "frame/GameSave.h"
#include "progression/ProgressionManager.h"
#include "tests/cli/CliRun.h"
#include "tests/scenario/ParkSession.h"

namespace tasktest {

using scenario::ParkSession;
using scenario::RunFolder;

struct TaskPark {
    ParkSession s;
    bool ready = false;

    // Level `level` from `folder`'s data, advertisements as `ads` ("none", "fill", "cancel"), the
    // input timeline `timeline`; `setup` sets stored keys before the level loads.
    TaskPark(const RunFolder& folder, int level, const std::string& ads = "none", const std::string& timeline = "",
             const std::function<void(eng::PreferenceStore&)>& setup = {}, const std::string& tag = "run")
        : s(folder, timeline, tag, {"--ads", ads}) {
        if (!s.ok()) return;
        // The level's task manager takes the event hooks when nothing else watches them.
        fp::Consumer::CustomerServed = nullptr;
        fp::Consumer::VipCustomerServed = nullptr;
        s.prefs().setInt("PlayerLevel", level);
        if (setup) setup(s.prefs());
        const std::string scene = "Level" + std::to_string(level);
        ready = s.runUntil([&] { return s.sceneName() == scene; }, 10);
        s.frame();
        s.frame();
        ready = ready && tasks() != nullptr;
    }

    fp::ProgressionManager* tasks() { return fp::ProgressionManager::instance; }
    // The progress record of table row `i` (0-based) in the live save.
    fp::ProgressItemState state(std::size_t i) {
        const auto& r = fp::AutoSave::instance->_progressGiftData;
        return i < r.size() ? r[i].state : fp::ProgressItemState::notcompleted;
    }
    // Presses the active button `name` as `press NAME` does; false when there is none or it is not
    // interactable.
    bool press(const std::string& name) {
        eng::Object* o = s.find(name);
        eng::UIButton* b = o ? o->get<eng::UIButton>() : nullptr;
        return b && b->click();
    }
    bool shown(const std::string& name) { return s.find(name) != nullptr; }
    // `n` customers served after their rides, as each ride reports it.
    void serve(int n) {
        for (int i = 0; i < n; ++i) fp::Consumer::CustomerServed(1);
    }
    // Runs until `done()`, at most `seconds` more run time.
    bool within(double seconds, const std::function<bool()>& done) { return s.runUntil(done, s.clock() + seconds); }
};

// Writes the save file of `folder` (before a session starts on it).
inline void writeSave(const RunFolder& folder, const std::string& json) {
    std::ofstream(folder.data() / "test", std::ios::binary) << json << "\n";
}

// The progress records in the save file on the disk now (empty when there is none).
inline std::vector<fp::ProgressGiftData> recordsOnDisk(const RunFolder& folder) {
    fp::LoadedSave loaded;
    std::string error;
    const std::string text = clitest::readText(folder.data() / "test");
    if (text.empty() || !fp::parseGameSave(text, loaded, &error)) return {};
    return loaded.save.progressGiftData;
}

inline fp::ProgressItemState stateOnDisk(const RunFolder& folder, std::size_t i) {
    const auto r = recordsOnDisk(folder);
    return i < r.size() ? r[i].state : fp::ProgressItemState::notcompleted;
}

}  // namespace tasktest
