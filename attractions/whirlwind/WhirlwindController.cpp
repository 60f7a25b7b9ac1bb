/*
 * Carries a paid customer down one slide as a single timed routine. Tweens move the rider while
 * the routine waits out their durations, and the ring and effect borrowed from the pool travel
 * with it as children. isProducing lets one rider board at a time, while isEmpty, cleared by the
 * customer on its way up, is set again at the hop so the next may come. The navigation agent is
 * off from the hop until the walk out.
 */
#include "attractions/whirlwind/WhirlwindController.h"

#include "attractions/amusement/TicketControlPoint.h"
#include "attractions/whirlwind/WhirlwindConsumer.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "frame/ObjectPool.h"

namespace fp {

namespace {

void trigger(WhirlwindConsumer& c, const char* name) {
    if (eng::Animator* a = c.anim.get()) a->setTrigger(name);
}

// Rotation facing `d`, or `fallback` when `d` is (nearly) zero.
eng::Quat facing(eng::Vec3 d, eng::Quat fallback) {
    // A near-zero vector cannot be normalized, hence the fallback.
    return glm::length(d) < 1e-4f ? fallback : eng::lookRotation(glm::normalize(d));
}

}  // namespace

void WhirlwindController::fields(eng::FieldVisitor& v) {
    v.field("topPos", topPos);
    v.field("slidePos", slidePos);
}

void WhirlwindController::start() { ticketControl = object().getInChildren<TicketControlPoint>(true); }

// With topPos at (10, 4, 0) and its right along +x this gives (8, 4, 0). Without a topPos the
// slide's own position serves.
eng::Vec3 WhirlwindController::ApproachPoint() const {
    const eng::Object* top = topPos.get();
    return top ? top->position() - top->right() * kApproach : object().position();
}

// A bad index or an empty entry falls back to the slide's own position, so Ride may ask for
// point(1) on a path of any length.
eng::Vec3 WhirlwindController::point(int i) const {
    if (i < 0 || i >= static_cast<int>(slidePos.size())) return object().position();
    const eng::Object* p = slidePos[static_cast<std::size_t>(i)].get();
    return p ? p->position() : object().position();
}

// The rider may disappear during any wait, so the reference is tested after each one before the
// rider is touched again.
eng::Routine WhirlwindController::Ride(eng::Ref<WhirlwindConsumer> rider) {
    eng::TweenManager& tw = engine().tweens();
    ObjectPool* pool = ObjectPool::SharedInstance;
    if (!rider) co_return;
    eng::Object& me = rider->object();
    const eng::Vec3 top = topPos ? topPos->position() : object().position();

    // 1. One boarding at a time; a ring waits at the top.
    co_await eng::until([this] { return !isProducing; });
    if (!rider) co_return;
    rider->hasTicket = false;
    // No wait lies between the check and this line, so two riders waiting to board cannot both get
    // through.
    isProducing = true;
    if (eng::NavAgent* a = rider->agent.get()) {
        a->setAvoidancePriority(WhirlwindConsumer::kTopPriority);
        if (a->enabled()) a->setDestination(top);
    }
    eng::Ref<eng::Object> ring = pool ? pool->GetPooledObject(ObjectPool::kWhirlwindRing) : nullptr;
    if (eng::Object* r = ring.get()) {
        r->setParent(nullptr);
        r->setPosition(me.position());
        // A tween left from the ring's earlier use would pull against the new move.
        tw.cancel(r);
        r->setActive(true);
        tw.move(r, top, kRingMoveTime);
        tw.rotate(r, eng::Vec3(0, object().localEuler().y, 0), kRingTurnTime);
    }
    co_await eng::seconds(kBoardWait);
    if (!rider) co_return;

    // 2. The slide is free for the next customer; this one hops onto the ring.
    isProducing = false;
    // Released here rather than at the end, so the next customer can climb while this one slides.
    isEmpty = true;
    consumer = nullptr;
    // The agent would pull against the tweens that move the rider from here on.
    if (eng::NavAgent* a = rider->agent.get()) a->setEnabled(false);
    trigger(*rider, "isJump");
    {
        eng::Vec3 d = point(1) - me.position();
        d.y = 0;
        // Runs just once: a frame of 0.02 s or more gives the full turn, one of 0.01 s only half.
        me.setRotation(glm::slerp(me.rotation(), facing(d, me.rotation()), std::min(1.0f, 50.0f * time().deltaTime)));
    }
    // The hop lasts 1 s and the wait 1.3 s, which leaves the rider 0.3 s at rest on the ring.
    tw.move(&me, (ring ? ring->position() : top) + eng::kUp * kAboveRing, kHopTime);
    co_await eng::seconds(kHopWait);
    if (!rider) co_return;

    // 3. Off it goes, ring and all.
    eng::Ref<eng::Object> effect = pool ? pool->GetPooledObject(ObjectPool::kRideEffect) : nullptr;
    if (eng::Object* fx = effect.get()) {
        fx->setParent(ring ? ring.get() : &me);
        fx->setLocalPosition(eng::Vec3(0));
        fx->setActive(true);
    }
    // From here only the rider is tweened; the ring follows as its child, and the effect with the
    // ring.
    if (eng::Object* r = ring.get()) r->setParent(&me);
    rider->consumerState = WhirlwindConsumer::State::SLIDING;
    rider->SlideSoundPlay();

    // 4. Down the path, one leg per point.
    const int n = static_cast<int>(slidePos.size());
    // Starts at -1 because each leg aims at point i + 1. With 5 points, i runs from -1 to 2 and
    // the legs end at points 0 to 3; point 4 is kept for stepping off. With fewer than 2 points
    // there are no legs.
    for (int i = -1; i <= n - 3; ++i) {
        const eng::Vec3 to = point(i + 1) + eng::kUp * kAboveRing;
        // Timed from where the rider is now, so the speed stays even: 25 units take 2.5 s.
        const float leg = glm::length(to - me.position()) / kSlideSpeed;
        eng::Object& marker = rider->empty ? *rider->empty.get() : me;
        const bool last = i == n - 3;
        eng::Vec3 d = to - marker.position();
        // The last heading is levelled so the rider ends upright.
        if (last) d.y = 0;
        marker.setRotation(facing(d, marker.rotation()));
        tw.rotate(&me, marker.euler(), leg);
        if (last) {
            tw.move(&me, to, leg).ease(eng::Ease::OutSine);
            if (eng::Object* splash = pool ? pool->GetPooledEffect(ObjectPool::kShortEffect, kSplashShown) : nullptr)
                splash->setPosition(me.position());
        } else {
            tw.move(&me, to, leg);
        }
        // Waits exactly as long as the tween, so the next leg starts where this one ends.
        co_await eng::seconds(leg);
        if (!rider) co_return;
    }
    co_await eng::seconds(kAfterLegs);
    if (!rider) co_return;

    // 5. Off the ring.
    eng::Object* home = pool ? &pool->object() : nullptr;
    // Effect and ring are taken off the rider before it walks away, or they would stay attached to
    // the customer. Both come from the pool, so home is set whenever either exists.
    if (eng::Object* fx = effect.get()) {
        fx->setActive(false);
        fx->setParent(home);
    }
    trigger(*rider, "isIdle");
    if (eng::Object* r = ring.get()) {
        r->setActive(false);
        r->setParent(home);
    }
    // This move has no 0.5 lift, which brings the rider down to the point itself; with an empty
    // path it stays put.
    tw.move(&me, n > 0 ? point(n - 1) : me.position(), kStepOff);
    co_await eng::seconds(kStepOff);
    if (!rider) co_return;

    // 6.
    trigger(*rider, "isVictory");
    co_await eng::seconds(kStepOff);
    if (!rider) co_return;

    // 7. Away through the exit.
    if (eng::NavAgent* a = rider->agent.get()) {
        // Read before the speed is halved, as the tween must end on it: 3 drops to 1.5 and climbs
        // back to 3.
        const float full = a->speed;
        a->setSpeed(full / 2);
        // The tween may outlast the agent, so it holds a reference and tests it on each step.
        const eng::Ref<eng::NavAgent> agent = a;
        tw.value(&me, full / 2, full, kSpeedBack, [agent](float v) {
            if (eng::NavAgent* g = agent.get()) g->setSpeed(v);
        });
        trigger(*rider, "isIdle");
        a->setEnabled(true);
        if (rider->exitLoc) a->setDestination(rider->exitLoc->position());
    } else {
        trigger(*rider, "isIdle");
    }
    // Set last: from now on update() steers the customer to the exit and switches it off there.
    rider->consumerState = WhirlwindConsumer::State::GOINGOUTSIDE;
}

}  // namespace fp
