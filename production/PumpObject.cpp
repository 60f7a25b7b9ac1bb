/*
 * Plays one pump stroke on request and scrolls a belt texture between strokes. A stroke halts the
 * scrolling, launches the ring and handle tweens and the sound, and leaves a routine to set the
 * belt going again. The flag they share starts out false, so the belt stands still until a first
 * stroke has been requested.
 */
#include "production/PumpObject.h"

#include <cmath>

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/EventLog.h"
#include "engine/Fields.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace fp {

void PumpObject::fields(eng::FieldVisitor& v) {
    v.field("conveyer", conveyer);
    v.field("pumpRing", pumpRing);
    v.field("pumpHandle", pumpHandle);
    v.field("speed", speed);
    v.field("mat", mat);
    v.field("pumpSound", pumpSound);
}

void PumpObject::wake() {
    source = get<eng::AudioSource>();
    if (!mat) mat = conveyer;
}

void PumpObject::start() {
    if (eng::Object* handle = pumpHandle.get()) handleStartY = handle->localPosition().y;
}

void PumpObject::update() {
    if (!isMoving) return;
    eng::MeshRenderer* m = mat.get();
    if (!m) return;
    // The texture repeats every unit; staying below 1 keeps the offset's precision.
    m->textureOffset.x = std::fmod(m->textureOffset.x + kBeltSpeed * time().deltaTime, 1.0f);
}

void PumpObject::StartPumping() {
    isMoving = false;
    eng::TweenManager& tweens = engine().tweens();
    // Two ping-pong loops are one leg out and one back: at the default 0.45 s a leg the stroke
    // lasts 0.9 s, so the belt, back after 0.5 s, already scrolls during the return.
    tweens.scaleY(pumpRing, kRingSquash, speed).loops(2, eng::LoopType::PingPong);
    tweens.localMoveY(pumpHandle, handleStartY - kHandleDrop, speed).loops(2, eng::LoopType::PingPong);
    if (eng::AudioSource* s = source.get(); s && !pumpSound.empty()) {
        s->playOneShot(pumpSound);
        engine().events().write("sound", {{"clip", pumpSound}});
    }
    startRoutine(RestartBelt());
}

eng::Routine PumpObject::RestartBelt() {
    co_await eng::seconds(kBeltRestartAfter);
    isMoving = true;
}

}  // namespace fp
