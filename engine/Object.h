#pragma once
// Object: a node of the scene tree with a name, tag, layer, active flag, transform and components.
//
// Sections: hierarchy · activation · transform · components.
//
// An object is active in the hierarchy when it and all its ancestors are active. Activation is
// synchronous: setActive(true) runs wake and enable of the subtree before it returns,
// setActive(false) runs disable and stops the subtree's routines.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {

class World;

namespace detail {

// castComponent: the class is no T.
inline constexpr std::int32_t kNotThisType = INT32_MIN;

// dynamic_cast<T*>(c), remembered per concrete class: lookups by type (get<T>, getInChildren<T>) run
// every frame over every component of whole subtrees, and most of those casts fail, each walking the
// class's bases and comparing type names. Within one concrete class a T sits at one fixed offset (or
// is none or an ambiguous one), so the cast's answer for the first object of a class holds for all
// of them. Per thread, so that worlds on two threads never share an entry.
template <class T>
T* castComponent(Component* c) {
    // A scene holds a hundred or more component classes and a scan meets all of them: room for every
    // one, 16 bytes each.
    struct Entry {
        const std::type_info* type = nullptr;
        std::int32_t offset = kNotThisType;  // of the T within the class, or kNotThisType: the class is no T
    };
    constexpr std::size_t kSlots = 256, kProbes = 8;
    static thread_local Entry seen[kSlots];
    const std::type_info* type = &typeid(*c);
    const std::size_t home = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
    for (std::size_t k = 0; k < kProbes; ++k) {
        Entry& e = seen[(home + k) % kSlots];
        if (e.type == type)
            return e.offset == kNotThisType ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
        if (e.type) continue;
        T* t = dynamic_cast<T*>(c);
        e.offset = t ? static_cast<std::int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)) : kNotThisType;
        e.type = type;
        return t;
    }
    return dynamic_cast<T*>(c);  // a crowded neighbourhood: asked plainly
}

}  // namespace detail

class Object : public std::enable_shared_from_this<Object> {
public:
    // The child and component lists take their storage from the block pool: a float copied from its
    // template for every ride reuses the lists of one destroyed before instead of asking the heap.
    using ChildList = std::vector<Object*, blockpool::Allocator<Object*>>;
    using ComponentList = std::vector<std::unique_ptr<Component>, blockpool::Allocator<std::unique_ptr<Component>>>;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    explicit Object(World& world);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    World& world() const { return *world_; }
    // Unique for the engine's lifetime, never reused.
    std::uint64_t id() const { return id_; }
    // Destroy was requested; the object goes at the end of the frame.
    bool destroyPending() const { return destroyPending_; }
    // Kept when another scene is loaded.
    bool persistent() const { return persistent_; }

    // ---- hierarchy ----
    Object* parent() const { return parent_; }
    const ChildList& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    // The child at `index`, or nullptr when out of range.
    Object* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    // Finds a descendant by a "/"-separated path of child names, inactive ones included.
    Object* find(std::string_view path) const;
    // Moves under `parent` (nullptr: the scene root). Keeps the world pose, except under a parent
    // whose world scale has a zero axis, where the local values are kept.
    void setParent(Object* parent, bool keepWorldPose = true);
    int siblingIndex() const;
    Object* root() { Object* o = this; while (o->parent_) o = o->parent_; return o; }
    bool isChildOf(const Object* ancestor) const;  // true for the object itself too

    // ---- activation ----
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    // ---- transform (positions in world units, angles in degrees) ----
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEuler() const { return toEuler(localRotation_); }
    void setLocalPosition(Vec3 p) { storeTransform(localPosition_, p); }
    void setLocalRotation(Quat q) { storeTransform(localRotation_, glm::normalize(q)); }
    void setLocalScale(Vec3 s) { storeTransform(localScale_, s); }
    void setLocalEuler(Vec3 degrees) { storeTransform(localRotation_, fromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 euler() const { return toEuler(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEuler(Vec3 degrees) { setRotation(fromEuler(degrees)); }

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    void lookAt(Vec3 target, Vec3 up = kUp);
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    void rotate(Vec3 eulerDegrees, bool worldSpace = false);
    // When the local transform (bit for bit) or the parent last changed, on the world's transform clock
    // (World::transformClock, which ticks on each change): a world pose read when the clock stood at t
    // is still current while no object up the parent chain has a stamp above t.
    std::uint64_t transformStamp() const { return transformStamp_; }

    // ---- components ----
    // Adds a component; it wakes (and enables) at once when the object is active in the hierarchy.
    template <class T, class... A>
    T& add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> c);
    const ComponentList& components() const { return components_; }
    // One of its components is an agent (an AgentMarker): it walks by itself, with what is under it.
    bool hasAgent() const { return hasAgent_; }

    // The first component of type T on this object (disabled ones included), or nullptr.
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = detail::castComponent<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = detail::castComponent<T>(c.get())) out.push_back(t);
        return out;
    }
    // On this object or the nearest ancestor.
    template <class T>
    T* getInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (T* t = o->get<T>()) return t;
        return nullptr;
    }
    // On this object or a descendant, depth first; inactive descendants only when asked.
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = get<T>()) return t;
        for (Object* ch : children_)
            if (T* t = ch->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = detail::castComponent<T>(c.get())) out.push_back(t);
        for (Object* ch : children_) ch->getAllInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> getAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        getAllInChildren(out, includeInactive);
        return out;
    }

private:
    friend class World;
    void refreshActive(bool parentActive, std::vector<Object*>& activated, std::vector<Object*>& deactivated);
    void touchTransform();
    // Writing back the value already there (a standing agent synced every frame) is no change.
    template <class T>
    void storeTransform(T& part, const T& value) {
        if (std::memcmp(&part, &value, sizeof(T)) == 0) return;
        part = value;
        touchTransform();
    }

    World* world_;
    std::uint64_t id_ = 0;
    Object* parent_ = nullptr;
    // Beside the parent link and near `layer`: the physics step reads all three for every collider.
    std::uint64_t transformStamp_ = 0;  // set at construction: a new object counts as changed
    ChildList children_;
    ComponentList components_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool persistent_ = false;
    bool hasAgent_ = false;  // one of its components is an AgentMarker
};

template <class T>
T* Component::get() const {
    return object_->get<T>();
}


}  // namespace eng
