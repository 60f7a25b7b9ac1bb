/*
 * Implements the scene tree's node: path lookup, reparenting, activation, poses and component
 * attachment. The node stores local values; world position, rotation and scale are recomputed up
 * the parent chain on each call, and the world setters convert back into the parent's space. A
 * changed transform or parent takes a new stamp from the world's shared clock. setParent and
 * setActive first settle the active flags of the whole subtree, then hand the world the lists of
 * objects that flipped.
 */
#include "engine/Object.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Collision.h"
#include "engine/World.h"

namespace eng {

namespace detail {
std::weak_ptr<Object> lifeOf(const Object* o) { return o ? const_cast<Object*>(o)->weak_from_this() : std::weak_ptr<Object>{}; }
std::weak_ptr<Object> lifeOf(const Component* c) { return c ? lifeOf(&c->object()) : std::weak_ptr<Object>{}; }
Object* objectOf(Component* c) { return c ? &c->object() : nullptr; }
Component* firstComponentWhere(Object* o, bool (*fits)(Component*)) {
    for (auto& c : o->components())
        if (fits(c.get())) return c.get();
    return nullptr;
}
}  // namespace detail

Object::~Object() = default;

// Consumes one name per turn: "a/b" finds child "a", then looks for "b" under it. Among children
// of equal name the first wins, with no retry through the others. An empty path yields this
// object.
Object* Object::find(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (Object* ch : cur->children_)
            if (ch->name == part) {
                next = ch;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Object*>(cur);
}

int Object::siblingIndex() const {
    auto indexIn = [this](const auto& list) {
        auto it = std::find(list.begin(), list.end(), this);
        return it == list.end() ? -1 : int(it - list.begin());
    };
    return parent_ ? indexIn(parent_->children_) : indexIn(world_->roots());
}

bool Object::isChildOf(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

Object::Object(World& world) : world_(&world) { touchTransform(); }

// Descendants are not stamped, though their world poses move too, so a reader must check the
// stamps of the whole parent chain.
void Object::touchTransform() { transformStamp_ = ++world_->transformClock_; }

void Object::setParent(Object* p, bool keepWorldPose) {
    if (p == parent_) return;
    if (p && p->isChildOf(this)) return;  // would make a cycle
    // The world pose has to be read before the parent link changes, since it is computed through
    // that link.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    } else {
        world_->removeRoot(this);
    }
    parent_ = p;
    touchTransform();
    ++world_->hierarchyVersion_;
    if (p)
        p->children_.push_back(this);
    else
        world_->addRoot(this);
    if (keepWorldPose) {
        Vec3 ps = p ? p->lossyScale() : Vec3(1);
        bool degenerate = ps.x == 0 || ps.y == 0 || ps.z == 0;
        if (!degenerate) {
            setPosition(wp);
            setRotation(wr);
            // Component-wise: a world scale of 2 under a parent scaled by 4 gives 0.5. The stamp
            // taken above already covers this direct write.
            localScale_ = ws / ps;
        }
    }
    std::vector<Object*> on = world_->takeObjectList(), off = world_->takeObjectList();
    refreshActive(p ? p->activeInHierarchy_ : true, on, off);
    if (!off.empty()) world_->onDeactivated(off);
    if (!on.empty()) world_->onActivated(on);
    world_->giveBack(std::move(on));
    world_->giveBack(std::move(off));
}

void Object::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    std::vector<Object*> activated = world_->takeObjectList(), deactivated = world_->takeObjectList();
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true, activated, deactivated);
    if (!deactivated.empty()) world_->onDeactivated(deactivated);
    if (!activated.empty()) world_->onActivated(activated);
    world_->giveBack(std::move(activated));
    world_->giveBack(std::move(deactivated));
}

// Lists just the objects whose effective state flips, parents ahead of their children. A pending
// destroy keeps an object inactive whatever its own flag says.
void Object::refreshActive(bool parentActive, std::vector<Object*>& activated, std::vector<Object*>& deactivated) {
    bool now = parentActive && activeSelf_ && !destroyPending_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        (now ? activated : deactivated).push_back(this);
    }
    for (Object* ch : children_) ch->refreshActive(now, activated, deactivated);
}

// ---- transform --------------------------------------------------------------------------------

Vec3 Object::position() const {
    if (!parent_) return localPosition_;
    // Scale, then rotate, then translate: local (1,0,0) under an unrotated parent at (10,0,0) with
    // scale 2 lands at (12,0,0).
    return parent_->rotation() * (parent_->lossyScale() * localPosition_) + parent_->position();
}

Quat Object::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

Vec3 Object::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Object::setPosition(Vec3 p) {
    if (!parent_) {
        storeTransform(localPosition_, p);
        return;
    }
    // Undoes position() in reverse order. On an axis where the parent's scale is zero no local
    // value could reach the target, so 0 is stored instead of dividing.
    Vec3 ps = parent_->lossyScale();
    Vec3 rel = glm::inverse(parent_->rotation()) * (p - parent_->position());
    storeTransform(localPosition_,
                   Vec3(ps.x != 0 ? rel.x / ps.x : 0, ps.y != 0 ? rel.y / ps.y : 0, ps.z != 0 ? rel.z / ps.z : 0));
}

void Object::setRotation(Quat q) {
    storeTransform(localRotation_, glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q));
}

Mat4 Object::localToWorld() const {
    Mat4 m = glm::translate(Mat4(1), position()) * glm::mat4_cast(rotation());
    return glm::scale(m, lossyScale());
}

Mat4 Object::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Object::transformPoint(Vec3 local) const { return rotation() * (lossyScale() * local) + position(); }

Vec3 Object::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 rel = glm::inverse(rotation()) * (world - position());
    return Vec3(s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0);
}

void Object::lookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // Too short a vector gives no direction to face, so the rotation stays as it is.
    if (glm::length(d) < 1e-6f) return;
    setRotation(lookRotation(d, up));
}

void Object::rotate(Vec3 eulerDegrees, bool worldSpace) {
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes, which needs no parent rotation.
    Quat q = fromEuler(eulerDegrees);
    if (worldSpace)
        setRotation(q * rotation());
    else
        storeTransform(localRotation_, glm::normalize(localRotation_ * q));
}

// ---- components -------------------------------------------------------------------------------

Component& Object::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    c->object_ = this;
    components_.push_back(std::move(c));
    // An agent makes the colliders on and under this object ones that move: physics reads that
    // again when the hierarchy changes.
    if (dynamic_cast<AgentMarker*>(&ref)) {
        hasAgent_ = true;
        ++world_->hierarchyVersion_;
    }
    // Comes last because the component may wake in this call: its owner is set and it is already
    // in the list that get() searches.
    world_->onAttached(ref);
    return ref;
}

}  // namespace eng
