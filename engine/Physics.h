#pragma once
// Physics: the colliders and bodies of the world, the fixed step that moves and separates them, the
// trigger and collision callbacks, and the scene queries.
//
// Sections: the step · layers · queries · state · registry.
//
// One step (Engine::runFrame calls step(0.02) after the fixedUpdate calls):
//   1. dynamic bodies integrate: gravity, added forces, drag; then move and turn
//   2. dynamic bodies are pushed out of solid colliders and out of each other (a few passes)
//   3. trigger pairs are found: a trigger against any collider or trigger, layers permitting, never two
//      colliders of one object or of one body, and never two that cannot move by themselves: one side
//      must be on a body, a character mover or an agent (a zone, a pad and a money note flown by a
//      tween never meet). Only pairs where one side changed since the last step
//      (moved, turned, resized, changed layer or trigger flag, or is new) are tested again; a pair of
//      unchanged colliders keeps its state, so a still pair that overlaps stays reported. The search
//      sweeps along x from the changed colliders only, and the still pairs are taken over from the
//      last step's list (bounds, layers and bodies checked again), never searched for.
//   4. callbacks, over a snapshot of this step's events, triggers first:
//        onTriggerEnter on the first overlapping step, onTriggerStay on every later step of the overlap,
//        onTriggerExit on the first step they no longer overlap (or no longer form a trigger pair);
//        onCollisionEnter on the first step two solid colliders touch, one of them on a dynamic body.
//      Each event reaches every component (enabled or not) of both colliders' objects, and of each
//      side's body object when its body sits on an ancestor; each receives the other collider.
//      A callback may deactivate, move or create objects: an event whose collider has left physics in
//      the meantime is skipped.
// A collider that leaves physics (disabled, its object deactivated or destroyed) ends its contacts
// without any callback. Steady-state stepping reuses its buffers and does not allocate.
// Kept between steps: each collider's body (refreshed when a body joins or leaves or any object changes
// parent) and its world shape (rebuilt when its world pose or shape fields differ from the last build;
// the pose is read again only when an object up its parent chain has a newer Object::transformStamp()).
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/Collision.h"
#include "engine/Math.h"
#include "engine/PhysicsShapes.h"

namespace eng {

class World;
class Collider;
class Rigidbody;
class Object;
class ComponentRegistry;

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr int kLayerCount = 32;

class Physics {
public:
    explicit Physics(World& world);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    World& world() const { return *world_; }

    // ---- the step ----
    // One fixed step of `dt` seconds: simulation, then trigger and collision callbacks.
    void step(float dt);
    // Forgets every contact without callbacks (overlaps found at the next step report a fresh enter) and
    // restores the default layer matrix, so each scene load starts from all-collide.
    void clear();
    Vec3 gravity{0, -9.81f, 0};  // units/s²

    // ---- layers (0..31; an object's layer outside that range reads as 0) ----
    // Whether colliders on layers `a` and `b` collide and trigger each other (default: all pairs do).
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // ---- queries (live: they read the current transforms, not the last step's) ----
    // The point of `c` nearest `point`; `point` itself when inside.
    Vec3 closestPoint(const Collider& c, Vec3 point) const;
    // Colliders overlapping (or touching) the sphere, on layers in `layerMask` (bit n = layer n).
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, std::uint32_t layerMask = kAllLayers,
                                         bool includeTriggers = true) const;
    // The same into `out` (cleared first); returns the count.
    std::size_t overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                              std::uint32_t layerMask = kAllLayers, bool includeTriggers = true) const;
    // The nearest collider along the ray from `origin` in `direction` (any length) within `maxDistance`
    // units. Colliders the ray starts inside are not hit.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = kAllLayers, bool includeTriggers = true) const;

    // Colliders that may overlap the box [boundsMin, boundsMax] now: judged from where the last step saw
    // them, widened by `staleMargin` units for what moved since (colliders not yet stepped always come).
    // Into `out` (cleared first). The caller tests the live shapes.
    void nearbyColliders(Vec3 boundsMin, Vec3 boundsMax, float staleMargin, std::vector<Collider*>& out) const;

    // ---- state, for tests and debug views ----
    const std::vector<Collider*>& colliders() const { return colliders_; }  // every registered collider
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t triggerContactCount() const { return triggerPairs_.size(); }
    // True when the last step reported `a` and `b` as an overlapping trigger pair.
    bool triggerContact(const Collider& a, const Collider& b) const;
    // Trigger pairs whose shapes were tested against each other, over all steps so far: a pair of
    // still colliders is carried from step to step and adds nothing.
    std::uint64_t shapeTestCount() const { return shapeTests_; }

private:
    // Registration: colliders and bodies call these from onEnable / onDisable (and their destructors).
    friend class Collider;
    friend class Rigidbody;
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);

    struct Proxy {
        // Read by every step for every collider, kept together.
        Collider* collider = nullptr;
        Object* object = nullptr;
        Rigidbody* body = nullptr;  // valid once syncBodies() ran
        std::uint64_t serial = 0;
        std::uint64_t poseClock = 0;  // World::transformClock() when `pose` was read; 0: read it again
        int layer = 0, lastLayer = 0;
        int sweepPos = 0;             // its entry in sweepItems_ (while sweepDirty_ is false)
        bool mover = false;           // a CharacterMover, never a trigger (fixed by its type)
        bool agent = false;           // on an agent's object or below it (read when the hierarchy changes)
        bool moved = false;           // its shape changed after its first search
        bool mobile = false, lastMobile = false;  // on a body, a mover or an agent, or moved: it can set a trigger off
        bool trigger = false, lastTrigger = false;
        bool tested = false;    // it took part in a pair search
        bool dirty = true;
        bool dynamic = false;   // on a dynamic body
        bool shapeCached = false;   // shape matches pose, params and center
        bool written = false;       // shape rewritten since the last search; lastShape holds the searched one
        bool shapeNaN = false;      // shape holds a NaN, so it never compares equal to itself
        Vec4 params{0};             // the shape fields `shape` was built from
        Vec3 center{0};
        Pose pose;                  // and the world pose
        WorldShape shape;       // this step's
        WorldShape lastShape;   // as last searched, while `written`
    };
    struct Pair {
        std::uint64_t lo = 0, hi = 0;  // serials, lo < hi
        Collider* a = nullptr;         // the collider with serial lo
        Collider* b = nullptr;
        std::uint32_t seq = 0;         // discovery order, keeps the first record of a pair
        Vec3 point{0}, normal{0, 1, 0}, relativeVelocity{0};  // collisions: normal toward a, a minus b
        bool operator<(const Pair& o) const {
            return lo != o.lo ? lo < o.lo : hi != o.hi ? hi < o.hi : seq < o.seq;
        }
        bool sameKey(const Pair& o) const { return lo == o.lo && hi == o.hi; }
    };
    enum class EventKind : std::uint8_t { Enter, Stay, Exit, Collide };
    struct Event {
        EventKind kind;
        Collider* a;
        Collider* b;
        Vec3 point, normal, relativeVelocity;
    };

    static int layerIndex(int layer) { return layer >= 0 && layer < kLayerCount ? layer : 0; }
    void refreshProxies();              // fields, shapes and the lists of dynamic colliders, after integrate
    void syncBodies();                  // refreshes every proxy's body when bodies or parents changed
    void updateShape(Proxy& p);         // this step's world shape, rebuilt only when it changed
    static void beginShapeWrite(Proxy& p);  // keeps the searched shape before the first change after a search
    Rigidbody* bodyOf(const Collider& c);  // the registered collider's body (synced)
    Rigidbody* bodyOf(const Object& o) const;
    void integrate(float dt);
    void resolveContacts();
    void findTriggerPairs();
    void sortSweep();                   // sweepItems_ by bounds min x, refreshed where colliders changed
    void testSweepPair(std::size_t i, std::size_t j);  // sweep entries i < j: recorded when they overlap
    struct SweepItem;
    static bool mayTrigger(const SweepItem& p, const SweepItem& q);
    static bool oneThing(const Proxy& p, const Proxy& q);
    static bool sweepLess(const SweepItem& x, const SweepItem& y);
    void collectEvents();
    void dispatch();
    void deliver(std::size_t eventIndex, bool sideA);
    bool wasTriggerPair(std::uint64_t lo, std::uint64_t hi) const;
    static void dropPairsOf(std::vector<Pair>& pairs, const Collider* c);
    Pair makePair(const Proxy& p, const Proxy& q) const;

    World* world_;
    std::uint32_t matrix_[kLayerCount];
    bool allDirty_ = false;
    bool bodiesDirty_ = true;
    bool sweepDirty_ = true;                          // proxies were added or removed since the last sweep
    std::uint64_t hierarchySeen_ = 0;                 // World::hierarchyVersion() at the last body refresh
    std::uint64_t nextSerial_ = 1;
    std::vector<Collider*> colliders_;    // registered colliders; colliders_[i] owns proxies_[i]
    std::vector<Proxy> proxies_;
    std::vector<Rigidbody*> bodies_;
    std::vector<std::pair<int, int>> bodyColliders_;  // (body index, proxy index) of solid colliders on dynamic bodies
    std::vector<int> dynamicProxies_;                 // proxy indices on dynamic bodies, this step
    std::vector<int> candidates_;                     // proxy indices near each entry of bodyColliders_
    std::vector<std::pair<int, int>> candidateRanges_;  // (first, count) into candidates_, per bodyColliders_ entry
    // What the pair search reads of each collider, packed and sorted by (bounds min x, proxy index) so
    // the inner loop stays in one small array: the bounds, the layer, and whether it is a trigger.
    struct SweepItem {
        Vec3 lo, hi;
        std::uint32_t layerBit, layerMask;  // 1 << layer, and the layers it collides with
        int proxy;
        bool trigger;
        bool mobile;
    };
    std::vector<SweepItem> sweepItems_;
    std::size_t nanKeys_ = 0;           // sweep entries whose min x is NaN (they break the sorted order)
    std::vector<int> dirtyProxies_;     // proxy indices that changed since the last search
    std::vector<int> dirtyPos_;         // their sweep positions, ascending
    std::vector<float> dirtyKeys_;      // and those entries' min x, packed for the unchanged entries' scan
    std::vector<Pair> triggerPairs_, newTriggerPairs_, carriedPairs_, mergedPairs_;
    std::vector<Pair> collisionPairs_, newCollisionPairs_;
    std::vector<Event> events_;
    bool dispatching_ = false;
    std::uint32_t seq_ = 0;
    std::uint64_t shapeTests_ = 0;
};

// Makes "BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody", "CharacterMover" and
// "PhysicsSettings" loadable.
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace eng
