/*
 * Runs the clock of a particle effect: play() zeroes and starts it, update() advances it by frame
 * time until `duration`, then wraps or stops.
 */
#include "engine/ParticleEffect.h"

#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Time.h"

namespace eng {

void ParticleEffect::play() {
    state_->playing = true;
    state_->elapsed = 0;
    ++state_->plays;
}

void ParticleEffect::stop() {
    state_->playing = false;
    state_->elapsed = 0;
}

void ParticleEffect::detach() { object().setParent(nullptr, true); }

void ParticleEffect::fields(FieldVisitor& v) {
    v.field("color", color);
    v.field("duration", duration);
    v.field("loop", loop);
    v.field("playOnAwake", playOnAwake);
    v.field("count", count);
    v.field("size", size);
    v.field("speed", speed);
}

void ParticleEffect::onEnable() {
    if (playOnAwake) play();
}

void ParticleEffect::update() {
    if (!state_->playing) return;
    state_->elapsed += time().deltaTime;
    if (state_->elapsed < duration) return;
    // Subtracting keeps the overshoot: at duration 1, elapsed 1.05 carries on at 0.05. A zero
    // duration would never leave the loop, so it stops instead.
    if (loop && duration > 0)
        while (state_->elapsed >= duration) state_->elapsed -= duration;
    else
        stop();
}

}  // namespace eng
