/*
 * Start, snap and lateUpdate all go through takeOffset, which measures the offset once, when a
 * target exists, and then leaves it alone.
 */
#include "engine/FollowCamera.h"

#include <algorithm>

#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Time.h"

namespace eng {

void FollowCamera::setTarget(Object* o) {
    target = Ref<Object>(o);
    // Before start the scene placement may still change; start takes the offset then.
    if (started()) takeOffset();
}

// Marks the offset as taken, so a later start keeps it instead of measuring the placement.
void FollowCamera::setOffset(Vec3 o) {
    state_->offset = o;
    state_->taken = true;
}

void FollowCamera::snap() {
    // If this call is what takes the offset, the camera stays where it is.
    takeOffset();
    if (Object* t = target.get()) object().setPosition(t->position() + state_->offset);
}

void FollowCamera::fields(FieldVisitor& v) {
    v.field("target", target);
    v.field("speed", speed);
}

void FollowCamera::start() { takeOffset(); }

void FollowCamera::lateUpdate() {
    Object* t = target.get();
    if (!t) return;
    takeOffset();
    // Speed 2 over a 0.02 s frame gives 0.04; the cap at 1 prevents overshoot on long frames.
    float f = std::clamp(std::max(speed, 0.0f) * time().deltaTime, 0.0f, 1.0f);
    Vec3 from = object().position();
    object().setPosition(from + (t->position() + state_->offset - from) * f);
}

void FollowCamera::takeOffset() {
    if (state_->taken) return;
    Object* t = target.get();
    if (!t) return;
    state_->offset = object().position() - t->position();
    state_->taken = true;
}

}  // namespace eng
