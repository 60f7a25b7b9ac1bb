/*
 * Drives a single note from its burst to its pickup. A physical note gets a random push when
 * shown, flies to the player once its trigger sphere is touched, and is collected when it collides
 * with the player. A passive note (pasiveMoney) gets no push; it needs a target from SetTarget,
 * directly or after HopThenFlyTo, and is collected inside the trigger. Both share the flight in
 * update, steered by hasTarget and playerTransform. Hiding resets a note for its next use from the
 * pool.
 */
#include "economy/MoneyMover.h"

#include <glm/geometric.hpp>

#include "engine/Collider.h"
#include "engine/Collision.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/ObjectPool.h"
#include "frame/ObjectType.h"
#include "player/PlayerManager.h"

namespace fp {

void MoneyMover::fields(eng::FieldVisitor& v) {
    v.field("moneyValue", moneyValue);
    v.field("speed", speed);
    v.field("pasiveMoney", pasiveMoney);
    v.field("vipMoney", vipMoney);
}

void MoneyMover::wake() {
    type = get<ObjectType>();
    rb = get<eng::Rigidbody>();
    // A new note wakes while the park is busy: look through the components in place, no list.
    for (const auto& c : object().components())
        if (auto* s = dynamic_cast<eng::SphereCollider*>(c.get()); s && s->isTrigger) {
            sphereColl = s;
            break;
        }
    findPlayer();
}

// Looks the player up again as long as none was found, so a note that woke before the player still
// finds it later.
PlayerManager* MoneyMover::findPlayer() {
    if (!player)
        if (eng::Object* p = world().findWithTag("Player")) player = p->get<PlayerManager>();
    return player.get();
}

void MoneyMover::onEnable() {
    // Undoes the stack layer that PrepareForStack may have left on a reused note.
    object().layer = kGroundLayer;
    if (pasiveMoney) return;
    if (sphereColl) sphereColl->setEnabled(true);
    if (eng::Rigidbody* body = rb.get()) {
        body->setKinematic(false);
        eng::Random& rnd = engine().random();
        // Upward at least 1.0 against at most 0.6 on each side axis, so the push always points
        // mainly up.
        const float a = rnd.range(-0.6f, 0.6f), b = rnd.range(1.0f, 1.5f), c = rnd.range(-0.6f, 0.6f);
        const float d = rnd.range(-0.6f, 0.6f), e = rnd.range(1.0f, 1.5f), f = rnd.range(-0.6f, 0.6f);
        body->addForce(eng::Vec3(a, b, c) * kPushForce);
        // The spin torque acts for one physics step on a unit inertia.
        body->setAngularVelocity(eng::Vec3(d, e, f) * (kSpinTorque * time().fixedDeltaTime));
    }
}

void MoneyMover::onDisable() {
    if (!pasiveMoney) {
        // A note just made by the pool is hidden once before its first use; that hide keeps its motion.
        if (!freshSpawn)
            if (eng::Rigidbody* body = rb.get()) {
                // Without this a reused note would start with the speed of its last use added to
                // the new push.
                body->setVelocity(eng::Vec3(0));
                body->setAngularVelocity(eng::Vec3(0));
            }
        if (ObjectPool::SharedInstance) ObjectPool::SharedInstance->activeMoneyCount -= 1;
    } else {
        object().setLocalScale(eng::Vec3(1));
        // A passive note falls back to a value of 1 for its next use; a VIP note keeps its own.
        if (!vipMoney) moneyValue = 1;
    }
    freshSpawn = false;
    hasTarget = false;
    // Stops a hop or flight still running, including the delayed start in HopThenFlyTo, which
    // would otherwise act on the note after its reuse.
    engine().tweens().cancel(&object());
}

void MoneyMover::update() {
    if (!hasTarget) return;
    eng::Object* target = playerTransform.get();
    if (!target) return;
    // The flight is the note's own: gravity and the burst must not pull it off its line.
    if (eng::Rigidbody* body = rb.get(); body && !body->isKinematic) body->setVelocity(eng::Vec3(0));
    const eng::Vec3 here = object().position();
    const eng::Vec3 to = target->position() + kAimAbove;
    const eng::Vec3 gap = to - here;
    const float dist = glm::length(gap);
    const float step = speed * time().deltaTime;
    // With a speed of 10 and a 0.02 s frame the step is 0.2: a gap of 1 shrinks by a fifth, a gap
    // of 0.15 is closed exactly, without overshoot. The tiny-distance test keeps the division away
    // from zero.
    object().setPosition(dist <= step || dist < 1e-6f ? to : here + gap * (step / dist));
}

void MoneyMover::onTriggerStay(eng::Collider& other) {
    if (other.object().tag != "Player" || !canPickup) return;
    if (!pasiveMoney) {
        // One touch is enough to start the flight; with the sphere off, the pickup is left to
        // onCollisionEnter.
        if (sphereColl) sphereColl->setEnabled(false);
        playerTransform = &other.object();
        hasTarget = true;
        return;
    }
    if (!hasTarget) return;
    // Cleared before paying, since this is called again on each step the note stays in the trigger
    // and would collect it twice.
    hasTarget = false;
    PlayerManager* pm = findPlayer();
    if (!pm) pm = other.object().getInParent<PlayerManager>();
    if (pm) pm->GetNonPhysicalMoney(*this, true);
}

void MoneyMover::onCollisionEnter(const eng::Collision& c) {
    if (pasiveMoney || !canPickup || !c.other || c.other->tag != "Player") return;
    PlayerManager* pm = findPlayer();
    if (!pm) pm = c.other->getInParent<PlayerManager>();
    if (pm) pm->GetNonPhysicalMoney(*this, true);
}

void MoneyMover::SetTarget(eng::Object* target) {
    playerTransform = target;
    hasTarget = true;
}

void MoneyMover::HopThenFlyTo(eng::Ref<eng::Object> target) {
    eng::TweenManager& tw = engine().tweens();
    eng::Random& rnd = engine().random();
    eng::Object& o = object();
    const float dx = rnd.range(-1.0f, 1.0f);
    const float dy = rnd.range(2.0f, 2.5f);
    const float dz = rnd.range(-1.0f, 1.0f);
    const eng::TweenHandle hop = tw.jump(&o, o.position() + eng::Vec3(dx, dy, dz), kHopHeight, kHopTime);
    tw.rotate(&o, eng::toEuler(rnd.rotationUniform()), kHopTime);
    const eng::Ref<MoneyMover> self(this);
    // An empty tween of zero length serves as a timer. It belongs to the note, so hiding the note
    // cancels it as well.
    tw.value(&o, 0, 1, 0, [](float) {}).delay(kFlyAfter).onComplete([self, target, hop] {
        // The hop and update both set the position; the hop has to end before the flight takes
        // over.
        hop.cancel();
        if (MoneyMover* n = self.get()) n->SetTarget(target.get());
    });
}

// While locked, neither the trigger nor the collision path collects the note.
eng::Routine MoneyMover::PickupChangeDelay() {
    canPickup = false;
    co_await eng::seconds(kPickupLock);
    canPickup = true;
}

// A carried note must be moved by its stack alone: kinematic keeps physics off it, and clearing
// hasTarget stops the flight in update. onEnable undoes the layer, and for a physical note the
// kinematic state too.
void MoneyMover::PrepareForStack() {
    if (eng::Rigidbody* body = rb.get()) body->setKinematic(true);
    hasTarget = false;
    object().layer = kStackLayer;
}

}  // namespace fp
