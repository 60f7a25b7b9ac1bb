/*
 * Moves one rider through the line into the cannon and, after the shot, out of the park.
 * CannonUpdate, run by the scheduler while the component is enabled, advances the state by walking
 * the agent and asking the controller for the line index and slot. Once the cannon is free, the
 * JumpCannon routine takes over and ends by handing the rider to the controller. In INSIDECANNON
 * and SLIDE the step here only keeps the running animation up to date.
 */
#include "attractions/cannon/CannonConsumer.h"

#include <algorithm>

#include "attractions/RideCustomer.h"
#include "attractions/cannon/CannonController.h"
#include "customers/MoodController.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/Timeslice.h"

namespace fp {

void CannonConsumer::fields(eng::FieldVisitor& v) {
    v.field("bodys", bodys);
    v.field("empty", empty);
    v.field("scaryPos", scaryPos);
    v.field("slideSound", slideSound);
    v.field("state", state);
}

void CannonConsumer::wake() {
    moodController = object().getInChildren<MoodController>(true);
    source = get<eng::AudioSource>();
    if (eng::Object* b = ChooseBody(world(), object(), bodys)) body = b;
    if (!empty) empty = &world().create("Marker", &object());
    agent = get<eng::NavAgent>();
    anim = object().getInChildren<eng::Animator>(true);
    if (eng::NavAgent* a = agent.get()) a->updateRotation = true;
    // Kept because JumpCannon zeroes the icons' local position.
    if (MoodController* mc = moodController.get()) moodLocalPos = mc->object().localPosition();
}

void CannonConsumer::onEnable() {
    // The callback holds this, so onDisable has to remove it under the same name.
    Timeslice::Add(Timeslice::Method::Update, *this, "CannonConsumer.Update", [this] { CannonUpdate(); });
}

void CannonConsumer::onDisable() { Timeslice::Remove(Timeslice::Method::Update, *this, "CannonConsumer.Update"); }

float CannonConsumer::DistanceToDestination() const {
    const eng::NavAgent* a = agent.get();
    if (!a || !a->hasDestination()) return 0;
    return glm::length(object().position() - a->destination());
}

// Made to be called each frame: a new destination is set only when the target differs by more than
// 0.001 units. Arrival goes by straight-line distance, so a stopping distance of 0.3 accepts 0.8;
// a rider without an agent counts as arrived.
bool CannonConsumer::walkTo(eng::Vec3 target) {
    eng::NavAgent* a = agent.get();
    if (!a) return true;
    if (a->enabled() && (!a->hasDestination() || glm::length(a->destination() - target) > 1e-3f)) a->setDestination(target);
    return DistanceToDestination() <= a->stoppingDistance + kNear;
}

void CannonConsumer::TurnToward(eng::Vec3 target) {
    eng::Object& me = object();
    eng::Vec3 d = target - me.position();
    d.y = 0;
    if (glm::length(d) < 1e-6f) return;
    // At 60 frames a second this is 0.25, a quarter of the remaining angle per frame; the cap
    // keeps long frames from turning past the target.
    const float t = std::min(1.0f, kTurnFactor * time().deltaTime);
    me.setRotation(glm::slerp(me.rotation(), eng::lookRotation(glm::normalize(d)), t));
}

void CannonConsumer::CannonUpdate() {
    CannonController* c = cannonController.get();
    ShowRunning(agent.get(), anim.get(), DistanceToDestination(), kNear);
    if (!c) return;
    switch (state) {
        case State::GOINGTOSLIDE:
            if (!c->waitPos || !walkTo(c->waitPos->position())) break;
            state = State::INLINE;
            [[fallthrough]];
        case State::INLINE: {
            // Asked anew each frame, so riders close up as their index falls; an index below 0
            // leaves the rider waiting.
            const int index = c->IndexOf(this);
            if (index < 0) break;
            if (!walkTo(c->SlotPosition(index))) break;
            if (index == 0) state = State::WAITSLIDE;
            if (c->waitPos) TurnToward(c->waitPos->position());
            break;
        }
        case State::WAITSLIDE:
            if (c->isEmpty && !c->readyToShot) StartClimb();
            // Runs on during the climb too, since the state stays WAITSLIDE until JumpCannon
            // reaches its last step.
            if (c->topPos) TurnToward(c->topPos->position());
            break;
        case State::GOINGOUTSIDE:
            if (exitLoc && walkTo(exitLoc->position())) object().setActive(false);
            break;
        default: break;
    }
}

void CannonConsumer::StartClimb() {
    if (!cannonController) return;
    cannonController->isEmpty = false;  // before the first wait: no second climb can start
    startRoutine(JumpCannon());
}

eng::Routine CannonConsumer::JumpCannon() {
    eng::TweenManager& tw = engine().tweens();
    // 1.
    co_await eng::seconds(kClimbPause);
    // 2.
    if (body) tw.localRotate(body.get(), eng::Vec3(kTiltDegrees, 0, 0), kClimbStep);
    co_await eng::seconds(kClimbStep);
    // 3.
    if (eng::NavAgent* a = agent.get()) a->setEnabled(false);
    // With the agent off, the tween alone moves the figure; the controller is looked up after the
    // waits because it may be gone by then.
    CannonController* c = cannonController.get();
    if (c && c->topPos) tw.move(&object(), c->topPos->position(), kClimbStep);
    co_await eng::seconds(kClimbStep);
    // 4.
    if (MoodController* mc = moodController.get()) {
        // Reparented first, so that the zero below puts the icons exactly at scaryPos.
        if (scaryPos) mc->object().setParent(scaryPos.get());
        mc->object().setLocalPosition(eng::Vec3(0));
        mc->SetNewMood(Mood::CannonMove, kScaredFor);
    }
    state = State::INSIDECANNON;
    if (CannonController* cc = cannonController.get()) {
        cc->Ready(this);
        cc->myConsumer = this;
    }
    if (eng::Animator* a = anim.get()) a->setTrigger("isFly");
}

}  // namespace fp
