#pragma once
// SceneManager: which scene is loaded, and loading another one by build index or name.
//
// A load asked for during a frame happens at the frame's end (applyPendingLoad, after the deferred
// destroys): the old scene's objects are disabled and destroyed at once (their disable callbacks
// run, so their routines and scheduler entries go), except the persistent ones; physics and
// navigation forget the old scene; the new scene file is built and wakes; then "scene_loaded"
// ({"index", "name"}) goes to the event log. currentIndex()/currentName() already tell the new
// scene while it wakes. A later request in the same frame replaces an earlier one.
//
// A content fault (a bad scene file, an index outside the build list, a bad build list) is not a
// crash: failed() turns true, lastError() holds the message naming the file and the place, and
// onError is called with it, so the runner can stop with exit status 1.
//
// Content comes from EngineConfig::contentDir (the source tree's content/ when empty): the build
// list from buildlist.json, scenes from scenes/, prefabs from prefabs/. Constructing the manager
// registers the engine's own component types (registerEngineComponents).
#include <functional>
#include <optional>
#include <string>

#include "engine/BuildList.h"
#include "engine/SceneLoader.h"

namespace eng {

class Engine;

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The build list, read from buildlist.json on first use (empty after a fault, see lastError).
    const BuildList& buildList();

    // Asks for the scene at `buildIndex` (or named `name`) at the end of this frame. False, and a
    // reported error, when the scene is not in the build list.
    bool loadScene(int buildIndex);
    bool loadScene(const std::string& name);
    bool loadPending() const { return pending_.has_value(); }
    // Loads at once (start-up, tests): never call it from inside a frame. False on a fault.
    bool loadSceneNow(int buildIndex);
    // Performs the load asked for during the frame; the engine calls it last in every frame.
    void applyPendingLoad();

    // The scene loaded last (-1 and "" before the first load and after a failed one).
    int currentIndex() const { return currentIndex_; }
    const std::string& currentName() const { return currentName_; }

    bool failed() const { return !lastError_.empty(); }
    const std::string& lastError() const { return lastError_; }
    // Told about every content fault, with the message lastError() keeps.
    std::function<void(const std::string& message)> onError;
    // A content fault found by a component while its scene wakes (a malformed table): reported as a
    // scene fault is, so the run stops with exit status 1. The first report of a load is kept.
    void reportContentError(const std::string& message) {
        if (!failed()) report(message);
    }

    // The loader this manager uses (prefab templates; its beforeWake hook runs on every scene load).
    SceneLoader& loader() { return loader_; }

private:
    bool perform(int buildIndex);
    void report(std::string message);

    Engine& engine_;
    SceneLoader loader_;
    BuildList buildList_;
    bool buildListRead_ = false;
    bool buildListBad_ = false;
    std::optional<int> pending_;
    int currentIndex_ = -1;
    std::string currentName_;
    std::string lastError_;
};

}  // namespace eng
