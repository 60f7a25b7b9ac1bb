/*
 * Simulates rigid bodies and reports contacts over a registered set of colliders. Each collider
 * has a proxy holding its cached body, pose and shape; step() refreshes these, solves solid
 * contacts, searches for trigger pairs, and compares both pair lists with the previous step's to
 * make events. Registration, the solver and the sweep refer to proxies by index, so adding or
 * removing a collider marks the sweep for a rebuild. Callbacks run last, from an event list whose
 * collider pointers are nulled when a collider leaves. The scene queries mostly build shapes from
 * live transforms instead.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iterator>
#include <typeinfo>

#include "engine/BoxCollider.h"
#include "engine/CapsuleCollider.h"
#include "engine/CharacterMover.h"
#include "engine/Collider.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/PhysicsSettings.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/World.h"

namespace eng {

namespace {

// An upper bound: pushing a body out of one collider may push it into another, so the solver looks
// again, and it ends early once a pass pushes nothing.
constexpr int kSolverPasses = 4;
// A body pushed exactly to a surface has a separation near 0; without this slack, rounding could
// make a resting body lose its contact and its grounded flag from step to step.
constexpr float kContactMargin = 0.005f;  // units: surfaces this close still count as touching
constexpr float kCandidateMargin = 0.25f;  // units: how near a body's collider a solid must be to be tested
// For a unit normal, 0.7 is a tilt of about 45.6 degrees from upright: a 40 degree slope (0.77)
// grounds a body, a 50 degree one (0.64) does not.
constexpr float kGroundNormalY = 0.7f;     // a contact normal this upright means "standing on it"

}  // namespace

Physics::Physics(World& world) : world_(&world) {
    for (auto& row : matrix_) row = kAllLayers;
}

Physics::~Physics() {
    // Colliders and bodies are not owned here and may outlive this object, so their back pointers
    // and indices are reset to the unregistered state.
    for (Collider* c : colliders_) {
        c->physics_ = nullptr;
        c->proxy_ = -1;
    }
    for (Rigidbody* b : bodies_) {
        b->physics_ = nullptr;
        b->index_ = -1;
    }
}

namespace {

// An agent walks its object and everything under it.
bool onAgent(const Object& o) {
    // The walk starts at the object itself, so an agent's own colliders count as well as those of
    // its descendants.
    for (const Object* a = &o; a; a = a->parent())
        if (a->hasAgent()) return true;
    return false;
}

}  // namespace

// ---- registration ------------------------------------------------------------------------------

void Physics::addCollider(Collider& c) {
    // Registering twice would give one collider two proxies, while proxy_ can name only one of
    // them.
    if (c.physics_) return;
    c.physics_ = this;
    c.proxy_ = int(proxies_.size());
    // Serials are not reused, unlike proxy indices. They identify pairs from step to step, so a
    // collider that leaves and comes back forms new pairs rather than continuing old ones.
    c.serial_ = nextSerial_++;
    colliders_.push_back(&c);
    Proxy p;
    p.collider = &c;
    p.object = &c.object();
    p.serial = c.serial_;
    p.mover = c.isCharacterMover();
    p.agent = onAgent(*p.object);
    // The innermost ancestor with a body wins, the object itself first. When the bodies are dirty
    // this is left to syncBodies(), which will assign every proxy anyway.
    if (!bodiesDirty_) {
        // Registering adds one collider: give it its body now rather than refreshing them all.
        for (const Object* a = p.object; a && !p.body; a = a->parent())
            for (Rigidbody* b : bodies_)
                if (&b->object() == a) {
                    p.body = b;
                    break;
                }
    }
    // The proxy must land at the index stored in proxy_ above, the same slot as in colliders_. Its
    // `tested` flag is still false, which makes the next search treat it as changed.
    proxies_.push_back(p);
    sweepDirty_ = true;
}

void Physics::removeCollider(Collider& c) {
    if (c.physics_ != this || c.proxy_ < 0) return;
    const std::size_t i = std::size_t(c.proxy_), last = proxies_.size() - 1;
    // The last entry fills the hole so that both arrays stay dense and parallel. Removing index 2
    // of 5 moves entry 4 to slot 2 and sets that collider's proxy_ to 2.
    if (i != last) {
        proxies_[i] = proxies_[last];
        colliders_[i] = colliders_[last];
        colliders_[i]->proxy_ = int(i);
    }
    proxies_.pop_back();
    colliders_.pop_back();
    // Sweep entries hold proxy indices, and the swap has just changed which collider an index
    // means.
    sweepDirty_ = true;
    c.physics_ = nullptr;
    c.proxy_ = -1;
    // Its contacts end here, silently; events already collected for it are skipped.
    dropPairsOf(triggerPairs_, &c);
    dropPairsOf(collisionPairs_, &c);
    // Events are nulled, not erased: dispatch() is walking the list by index and deliver() holds a
    // reference into it while callbacks run.
    if (dispatching_)
        for (Event& e : events_) {
            if (e.a == &c) e.a = nullptr;
            if (e.b == &c) e.b = nullptr;
        }
}

void Physics::addBody(Rigidbody& b) {
    if (b.physics_) return;
    b.physics_ = this;
    b.index_ = int(bodies_.size());
    bodies_.push_back(&b);
    // Colliders already registered on or below this object may now belong to it, so the proxies'
    // body pointers have to be worked out again.
    bodiesDirty_ = true;
}

void Physics::removeBody(Rigidbody& b) {
    if (b.physics_ != this || b.index_ < 0) return;
    const std::size_t i = std::size_t(b.index_), last = bodies_.size() - 1;
    if (i != last) {
        // The same swap as for colliders. index_ also decides which of two dynamic bodies lists a
        // shared contact, so it must stay equal to the slot in bodies_.
        bodies_[i] = bodies_[last];
        bodies_[i]->index_ = int(i);
    }
    bodies_.pop_back();
    b.physics_ = nullptr;
    b.index_ = -1;
    b.grounded_ = false;
    // Proxies may still point at the removed body until syncBodies() runs; readers of Proxy::body
    // depend on this flag to get it refreshed first.
    bodiesDirty_ = true;
}

void Physics::dropPairsOf(std::vector<Pair>& pairs, const Collider* c) {
    // remove_if keeps the remaining pairs in order, which the binary search in wasTriggerPair()
    // and the merge in collectEvents() both need.
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [c](const Pair& p) { return p.a == c || p.b == c; }),
                pairs.end());
}

void Physics::clear() {
    triggerPairs_.clear();
    newTriggerPairs_.clear();
    collisionPairs_.clear();
    newCollisionPairs_.clear();
    // With the pair lists empty, two unchanged overlapping colliders would be neither tested nor
    // carried over. Marking everything dirty makes the next search find them again.
    allDirty_ = true;
    if (dispatching_)
        for (Event& e : events_) e.a = e.b = nullptr;
    for (auto& row : matrix_) row = kAllLayers;
}

// ---- layers ------------------------------------------------------------------------------------

void Physics::setLayerCollision(int a, int b, bool collide) {
    // Shifting by an index outside 0..31 is undefined and would also write past the matrix, so a
    // bad layer is refused here rather than mapped to 0 as in layersCollide().
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        std::fprintf(stderr, "Physics::setLayerCollision: layer %d or %d is outside 0..31, ignored\n", a, b);
        return;
    }
    if (collide) {
        // Both rows are written so the matrix stays symmetric: layers 3 and 5 set bit 5 of row 3
        // and bit 3 of row 5. mayTrigger() checks one direction only and relies on this.
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
    allDirty_ = true;  // still pairs must be tested again under the new rule
}

bool Physics::layersCollide(int a, int b) const { return (matrix_[layerIndex(a)] >> layerIndex(b)) & 1u; }

// ---- the step ----------------------------------------------------------------------------------

void Physics::step(float dt) {
    // The order is fixed by what each stage reads: refreshProxies() needs current body pointers
    // and the integrated poses, the trigger search needs the shapes left by the solver, and
    // collectEvents() needs the old pair lists before it swaps in the new ones.
    syncBodies();
    integrate(dt);
    refreshProxies();
    resolveContacts();
    findTriggerPairs();
    collectEvents();
    dispatch();
}

void Physics::refreshProxies() {
    // Integration moves bodies but changes no layer, trigger flag or kinematic flag, so reading those
    // after it gives what they were before it.
    dynamicProxies_.clear();
    bodyColliders_.clear();
    const std::size_t n = proxies_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Proxy& p = proxies_[i];
        p.layer = layerIndex(p.object->layer);
        // A character mover counts as solid even if its isTrigger field is set; the queries below
        // apply the same exception.
        p.trigger = p.collider->isTrigger && !p.mover;
        p.dynamic = p.body && !p.body->isKinematic;
        // `moved` is sticky, so a collider once seen to move stays mobile although this line
        // recomputes the flag each step.
        p.mobile = p.body || p.mover || p.agent || p.moved;
        updateShape(p);
        if (!p.dynamic) continue;
        dynamicProxies_.push_back(int(i));
        if (!p.trigger) bodyColliders_.emplace_back(p.body->index_, int(i));  // the solid ones, for resolveContacts
    }
}

void Physics::syncBodies() {
    const std::uint64_t version = world_->hierarchyVersion();
    // Usually just this comparison, which is why bodyOf() can call it for each delivery and still
    // see parents or bodies changed by an earlier callback.
    if (!bodiesDirty_ && hierarchySeen_ == version) return;
    // Registered bodies are the enabled ones on active objects; there are few, so compare pointers
    // up the parent chain rather than searching every ancestor's components.
    for (Proxy& p : proxies_) {
        p.body = nullptr;
        p.agent = onAgent(*p.object);
        // Placed after the agent flag on purpose: that flag must be refreshed even in a world
        // without bodies.
        if (bodies_.empty()) continue;
        for (const Object* a = p.object; a && !p.body; a = a->parent())
            for (Rigidbody* b : bodies_)
                if (&b->object() == a) {
                    p.body = b;
                    break;
                }
    }
    bodiesDirty_ = false;
    hierarchySeen_ = version;
}

Rigidbody* Physics::bodyOf(const Collider& c) {
    syncBodies();
    // The collider must be registered; outside physics proxy_ is -1 and names no proxy.
    return proxies_[std::size_t(c.proxy_)].body;
}

void Physics::beginShapeWrite(Proxy& p) {
    // Only the first write after a search saves the old shape. Later writes in the same step, such
    // as solver pushes, must not replace it, because the next search compares the final shape with
    // the one it last saw.
    if (p.written) return;
    p.lastShape = p.shape;
    p.written = true;
}

void Physics::updateShape(Proxy& p) {
    const Collider& c = *p.collider;
    Vec4 params{0};
    // When shapeParams() returns false, the fields cannot be compared, so fieldsSame stays false
    // and the shape is rebuilt on each call.
    const bool cacheable = c.shapeParams(params);
    const bool fieldsSame = cacheable && p.shapeCached && params == p.params && c.center == p.center;
    // Nothing up the parent chain changed since the pose was read: it would read the same again.
    if (fieldsSame && p.poseClock != 0 && poseUnchangedSince(*p.object, p.poseClock)) return;
    const Pose pose = worldPose(*p.object);
    const bool poseSame =
        pose.position == p.pose.position && pose.rotation == p.pose.rotation && pose.scale == p.pose.scale;
    // A NaN never compares equal: such a pose is read (and its shape rebuilt) every step.
    const bool number = pose.position == pose.position && pose.rotation == pose.rotation && pose.scale == pose.scale;
    p.poseClock = number ? world_->transformClock() : 0;
    if (fieldsSame && poseSame) return;  // moved and moved back
    beginShapeWrite(p);
    p.shape = c.shapeAt(pose);
    // A shape holding a NaN differs from itself. The flag lets the search count it as changed even
    // in a step that did not rewrite it.
    p.shapeNaN = !(p.shape == p.shape);
    p.pose = pose;
    p.params = params;
    p.center = c.center;
    p.shapeCached = cacheable;
}

void Physics::integrate(float dt) {
    for (Rigidbody* b : bodies_) {
        b->grounded_ = false;
        if (b->isKinematic) {
            // Forces added to a kinematic body are dropped, or they would pile up and act all at
            // once when it turns dynamic.
            b->force_ = Vec3(0);
            continue;
        }
        Vec3 v = b->velocity_;
        // Velocity changes before position, so the new speed already moves the body this step.
        // From rest with gravity -9.81 and dt 0.02, v.y becomes -0.1962 and, without drag, y drops
        // by about 0.0039.
        if (b->useGravity) v += gravity * dt;
        v += b->force_ * (dt / b->effectiveMass());
        b->force_ = Vec3(0);
        // Drag 1 at dt 0.02 scales the speed by 0.98. The clamp at 0 keeps a large drag from
        // reversing the motion once drag * dt exceeds 1.
        v *= std::max(0.0f, 1.0f - b->drag * dt);
        b->velocity_ = v;
        b->angularVelocity_ *= std::max(0.0f, 1.0f - b->angularDrag * dt);
        Object& o = b->object();
        if (v != Vec3(0)) o.setPosition(o.position() + v * dt);
        const Vec3 w = b->angularVelocity_;
        if (w != Vec3(0)) {
            Quat q = o.rotation();
            Quat dq = Quat(0, w.x, w.y, w.z) * q;
            // One Euler step of q' = 0.5 * w * q, with w in radians per second about world axes.
            // From no rotation, w.y = 1 and dt 0.02 add 0.01 to y, a turn of about 0.02 radians.
            // The sum is slightly longer than 1, so it is normalized to stay a rotation.
            o.setRotation(glm::normalize(Quat(q.w + dq.w * 0.5f * dt, q.x + dq.x * 0.5f * dt,
                                              q.y + dq.y * 0.5f * dt, q.z + dq.z * 0.5f * dt)));
        }
    }
}

Physics::Pair Physics::makePair(const Proxy& p, const Proxy& q) const {
    Pair r;
    // The older registration is always side a, whichever way the two were met. Serials 7 and 3
    // give lo 3, hi 7, with a being collider 3, so one pair has one key.
    if (p.serial < q.serial) {
        r.lo = p.serial;
        r.hi = q.serial;
        r.a = p.collider;
        r.b = q.collider;
    } else {
        r.lo = q.serial;
        r.hi = p.serial;
        r.a = q.collider;
        r.b = p.collider;
    }
    return r;
}

void Physics::resolveContacts() {
    // The solid colliders of each dynamic body (listed by refreshProxies), grouped by body.
    std::sort(bodyColliders_.begin(), bodyColliders_.end());
    for (Rigidbody* b : bodies_) b->count_ = 0;
    for (std::size_t k = 0; k < bodyColliders_.size(); ++k) {
        // Sorting made each body's entries one run, described by first_ and count_. Entries (0,2),
        // (0,5), (1,3) give body 0 first 0 and count 2, and body 1 first 2 and count 1.
        Rigidbody* b = bodies_[std::size_t(bodyColliders_[k].first)];
        if (b->count_ == 0) b->first_ = int(k);
        ++b->count_;
    }
    auto moveBody = [&](Rigidbody* b, Vec3 delta) {
        Object& o = b->object();
        // The object and the body's solid shapes move together, so the contacts tested next in
        // this pass already see the new place.
        o.setPosition(o.position() + delta);
        for (int k = b->first_; k < b->first_ + b->count_; ++k) {
            Proxy& moved = proxies_[std::size_t(bodyColliders_[std::size_t(k)].second)];
            beginShapeWrite(moved);
            geom::translate(moved.shape, delta);
            // The shape was shifted rather than built from the pose, so the cache is dropped and
            // the next updateShape() replaces it with an exact one.
            moved.shapeCached = false;
        }
    };

    // What each of those colliders may touch this step: one pass over everything, then the solver
    // passes look at these lists only. Pushes within a step stay well inside the margin.
    candidates_.clear();
    candidateRanges_.clear();
    for (const auto& [bodyIndex, pi] : bodyColliders_) {
        Rigidbody* A = bodies_[std::size_t(bodyIndex)];
        const Proxy& pa = proxies_[std::size_t(pi)];
        const int first = int(candidates_.size());
        for (std::size_t j = 0; j < proxies_.size(); ++j) {
            const Proxy& pb = proxies_[j];
            // Triggers never push, and colliders of one body do not collide with each other. A
            // bodiless or kinematic collider can be a candidate here but gets no list of its own.
            if (int(j) == pi || pb.trigger || pb.body == A) continue;
            if (pb.dynamic && pb.body->index_ < A->index_) continue;  // that body's list holds the pair
            if (!layersCollide(pa.layer, pb.layer)) continue;
            if (!geom::boundsOverlap(pa.shape, pb.shape, kCandidateMargin)) continue;
            candidates_.push_back(int(j));
        }
        candidateRanges_.emplace_back(first, int(candidates_.size()) - first);
    }

    newCollisionPairs_.clear();
    seq_ = 0;
    for (int pass = 0; pass < kSolverPasses; ++pass) {
        bool pushed = false;
        for (std::size_t k = 0; k < bodyColliders_.size(); ++k) {
            Rigidbody* A = bodies_[std::size_t(bodyColliders_[k].first)];
            const Proxy& pa = proxies_[std::size_t(bodyColliders_[k].second)];
            const auto [first, count] = candidateRanges_[k];
            for (int ci = first; ci < first + count; ++ci) {
                const Proxy& pb = proxies_[std::size_t(candidates_[std::size_t(ci)])];
                // A kinematic body is treated like a fixed collider: it is not pushed, and its
                // velocity counts as zero below.
                Rigidbody* B = pb.dynamic ? pb.body : nullptr;
                if (!geom::boundsOverlap(pa.shape, pb.shape, kContactMargin)) continue;
                const ShapeContact c = geom::contact(pa.shape, pb.shape);
                if (c.separation > kContactMargin) continue;
                const Vec3 n = c.normal;  // moves A out of B
                // Recorded before this contact is resolved, so relativeVelocity holds the approach
                // speed rather than what is left after the push. Later passes may record the pair
                // again with a higher seq, and collectEvents() keeps the lowest.
                Pair rec = makePair(pa, pb);
                rec.seq = seq_++;
                rec.point = c.point;
                const Vec3 rel = A->velocity_ - (B ? B->velocity_ : Vec3(0));
                const bool aIsA = rec.a == pa.collider;
                // n points toward A, while a record's normal points toward its side a. When the
                // serial order made A side b, the normal and the relative velocity both flip.
                rec.normal = aIsA ? n : -n;
                rec.relativeVelocity = aIsA ? rel : -rel;
                newCollisionPairs_.push_back(rec);
                if (n.y > kGroundNormalY) A->grounded_ = true;
                if (B && -n.y > kGroundNormalY) B->grounded_ = true;
                // Within the margin but not overlapping: the contact is recorded and may ground a
                // body, but there is nothing to push apart.
                if (c.separation >= 0) continue;
                const float depth = -c.separation;
                pushed = true;
                if (B) {
                    // Inverse masses share out the push, so the lighter body moves more. With
                    // masses 1 and 3 and a depth of 0.04, A moves 0.03 and B 0.01.
                    const float wa = 1.0f / A->effectiveMass(), wb = 1.0f / B->effectiveMass();
                    moveBody(A, n * (depth * wa / (wa + wb)));
                    moveBody(B, -n * (depth * wb / (wa + wb)));
                    const float vn = glm::dot(A->velocity_ - B->velocity_, n);
                    if (vn < 0) {
                        // Equal and opposite impulses that bring the closing speed along n to
                        // zero, without a bounce. Masses of 1 with A at -2 and B at 0 along n give
                        // j = 1, and both end at -1. Bodies already separating are left alone.
                        const float j = -vn / (wa + wb);
                        A->velocity_ += n * (j * wa);
                        B->velocity_ -= n * (j * wb);
                    }
                } else {
                    moveBody(A, n * depth);
                    const float vn = glm::dot(A->velocity_, n);
                    // Only the part of the velocity going into the surface is removed; sliding
                    // along it continues.
                    if (vn < 0) A->velocity_ -= n * vn;
                }
            }
        }
        if (!pushed) break;
    }
    // Bodies moved: their triggers and children follow from the transforms.
    for (int i : dynamicProxies_) updateShape(proxies_[std::size_t(i)]);
}

bool Physics::wasTriggerPair(std::uint64_t lo, std::uint64_t hi) const {
    Pair key;
    key.lo = lo;
    key.hi = hi;
    // Pairs sort by lo, hi, then seq. With the smallest seq in the key, lower_bound lands on the
    // stored pair whatever its own seq is.
    key.seq = 0;
    auto it = std::lower_bound(triggerPairs_.begin(), triggerPairs_.end(), key);
    return it != triggerPairs_.end() && it->lo == lo && it->hi == hi;
}

// A trigger pair as far as the packed entries tell: one side a trigger, layers that collide, bounds
// that overlap (tested without branches: it fails often and unpredictably).
bool Physics::mayTrigger(const SweepItem& p, const SweepItem& q) {
    // Checking p's mask against q's bit covers both directions because the layer matrix is
    // symmetric. Touching bounds count as overlapping.
    return (p.trigger || q.trigger) && (p.mobile || q.mobile) && (p.layerMask & q.layerBit) &&
           ((p.lo.y <= q.hi.y) & (q.lo.y <= p.hi.y) & (p.lo.z <= q.hi.z) & (q.lo.z <= p.hi.z) &
            (q.lo.x <= p.hi.x) & (p.lo.x <= q.hi.x));
}

// Two colliders of one object or one body never pair.
bool Physics::oneThing(const Proxy& p, const Proxy& q) {
    // The null check matters: two colliders without a body both hold a null pointer and must not
    // pass for parts of one body.
    return p.object == q.object || (p.body && p.body == q.body);
}

// By bounds min x, then proxy index: one strict order (for keys that are not NaN).
bool Physics::sweepLess(const SweepItem& x, const SweepItem& y) {
    return x.lo.x < y.lo.x || (!(y.lo.x < x.lo.x) && x.proxy < y.proxy);
}

inline void Physics::testSweepPair(std::size_t i, std::size_t j) {
    const SweepItem& pi = sweepItems_[i];
    const SweepItem& qi = sweepItems_[j];
    if (!mayTrigger(pi, qi)) return;
    const Proxy& p = proxies_[std::size_t(pi.proxy)];
    const Proxy& q = proxies_[std::size_t(qi.proxy)];
    if (oneThing(p, q)) return;
    // If neither side changed, last step's answer still holds and the shape test is saved. Only
    // the NaN search meets such pairs; the normal sweep always has a changed side.
    const bool changed = p.dirty || q.dirty;
    shapeTests_ += changed;
    const bool overlapping = changed ? geom::overlaps(p.shape, q.shape)
                                     : wasTriggerPair(std::min(p.serial, q.serial), std::max(p.serial, q.serial));
    if (!overlapping) return;
    Pair rec = makePair(p, q);
    rec.seq = seq_++;
    newTriggerPairs_.push_back(rec);
}

void Physics::findTriggerPairs() {
    const bool rebuild = sweepDirty_ || sweepItems_.size() != proxies_.size();
    auto itemOf = [&](const Proxy& p, std::size_t index) {
        return SweepItem{p.shape.boundsMin, p.shape.boundsMax, 1u << p.layer, matrix_[p.layer], int(index), p.trigger,
                         p.mobile};
    };
    // A shape not rewritten since the last search is that search's shape bit for bit, so it compares
    // equal to it unless it holds a NaN.
    dirtyProxies_.clear();
    bool keysChanged = false;
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        Proxy& p = proxies_[i];
        // The comparison is with the last searched shape, so a collider moved and put back exactly
        // within one step does not count as changed.
        const bool reshaped = p.written ? !(p.shape == p.lastShape) : p.shapeNaN;
        // Once moved, a collider counts as one that moves for as long as it is in physics.
        if (p.tested && reshaped && !p.mobile) p.moved = p.mobile = true;
        p.dirty = allDirty_ || !p.tested || p.layer != p.lastLayer || p.trigger != p.lastTrigger ||
                  p.mobile != p.lastMobile || reshaped;
        if (p.dirty) dirtyProxies_.push_back(int(i));
        if (!rebuild && (p.dirty || p.written)) {
            SweepItem& item = sweepItems_[std::size_t(p.sweepPos)];
            // Taking off the old key and adding the new one keeps the NaN count right without a
            // scan of the entries.
            nanKeys_ -= std::isnan(item.lo.x);
            item = itemOf(p, i);
            nanKeys_ += std::isnan(item.lo.x);
            keysChanged = true;
        }
        // From here the current values are the baseline for the next search, so both the dirty
        // test and the entry update above must come first.
        p.written = false;
        p.lastLayer = p.layer;
        p.lastTrigger = p.trigger;
        p.lastMobile = p.mobile;
        p.tested = true;
    }
    if (rebuild) {
        sweepItems_.clear();
        nanKeys_ = 0;
        for (std::size_t i = 0; i < proxies_.size(); ++i) {
            sweepItems_.push_back(itemOf(proxies_[i], i));
            nanKeys_ += std::isnan(sweepItems_.back().lo.x);
        }
        std::sort(sweepItems_.begin(), sweepItems_.end(), sweepLess);
        // sweepPos is the way back from a proxy to its entry; in-place updates and the carried
        // pairs look entries up through it.
        for (std::size_t i = 0; i < sweepItems_.size(); ++i) proxies_[std::size_t(sweepItems_[i].proxy)].sweepPos = int(i);
        sweepDirty_ = false;
    } else if (keysChanged || nanKeys_ > 0) {
        sortSweep();
    }

    newTriggerPairs_.clear();
    seq_ = 0;
    const std::size_t n = sweepItems_.size();
    if (nanKeys_ > 0) {
        // A NaN key leaves the order unsorted, and the sweep's early stop then hides pairs: search every
        // entry the plain way, still pairs included.
        for (std::size_t i = 0; i < n; ++i) {
            // Only the lower bounds are sorted, so the inner scan can stop at the first entry that
            // starts beyond this one's end.
            const float maxX = sweepItems_[i].hi.x;
            for (std::size_t j = i + 1; j < n && sweepItems_[j].lo.x <= maxX; ++j) testSweepPair(i, j);
        }
        std::sort(newTriggerPairs_.begin(), newTriggerPairs_.end());
    } else {
        // Sorted by min x, every later entry that starts before this one ends overlaps it on x. A changed
        // entry looks at all of those, an unchanged one at the changed ones only.
        dirtyPos_.clear();
        for (int i : dirtyProxies_) dirtyPos_.push_back(proxies_[std::size_t(i)].sweepPos);
        std::sort(dirtyPos_.begin(), dirtyPos_.end());
        dirtyKeys_.clear();
        for (int pos : dirtyPos_) dirtyKeys_.push_back(sweepItems_[std::size_t(pos)].lo.x);
        const std::size_t nd = dirtyPos_.size();
        // k counts the changed positions already passed, so dirtyPos_[k] is the next one at or
        // after i and each pair is met once, from its earlier entry. With changed positions 1 and
        // 3 of 0..4, all overlapping on x, entry 0 tests 1 and 3, 1 tests 2, 3 and 4, 2 tests 3,
        // and 3 tests 4. No changed entry is left after that, so the walk ends.
        for (std::size_t i = 0, k = 0; i < n && k < nd; ++i) {
            const float maxX = sweepItems_[i].hi.x;
            if (std::size_t(dirtyPos_[k]) == i) {
                ++k;
                for (std::size_t j = i + 1; j < n && sweepItems_[j].lo.x <= maxX; ++j) testSweepPair(i, j);
            } else {
                for (std::size_t m = k; m < nd && dirtyKeys_[m] <= maxX; ++m) testSweepPair(i, std::size_t(dirtyPos_[m]));
            }
        }
        std::sort(newTriggerPairs_.begin(), newTriggerPairs_.end());
        // Pairs of two unchanged colliders: the sweep would meet exactly those whose bounds still overlap
        // and keep the ones that overlapped last step, so take those over (the body may have changed).
        carriedPairs_.clear();
        for (const Pair& r : triggerPairs_) {
            // These proxy_ indices are valid because removeCollider() drops a collider's pairs
            // from the list as it leaves.
            const Proxy& p = proxies_[std::size_t(r.a->proxy_)];
            const Proxy& q = proxies_[std::size_t(r.b->proxy_)];
            if (p.dirty || q.dirty) continue;
            if (!mayTrigger(sweepItems_[std::size_t(p.sweepPos)], sweepItems_[std::size_t(q.sweepPos)]) ||
                oneThing(p, q))
                continue;
            carriedPairs_.push_back(r);
        }
        if (!carriedPairs_.empty()) {
            mergedPairs_.clear();
            // Both lists are sorted and share no pair: a new pair has at least one changed side, a
            // carried one has none. The merge is therefore sorted and free of duplicates, as
            // collectEvents() expects.
            std::merge(newTriggerPairs_.begin(), newTriggerPairs_.end(), carriedPairs_.begin(), carriedPairs_.end(),
                       std::back_inserter(mergedPairs_));
            newTriggerPairs_.swap(mergedPairs_);
        }
    }
    allDirty_ = false;
}

void Physics::sortSweep() {
    // Last step's order is nearly right (most colliders stand still): insertion sort gives the same
    // order as a full sort and costs one pass when little moved.
    for (std::size_t i = 1; i < sweepItems_.size(); ++i) {
        if (!sweepLess(sweepItems_[i], sweepItems_[i - 1])) continue;
        // Copied out because the shifting below overwrites its slot. With keys 1, 4, 2, the entry
        // 2 is lifted, 4 moves to the last slot, and 2 lands in the middle; both proxies get their
        // new sweepPos.
        const SweepItem entry = sweepItems_[i];
        std::size_t j = i;
        for (; j > 0 && sweepLess(entry, sweepItems_[j - 1]); --j) {
            sweepItems_[j] = sweepItems_[j - 1];
            proxies_[std::size_t(sweepItems_[j].proxy)].sweepPos = int(j);
        }
        sweepItems_[j] = entry;
        proxies_[std::size_t(entry.proxy)].sweepPos = int(j);
    }
}

void Physics::collectEvents() {
    events_.clear();
    auto push = [&](EventKind k, const Pair& p) {
        events_.push_back(Event{k, p.a, p.b, p.point, p.normal, p.relativeVelocity});
    };
    // seq is left out because it changes from step to step; the same pair must compare equal in
    // both lists.
    auto keyLess = [](const Pair& x, const Pair& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; };
    // Triggers: merge last step's pairs with this step's (both sorted, each pair once).
    {
        const auto& was = triggerPairs_;
        const auto& now = newTriggerPairs_;
        std::size_t i = 0, j = 0;
        // The smaller key decides. Last step {1-2, 1-4} against this step {1-4, 2-3} gives Exit
        // for 1-2, Stay for 1-4 and Enter for 2-3.
        while (i < was.size() || j < now.size()) {
            if (j == now.size() || (i < was.size() && keyLess(was[i], now[j]))) {
                push(EventKind::Exit, was[i++]);
            } else if (i == was.size() || keyLess(now[j], was[i])) {
                push(EventKind::Enter, now[j++]);
            } else {
                push(EventKind::Stay, now[j]);
                ++i;
                ++j;
            }
        }
        // Swapped before dispatch, so a callback asking triggerContact() gets this step's answer,
        // and both buffers keep their memory for the next step.
        triggerPairs_.swap(newTriggerPairs_);
        newTriggerPairs_.clear();
    }
    // Collisions: the first record of each pair, reported when the pair is new.
    {
        auto& now = newCollisionPairs_;
        // Records of one pair end up side by side in seq order, so unique() keeps the earliest.
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end(), [](const Pair& x, const Pair& y) { return x.sameKey(y); }),
                  now.end());
        std::size_t i = 0;
        const auto& was = collisionPairs_;
        for (const Pair& p : now) {
            while (i < was.size() && keyLess(was[i], p)) ++i;
            // The pair was already touching last step, so it makes no new event.
            if (i < was.size() && was[i].sameKey(p)) continue;
            push(EventKind::Collide, p);
        }
        collisionPairs_.swap(newCollisionPairs_);
        newCollisionPairs_.clear();
    }
}

void Physics::dispatch() {
    // While this is set, removeCollider() and clear() also null the colliders in events_, which is
    // how a callback's changes reach events still waiting.
    dispatching_ = true;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        deliver(i, true);
        deliver(i, false);
    }
    dispatching_ = false;
    events_.clear();
}

void Physics::deliver(std::size_t eventIndex, bool sideA) {
    Collider* self = sideA ? events_[eventIndex].a : events_[eventIndex].b;
    // Both sides must still be registered; an event that lost either one is dropped for the two of
    // them.
    if (!self || !(sideA ? events_[eventIndex].b : events_[eventIndex].a)) return;
    Object* targets[2] = {&self->object(), nullptr};
    // A body on an ancestor hears about its child colliders too. When the body sits on the
    // collider's own object, the second target stays null so that nothing is called twice.
    if (Rigidbody* rb = bodyOf(*self); rb && &rb->object() != targets[0]) targets[1] = &rb->object();
    for (Object* target : targets) {
        if (!target) continue;
        // The count is taken first, so components appended by a callback do not receive this
        // event. The loop checks the live size as well, in case a callback removes some.
        const std::size_t count = target->components().size();
        for (std::size_t k = 0; k < count && k < target->components().size(); ++k) {
            // Re-read: an earlier callback may have taken either collider out of physics.
            const Event& e = events_[eventIndex];
            Collider* me = sideA ? e.a : e.b;
            Collider* other = sideA ? e.b : e.a;
            if (!me || !other) return;
            Component& comp = *target->components()[k];
            try {
                switch (e.kind) {
                    case EventKind::Enter: comp.onTriggerEnter(*other); break;
                    case EventKind::Stay: comp.onTriggerStay(*other); break;
                    case EventKind::Exit: comp.onTriggerExit(*other); break;
                    case EventKind::Collide: {
                        Collision c;
                        c.collider = other;
                        c.other = &other->object();
                        c.rigidbody = bodyOf(*other);
                        c.point = e.point;
                        // The stored normal points toward side a, so side b gets it reversed: each
                        // receiver sees a normal pointing toward itself and its own velocity
                        // relative to the other.
                        c.normal = sideA ? e.normal : -e.normal;
                        c.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
                        comp.onCollisionEnter(c);
                        break;
                    }
                }
            } catch (const std::exception& ex) {
                // A callback that throws a std::exception is logged, and the remaining components
                // still get the event.
                std::fprintf(stderr, "physics callback of %s failed: %s\n", typeid(comp).name(), ex.what());
            }
        }
    }
}

bool Physics::triggerContact(const Collider& a, const Collider& b) const {
    if (a.physics_ != this || b.physics_ != this) return false;
    // The list is keyed by the smaller serial first, so the arguments may come in either order.
    // This reads stored pairs and does not look at current positions.
    return wasTriggerPair(std::min(a.serial_, b.serial_), std::max(a.serial_, b.serial_));
}

// ---- queries -----------------------------------------------------------------------------------

Vec3 Physics::closestPoint(const Collider& c, Vec3 point) const { return geom::closestPoint(c.worldShape(), point); }

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                              bool includeTriggers) const {
    std::vector<Collider*> out;
    overlapSphere(center, radius, out, layerMask, includeTriggers);
    return out;
}

std::size_t Physics::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, std::uint32_t layerMask,
                                   bool includeTriggers) const {
    out.clear();
    // A negative radius becomes 0, which makes the probe a single point.
    const WorldShape probe = geom::sphere(Pose{center, Quat(1, 0, 0, 0), Vec3(1)}, Vec3(0), std::max(radius, 0.0f));
    for (Collider* c : colliders_) {
        if (!((layerMask >> layerIndex(c->object().layer)) & 1u)) continue;
        if (!includeTriggers && c->isTrigger && !c->isCharacterMover()) continue;
        const WorldShape s = c->worldShape();
        // The bounds test is the cheap one and spares most distant colliders the exact contact
        // test.
        if (!geom::boundsOverlap(probe, s)) continue;
        if (geom::contact(probe, s).separation <= 0) out.push_back(c);
    }
    return out.size();
}

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                           bool includeTriggers) const {
    const float len = glm::length(direction);
    // A direction this short has no usable heading. The negated comparison also turns away a NaN
    // distance, while infinity passes.
    if (len < 1e-9f || !(maxDistance >= 0)) return std::nullopt;
    // With a unit direction, t is a distance in world units whatever the length passed in: (0, 0,
    // 5) and (0, 0, 1) report the same hit.
    const Vec3 dir = direction / len;
    std::optional<RaycastHit> best;
    for (Collider* c : colliders_) {
        if (!((layerMask >> layerIndex(c->object().layer)) & 1u)) continue;
        if (!includeTriggers && c->isTrigger && !c->isCharacterMover()) continue;
        float t = 0;
        Vec3 n{0};
        // Each hit shortens the ray for the colliders after it. On an equal distance the one found
        // first stays.
        const float limit = best ? best->distance : maxDistance;
        if (!geom::raycast(c->worldShape(), origin, dir, limit, &t, &n)) continue;
        if (best && t >= best->distance) continue;
        best = RaycastHit{c, origin + dir * t, n, t};
    }
    return best;
}

void Physics::nearbyColliders(Vec3 lo, Vec3 hi, float staleMargin, std::vector<Collider*>& out) const {
    out.clear();
    // Widening makes up for proxy shapes that lag behind the transforms: x from 0 to 1 with a
    // margin of 0.5 is searched from -0.5 to 1.5.
    lo -= Vec3(staleMargin);
    hi += Vec3(staleMargin);
    for (const Proxy& p : proxies_) {
        const WorldShape& s = p.shape;
        // A collider not yet searched may have no built shape, so its bounds cannot rule it out.
        if (!p.tested || (s.boundsMin.x <= hi.x && lo.x <= s.boundsMax.x && s.boundsMin.y <= hi.y &&
                          lo.y <= s.boundsMax.y && s.boundsMin.z <= hi.z && lo.z <= s.boundsMax.z))
            out.push_back(p.collider);
    }
}

// ---- registry ----------------------------------------------------------------------------------

void registerPhysicsComponents(ComponentRegistry& registry) {
    // The names are spelled out apart from the types, so renaming a class leaves its registered
    // name as it is.
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<Rigidbody>("Rigidbody");
    registry.add<CharacterMover>("CharacterMover");
    registry.add<PhysicsSettings>("PhysicsSettings");
}

}  // namespace eng
