/*
 * Runs one pool car through a full trip: seating the customer, a physics-driven ride at steady
 * speed, the return to the dock and the customer's release. Ride is the timeline and switches the
 * body between kinematic, where tweens move it, and dynamic, where lateUpdate and onCollisionEnter
 * steer it. Those two share `direction`, the heading that Cruise turns back into velocity each
 * frame. start must have stored the docked pose first, because the launch, the bump swelling and
 * the return are all measured from it.
 */
#include "attractions/poolcar/PoolCarController.h"

#include <cmath>

#include "attractions/poolcar/PoolCarConsumer.h"
#include "attractions/poolcar/PoolCarMainManager.h"
#include "engine/Animator.h"
#include "engine/CapsuleCollider.h"
#include "engine/Collision.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/ParticleEffect.h"
#include "engine/Random.h"
#include "engine/Rigidbody.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace fp {

void PoolCarController::fields(eng::FieldVisitor& v) {
    v.field("mainManager", mainManager);
    v.field("forceAmount", forceAmount);
    v.field("fx", fx);
    v.field("isEmpty", isEmpty);
}

void PoolCarController::start() {
    eng::Object& me = object();
    startPos = me.position();
    startRot = me.euler();
    startScale = me.localScale();
    rb = get<eng::Rigidbody>();
    capsuleCollider = get<eng::CapsuleCollider>();
    // Docked: nothing pushes it and it pushes nothing until its ride.
    if (eng::CapsuleCollider* c = capsuleCollider.get()) c->setEnabled(false);
    if (eng::Rigidbody* b = rb.get()) b->setKinematic(true);
}

// isSliding stays true until the end of Ride, well after the car has become kinematic again for
// its return, so both are needed to recognise the free ride.
bool PoolCarController::riding() const {
    const eng::Rigidbody* b = rb.get();
    return isSliding && b && !b->isKinematic;
}

// Both components start between 0.5 and 1, so the car never heads straight along an axis: the
// extreme x = 1, z = 0.5 is still about 27 degrees off. The signs are then drawn separately, which
// opens all four quadrants.
eng::Vec3 PoolCarController::RandomDirection() {
    eng::Random& rnd = engine().random();
    float x = rnd.range(0.5f, 1.0f);
    float z = rnd.range(0.5f, 1.0f);
    if (rnd.range(0, 100) >= 50) x = -x;
    if (rnd.range(0, 100) >= 50) z = -z;
    return glm::normalize(eng::Vec3(x, 0, z));
}

// Keeps the heading physics gave the car but replaces its speed. A flat velocity of (3, 0, 4) has
// speed 5 and gives the direction (0.6, 0, 0.8). If the car is almost still or its speed is not
// finite, the last direction is used, so it sets off again.
void PoolCarController::Cruise() {
    eng::Rigidbody* b = rb.get();
    if (!b) return;
    eng::Vec3 v = b->velocity();
    v.y = 0;
    const float speed = glm::length(v);
    if (speed > kStill && std::isfinite(speed)) direction = v / speed;
    if (glm::length(direction) < 0.5f) return;  // no direction yet: nothing to cruise along
    b->setVelocity(direction * CruiseSpeed());
}

void PoolCarController::lateUpdate() {
    if (riding()) Cruise();
}

void PoolCarController::onCollisionEnter(const eng::Collision& c) {
    eng::Object* other = c.other;
    if (!other || !isSliding) return;
    const bool car = other->tag == "PoolCar";
    if (!car && other->tag != "Wall") return;
    ++bumps;
    eng::Vec3 d = RandomDirection();
    // A direction into the contact would press the car against it and take all its speed.
    eng::Vec3 n = c.normal;
    n.y = 0;
    if (glm::length(n) > 1e-4f) {
        n = glm::normalize(n);
        // A negative dot product means the heading points against the normal, and mirroring turns
        // it away: (0.6, 0, -0.8) with normal (0, 0, 1) gives -0.8 and becomes (0.6, 0, 0.8). A
        // nearly vertical normal has no usable flat part and is skipped above.
        const float into = glm::dot(d, n);
        if (into < 0) d = glm::normalize(d - 2.0f * into * n);
    }
    direction = d;
    if (eng::Rigidbody* b = rb.get(); b && !b->isKinematic) b->setVelocity(direction * CruiseSpeed());
    if (!car) return;
    eng::TweenManager& tw = engine().tweens();
    eng::Object& me = object();
    // While a tween still runs on the car, a further bump changes only its heading, so spins and
    // swellings do not pile up.
    if (tw.isTweening(&me)) return;
    tw.rotateBy(&me, eng::kUp, static_cast<float>(engine().random().range(0, 180)), kSpinTime);
    // Two ping-pong loops go out and back, ending at startScale.
    tw.scale(&me, startScale * kSwell, kSwellTime).loops(2, eng::LoopType::PingPong);
    if (canFxPlay && fx && c.collider) startRoutine(PlayFx(c.collider->closestPoint(me.position())));
}

// The effect is detached so that it stays at the contact point while the car drives on. canFxPlay
// is cleared before the wait, which keeps another bump from moving the effect while it plays.
eng::Routine PoolCarController::PlayFx(eng::Vec3 at) {
    eng::Object* f = fx.get();
    if (!f) co_return;
    canFxPlay = false;
    f->setParent(nullptr);
    f->setPosition(at);
    if (eng::ParticleEffect* p = f->get<eng::ParticleEffect>()) p->play();
    co_await eng::seconds(kFxTime);
    if (eng::Object* again = fx.get()) again->setParent(&object());
    canFxPlay = true;
}

void PoolCarController::StartSliding(PoolCarConsumer& consumer) { startRoutine(Ride(&consumer)); }

// The customer is looked up again after each wait, since it may vanish during the ride; the car
// then finishes its trip without it.
eng::Routine PoolCarController::Ride(eng::Ref<PoolCarConsumer> consumer) {
    eng::TweenManager& tw = engine().tweens();
    eng::Object& me = object();
    // 1.
    if (PoolCarConsumer* c = consumer.get()) {
        c->state = PoolCarConsumer::State::SLIDING;
        // An active agent would go on steering the customer against the tweens and the car's
        // motion.
        if (eng::NavAgent* a = c->agent.get()) a->setEnabled(false);
    }
    co_await eng::seconds(kSeatWait);
    // 2.
    float d = 0;
    isEmpty = false;
    if (PoolCarConsumer* c = consumer.get()) {
        eng::Object& who = c->object();
        if (eng::Animator* an = c->anim.get()) an->setTrigger("OnlyJump");
        who.setParent(&me);
        d = glm::length(who.position() - me.position());
        tw.localMove(&who, eng::Vec3(0), d / 10.0f);
        if (eng::Object* e = c->empty.get()) {
            c->LookTarget(me.position(), *e, 100.0f);
            tw.rotate(&who, e->euler(), 0.1f);
        }
    }
    // The wait is twice as long as the hop: from 2 units away the customer lands after 0.2 s and
    // the car stays until 0.4 s.
    co_await eng::seconds(d / 5.0f);
    // 3.
    if (PoolCarMainManager* m = mainManager.get()) m->LeaveLine(consumer.get());
    // The car is still kinematic with its collider off here, so it slides clear of the dock
    // without bumping anything.
    tw.moveX(&me, startPos.x - kLaunchShift, kLaunchTime);
    co_await eng::seconds(kLaunchTime);
    // 4.
    if (eng::CapsuleCollider* col = capsuleCollider.get()) col->setEnabled(true);
    direction = RandomDirection();
    if (eng::Rigidbody* b = rb.get()) {
        b->setKinematic(false);
        b->addForce(direction * forceAmount);
    }
    isSliding = true;
    co_await eng::seconds(kRideTime);
    // 5.
    if (eng::CapsuleCollider* col = capsuleCollider.get()) col->setEnabled(false);
    if (eng::Rigidbody* b = rb.get()) b->setKinematic(true);
    // A bump just before the end may have left a spin or swelling running, which would compete
    // with the way home. Cancelling can stop the swelling midway, so the scale is reset by hand.
    tw.cancel(&me);
    me.setLocalScale(startScale);
    d = glm::length(startPos - me.position());
    tw.move(&me, startPos, d / 5.0f);
    tw.rotate(&me, startRot, d / 5.0f);
    co_await eng::seconds(d / 5.0f);
    // 6.
    d = 0;
    const eng::Object* out = mainManager && mainManager->poolExitPos ? mainManager->poolExitPos.get() : nullptr;
    if (PoolCarConsumer* c = consumer.get()) {
        eng::Object& who = c->object();
        if (eng::Animator* an = c->anim.get()) an->setTrigger("OnlyJump");
        const eng::Vec3 to = out ? out->position() : who.position();
        d = glm::length(to - me.position());
        tw.move(&who, to, d / 5.0f);
        who.setParent(nullptr);
        if (eng::Object* e = c->empty.get()) {
            c->LookTarget(to, *e, 100.0f);
            tw.rotate(&who, e->euler(), d / 10.0f);
        }
    }
    co_await eng::seconds(d / 5.0f);
    // 7.
    if (PoolCarConsumer* c = consumer.get()) {
        if (eng::NavAgent* a = c->agent.get()) {
            a->setEnabled(true);
            // Clears the path from before the ride, so that the walk to the exit starts with a
            // fresh destination.
            a->resetPath();
        }
        c->state = PoolCarConsumer::State::GOINGOUTSIDE;
    }
    co_await eng::seconds(kLeaveWait);
    // 8.
    isSliding = false;
    // Set last, after the extra wait, so the car does not count as empty while its customer is
    // still getting off.
    isEmpty = true;
}

}  // namespace fp
