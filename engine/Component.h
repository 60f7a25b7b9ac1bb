#pragma once
// Component: the unit of behaviour. The engine calls its hooks in this order (the lifecycle):
//
//   wake        once, the first time its object is active in the hierarchy (scene load, creation,
//               or a later activation); also for a disabled component.
//   onEnable    after wake, and each time the component becomes enabled on an active object.
//   start       once, before its first per-frame call, after every object of the same load batch woke.
//   fixedUpdate every physics step (0.02 s of game time) while enabled and active.
//   update      every frame while enabled and active.
//   lateUpdate  every frame after the tweens, while enabled and active.
//   onDisable   when disabled, or when its object leaves the active hierarchy.
//   onDestroy   when its object is destroyed (deferred to the end of the frame).
//
// Execution order (lower first) orders wake, start and the per-frame calls across objects;
// ties keep scene order. Trigger and collision callbacks reach disabled components too.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/Routine.h"

namespace eng {

class Object;
class World;
class Engine;
class Collider;
class FieldVisitor;
struct Time;
struct Collision;

class Component {
public:
    Component() = default;
    // Copies (template instantiation) take the field values, never the runtime state.
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();
    // Components live in pooled storage (see BlockPool): copying a template over and over reuses
    // the storage of the copies destroyed before. The virtual destructor passes the real size.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* p, std::size_t bytes) noexcept;
    // Over-aligned components take the ordinary aligned heap.
    static void* operator new(std::size_t bytes, std::align_val_t align) { return ::operator new(bytes, align); }
    static void operator delete(void* p, std::size_t bytes, std::align_val_t align) noexcept {
        ::operator delete(p, bytes, align);
    }

    Object& object() const { return *object_; }
    World& world() const;
    Engine& engine() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Lower runs first in wake, start and the per-frame calls.
    virtual int executionOrder() const { return 0; }
    // A copy with the same field values (used when an object is copied from a template).
    virtual std::unique_ptr<Component> clone() const = 0;
    // Lists the fields the scene sets and the state dump shows.
    virtual void fields(FieldVisitor&) {}

    // The per-frame hooks this class overrides (FrameHook bits). The world calls only those, and keeps
    // a component with none off its per-frame list: most components (colliders, agents, renderers)
    // never need a frame call. ComponentOf works it out from the class; the default is all of them.
    enum FrameHook : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllFrameHooks = 7 };
    virtual std::uint8_t frameHooks() const { return kAllFrameHooks; }

    virtual void wake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*c*/) {}
    // The application goes to the background (true) or comes back (false).
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}
    // A method called by name (animation events, buttons wired in the scene) with an optional text
    // argument ("" when none). Returns true when this component has that method.
    virtual bool receiveMessage(const std::string& /*method*/, const std::string& /*arg*/) { return false; }

    // Runs `r` at once up to its first wait; does nothing on an inactive object.
    RoutineHandle startRoutine(Routine r);
    void stopAllRoutines();

    // Lookups on the same object (shorthands for object().get<T>() and friends).
    template <class T>
    T* get() const;

    bool woke() const { return woke_; }
    bool started() const { return started_; }

private:
    friend class Object;
    friend class World;
    friend class RoutineScheduler;
    friend struct ComponentOrder;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool woke_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool startQueued_ = false;
    bool inUpdateList_ = false;
    std::uint8_t hooks_ = 0;      // frameHooks(), read when the component joins the per-frame list
    std::uint64_t order_ = 0;     // creation sequence, the tie-break that keeps scene order
    // Scheduler slots of the routines this component owns; pooled, as every copied component
    // starts with none and its first routines would otherwise each reach the heap.
    std::vector<std::uint32_t, blockpool::Allocator<std::uint32_t>> routines_;
};

// Implements clone() and frameHooks() for a concrete component.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    std::uint8_t frameHooks() const override {
        // A hook that is still Component's own do-nothing one is unused. An override anywhere between,
        // or a name that is no plain member pointer (an overload set, a private one), counts as used.
        using Plain = void (Component::*)();
        constexpr bool fixedUnused = requires { requires std::is_same_v<decltype(&Derived::fixedUpdate), Plain>; };
        constexpr bool updateUnused = requires { requires std::is_same_v<decltype(&Derived::update), Plain>; };
        constexpr bool lateUnused = requires { requires std::is_same_v<decltype(&Derived::lateUpdate), Plain>; };
        return std::uint8_t((fixedUnused ? 0 : Component::kFixedUpdate) | (updateUnused ? 0 : Component::kUpdate) |
                            (lateUnused ? 0 : Component::kLateUpdate));
    }
};

}  // namespace eng
