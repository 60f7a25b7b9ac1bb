#pragma once
// World: every live object, the lifecycle driver and the routine scheduler.
// It outlives scene loads; objects marked persistent survive them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/RoutineScheduler.h"

namespace eng {

class Engine;

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return *engine_; }

    // A new empty object (active unless told otherwise) at the root or under `parent`
    // at local position 0. It wakes at once when it is active in the hierarchy.
    Object& create(std::string name, Object* parent = nullptr, bool active = true);
    // A copy of `templ`'s whole subtree with its current field values and active flags.
    // References inside the subtree are remapped to the copy. Placed at the template's local
    // pose under `parent` (or the root).
    Object& instantiate(const Object& templ, Object* parent = nullptr);
    Object& instantiate(const Object& templ, Vec3 position, Quat rotation, Object* parent = nullptr);
    // Destroys the object and its subtree at the end of the frame.
    void destroy(Object* o);
    // Keeps a root object (and its subtree) when another scene is loaded.
    void dontDestroyOnLoad(Object* o);
    // Destroys every object that is not persistent, at once (used by scene loads).
    void destroyScene();

    // ---- lookups: active objects only unless asked, results in scene order (depth first) ----
    Object* findByName(std::string_view name, bool includeInactive = false) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (Object* r : roots_)
            if (T* t = r->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Object* r : roots_) r->getAllInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<Object*>& roots() const { return roots_; }
    // Goes up whenever an object changes parent; caches of "what is above me" compare it.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // Ticks whenever any object's local transform or parent changes (see Object::transformStamp).
    std::uint64_t transformClock() const { return transformClock_; }
    std::size_t objectCount() const { return objects_.size(); }

    // ---- batches: objects built between begin and end wake together, in execution order ----
    void beginBatch();
    void endBatch();

    // ---- frame phases, called by the Engine in this order ----
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void flushDestroys();
    void broadcastPause(bool paused);
    void broadcastQuit();

    RoutineScheduler& routines() { return routines_; }

private:
    friend class Object;
    friend class Component;
    void onAttached(Component& c);
    void onActivated(const std::vector<Object*>& objects);
    void onDeactivated(const std::vector<Object*>& objects);
    void wakeAndEnable(std::vector<Component*>& comps);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void addToUpdateList(Component& c);
    void removeFromUpdateList(Component& c);
    void mergePending();
    void destroyNow(Object* o);
    void removeRoot(Object* o);
    void addRoot(Object* o);
    template <class F>
    void forEachUpdatable(std::uint8_t hook, F&& f);
    // Activation walks nest (a wake may switch other objects), so each takes its own list from
    // these and gives it back emptied: switching pooled objects in play then allocates nothing.
    std::vector<Object*> takeObjectList();
    void giveBack(std::vector<Object*>&& list);
    std::vector<Component*> takeComponentList();
    void giveBack(std::vector<Component*>&& list);
    std::vector<std::pair<const Object*, Object*>> takePairList();
    void giveBack(std::vector<std::pair<const Object*, Object*>>&& list);
    // Names too long to sit inside their string (a float's "FloatMultipleRingDonut") keep their
    // storage when their object goes, for the next copy's name: a park copying such floats over
    // and over does not ask the heap for their names.
    std::string copyName(const std::string& name);
    void keepName(std::string&& name);

    Engine* engine_;
    std::vector<std::shared_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    std::vector<Component*> updateList_;   // enabled, awake components on active objects, sorted
    std::vector<Component*> pendingAdd_;   // enabled while the list was being walked
    std::vector<Component*> startQueue_;
    std::vector<Component*> startScratch_;
    std::vector<Object*> destroyQueue_;
    std::vector<Object*> batch_;           // activated objects waiting for the batch's end
    std::vector<std::vector<Object*>> spareObjectLists_;
    std::vector<std::vector<Component*>> spareComponentLists_;
    std::vector<std::vector<std::pair<const Object*, Object*>>> sparePairLists_;
    std::vector<std::string> spareNames_;
    int batchDepth_ = 0;
    int walking_ = 0;                      // > 0 while updateList_ is being iterated
    bool listHoles_ = false;
    std::uint64_t nextObjectId_ = 1;
    std::uint64_t hierarchyVersion_ = 0;
    std::uint64_t transformClock_ = 0;
    std::uint64_t nextComponentOrder_ = 1;
    RoutineScheduler routines_;
};

}  // namespace eng
