/*
 * Connects a component to its object's world, which runs the enable hooks and the routines, and
 * draws its storage from the block pool.
 */
#include "engine/Component.h"

#include "engine/BlockPool.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace eng {

Component::~Component() = default;

void* Component::operator new(std::size_t bytes) { return blockpool::take(bytes); }
void Component::operator delete(void* p, std::size_t bytes) noexcept { blockpool::give(p, bytes); }

// These three need an attached component, as `object_` is not checked.
World& Component::world() const { return object_->world(); }
Engine& Component::engine() const { return object_->world().engine(); }
const Time& Component::time() const { return object_->world().engine().time(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before wake or on an inactive object only the flag changes, and no hook runs from here.
    if (!object_ || !object_->activeInHierarchy() || !woke_) return;
    if (on)
        world().enableComponent(*this);
    else
        world().disableComponent(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

RoutineHandle Component::startRoutine(Routine r) {
    // Without an active object the routine is dropped and the handle returned is empty.
    if (!object_ || !object_->activeInHierarchy()) return {};
    return world().routines().start(*this, std::move(r));
}

void Component::stopAllRoutines() {
    if (object_) world().routines().stopAll(*this);
}

}  // namespace eng
