/*
 * Validates scene requests against a build list and swaps the world's contents for the chosen
 * scene. loadScene only records an index in pending_; applyPendingLoad later hands it to perform,
 * while loadSceneNow goes there directly. Content faults end in report, which sets the error state
 * that failed() reads.
 */
#include "engine/SceneManager.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/EventLog.h"
#include "engine/NavSystem.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace eng {

namespace {

std::filesystem::path contentDirOf(const EngineConfig& config) {
    if (!config.contentDir.empty()) return config.contentDir;
#ifdef FP_DEFAULT_CONTENT_DIR
    return FP_DEFAULT_CONTENT_DIR;
#else
    return "content";
#endif
}

}  // namespace

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), loader_(engine.world(), engine.registry(), contentDirOf(engine.config())) {
    // The loader holds the registry by reference, so types registered after its construction are
    // still found.
    registerEngineComponents(engine.registry());
}

SceneManager::~SceneManager() = default;

const BuildList& SceneManager::buildList() {
    if (!buildListRead_) {
        // Set before the read, so a bad file is parsed and reported once, not on every call.
        buildListRead_ = true;
        try {
            buildList_ = BuildList::load(loader_.contentDir() / "buildlist.json");
        } catch (const SceneError& e) {
            buildListBad_ = true;
            report(e.what());
        }
    }
    return buildList_;
}

bool SceneManager::loadScene(int buildIndex) {
    const BuildList& list = buildList();
    if (buildListBad_) return false;  // already reported, with the file and the entry at fault
    // With 3 scenes, 0 to 2 pass; 3 is reported and leaves an earlier pending request in place.
    if (buildIndex < 0 || buildIndex >= list.count()) {
        report("scene index " + std::to_string(buildIndex) + " is outside the build list (" +
               std::to_string(list.count()) + " scenes)");
        return false;
    }
    pending_ = buildIndex;
    return true;
}

bool SceneManager::loadScene(const std::string& name) {
    int index = buildList().indexOf(name);
    // Tested after buildList(), which sets the flag; a bad list would otherwise add a misleading
    // "not in the build list" error.
    if (buildListBad_) return false;
    if (index < 0) {
        report("scene \"" + name + "\" is not in the build list " + (loader_.contentDir() / "buildlist.json").string());
        return false;
    }
    return loadScene(index);
}

bool SceneManager::loadSceneNow(int buildIndex) {
    pending_.reset();
    if (!loadScene(buildIndex)) return false;
    pending_.reset();
    return perform(buildIndex);
}

void SceneManager::applyPendingLoad() {
    if (!pending_) return;
    int index = *pending_;
    pending_.reset();  // the new scene's wake may ask for the next load
    perform(index);
}

bool SceneManager::perform(int buildIndex) {
    const std::string name = buildList().name(buildIndex);
    engine_.world().destroyScene();
    engine_.physics().clear();
    engine_.nav().clear();
    // Set before loading because components wake inside loader_.loadScene and may ask which scene
    // is current.
    currentIndex_ = buildIndex;
    currentName_ = name;
    try {
        loader_.loadScene(name);
    } catch (const SceneError& e) {
        // The old scene is already destroyed, so there is none to fall back to.
        currentIndex_ = -1;
        currentName_.clear();
        report(e.what());
        return false;
    }
    engine_.events().write("scene_loaded", {{"index", buildIndex}, {"name", name}});
    return true;
}

void SceneManager::report(std::string message) {
    lastError_ = std::move(message);
    if (onError) onError(lastError_);
}

}  // namespace eng
