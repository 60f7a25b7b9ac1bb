/*
 * Drives one customer by the state in its Mission: a scheduler job polls that state and turns the
 * customer, walks it or starts a routine, while the long sequences run as coroutines beside it.
 * COMPLETE starts Ride, which takes the slide's isProducing lock, moves everyone by tweens with
 * the agents off and ends in GOINGTOREGISTER or FINISH. In GOINGTOREGISTER the job follows the
 * order of the register's consumerList, and the customer at its head runs Paying, then leaves with
 * its partners. Only the rider joins that list; its partners share its states without a place in
 * it.
 */
#include "customers/Consumer.h"

#include <algorithm>

#include "customers/CashRegister.h"
#include "customers/ConsumerGroup.h"
#include "customers/SlideController.h"
#include "economy/Money.h"
#include "economy/MoneyMover.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/BlockPool.h"
#include "engine/Engine.h"
#include "engine/EventLog.h"
#include "engine/Fields.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/ObjectPool.h"
#include "frame/ObjectType.h"
#include "frame/Timeslice.h"

namespace fp {

std::function<void(int)> Consumer::CustomerServed;
std::function<void()> Consumer::VipCustomerServed;

namespace {

using State = Mission::State;

constexpr float kCarryUp = 0.7f;          // units above the customer's feet the float is carried
constexpr float kCarryTime = 0.2f;        // seconds of each float move at the top
constexpr float kTurnFloatTime = 0.15f;   // seconds the float turns at the top
constexpr float kBoardTime = 0.3f;        // seconds of every boarding move
constexpr float kStepPause = 0.2f;        // seconds between ride steps
constexpr float kToEndTime = 1.0f;        // seconds from the splash to the end of the slide
constexpr float kCelebrateTime = 1.0f;    // seconds of cheering
constexpr float kSpeedUpTime = 0.2f;      // seconds from half to full walking speed
constexpr float kSplashTime = 2.0f;       // seconds a splash shows
constexpr float kNearPoint = 0.01f;       // units: a waypoint this close to a fly point is that point
constexpr float kPivotFactor = 100.0f;    // turn factor of the pivot: always turns fully
constexpr float kWalkAwayAhead = 5.0f;    // units ahead a rider walks off after the slide

// False without a game manager, so such a scene plays as a normal level.
bool isBonusLevel() { return GameManager::gm && GameManager::gm->isBonusLevel; }

// A missing animator is skipped here, so the routines can call this for each partner without a
// test of their own.
void trigger(const eng::Ref<eng::Animator>& a, const char* name) {
    if (eng::Animator* p = a.get()) p->setTrigger(name);
}

// An unset point is never near, so a slide may leave its second turn point or its drop point
// empty.
bool near(eng::Vec3 p, const eng::Ref<eng::Object>& point) {
    return point && glm::length(p - point->position()) <= kNearPoint;
}

// Yaw that faces `to` from `from` on the ground plane (the current rotation when they coincide).
eng::Quat faceOnGround(eng::Vec3 from, eng::Vec3 to, eng::Quat current) {
    // Height is dropped before the length test, so a target straight above or below counts as
    // coinciding; normalizing that zero vector would give no usable rotation.
    eng::Vec3 d = to - from;
    d.y = 0;
    if (glm::length(d) < 1e-6f) return current;
    return eng::lookRotation(glm::normalize(d));
}

}  // namespace

void Consumer::fields(eng::FieldVisitor& v) {
    v.field("bodys", bodys);
    v.field("slideSound", slideSound);
    v.field("celebrateSound", celebrateSound);
    v.field("stoppingDistance", stoppingDistance);
    v.field("goldAwardValue", goldAwardValue);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void Consumer::wake() {
    moodController = object().getInChildren<MoodController>(true);
    source = get<eng::AudioSource>();
    mission = get<Mission>();
    if (!bodys.empty()) {
        // The upper bound is exclusive, which is why pick can index bodys directly: three bodies
        // give 0, 1 or 2.
        const int pick = engine().random().range(0, static_cast<int>(bodys.size()));
        if (eng::Object* templ = bodys[static_cast<std::size_t>(pick)].get()) {
            eng::Object& body = world().instantiate(*templ, &object());
            body.setLocalPosition(eng::Vec3(0));
            body.setLocalRotation(eng::Quat(1, 0, 0, 0));
        }
    }
    // A separate child to turn: Ride aims it at a waypoint to read off the angles, then tweens the
    // customer there smoothly instead of snapping it round.
    empty = &world().create("child", &object());
    agent = get<eng::NavAgent>();
    // Looked up after the body is made, so an animator that comes with the new body can be found.
    anim = object().getInChildren<eng::Animator>(true);
    if (eng::NavAgent* a = agent.get()) a->updateRotation = true;
}

void Consumer::onEnable() {
    Timeslice::Add(Timeslice::Method::Update, *this, "Consumer.Update", [this] { ConsumerUpdate(); }, 1);
    if (eng::NavAgent* a = agent.get()) {
        a->setEnabled(true);
        a->setSpeed(kWalkSpeed);
    }
    // Resets a recycled customer. With FINISH left over from its last round, the job could report
    // it to the group again while it still stands near its old destination.
    if (Mission* m = mission.get()) m->state = State::EMPTY;
    isPaid = false;
}

void Consumer::onDisable() { Timeslice::Remove(Timeslice::Method::Update, *this, "Consumer.Update"); }

void Consumer::start() {
    moneyValuePerObject = GameManager::gm ? GameManager::gm->moneyValueperObject : 1;
    // Only PayPlayerDirectly uses this, and that routine runs only in a bonus level.
    if (isBonusLevel()) player = world().findWithTag("Player");
}

// ---- the scheduler job --------------------------------------------------------------------------

void Consumer::ConsumerUpdate() {
    Mission* m = mission.get();
    if (!m) return;
    ConsumerGroup* g = myGroup.get();
    SlideController* s = slide.get();
    // 1. Waiting customers and the partners watch the slide.
    if (g && g->state == ConsumerGroup::State::READY && (m->state == State::EMPTY || m->state == State::WAIT) && s) {
        if (s->slidePos.size() > 1 && s->slidePos[1]) LookTarget(s->slidePos[1]->position(), object(), kWaitFaceFactor, false);
    } else if (m->state == State::FINISH) {
        // 2. At the exit: counted, and this component goes quiet until the group recycles it.
        if (agent && DistanceToDestination() <= agent->stoppingDistance + 5.0f) {
            if (g) g->CheckRestart();
            // Disabling removes the job through onDisable, so CheckRestart is called once per
            // round. The rest of this pass still runs and sets the running flag a last time.
            setEnabled(false);
        }
    } else if (m->state == State::GOINGTOREGISTER) {
        registerQueueStep();
    } else if (m->state == State::COMPLETE) {
        // Leaving COMPLETE before the ride starts keeps the next pass of this job from starting a
        // second ride.
        m->state = State::LAST;
        mood = Mood::Normal;
        if (MoodController* mc = moodController.get()) mc->SetNewMood(Mood::CustomerGetFloat, kMoodGetFloatTime);
        StartRide();
    }
    // 3.
    if (eng::Animator* a = anim.get())
        a->setBool("isRunning", agent && DistanceToDestination() > agent->stoppingDistance + 0.2f);
}

// Riders and partners both come here, as both hold GOINGTOREGISTER. A partner's index of -1 keeps
// it from paying and from taking a queue priority. For queued customers, places 0 to 8 get
// priorities 1 to 9 and later places stay at 9, still ahead of the 10 of a rider with a float.
void Consumer::registerQueueStep() {
    CashRegister* reg = Register();
    eng::NavAgent* a = agent.get();
    if (!reg || !a || !reg->queueLoc) return;
    const eng::Object& q = *reg->queueLoc.get();
    const eng::Vec3 me = object().position();
    eng::Vec3 queuePoint = q.position();
    // The queue point is brought to the customer's height, so the distance below is measured along
    // the ground and a raised or sunken marker does not keep the head from paying.
    queuePoint.y = me.y;
    const int index = QueueIndex();
    // 1.
    if (glm::length(me - queuePoint) <= a->stoppingDistance + 1.0f && index == 0 && reg->CanTakeMoney()) StartPaying();
    // 2.
    if (DistanceToDestination() <= a->stoppingDistance + 0.5f)
        LookTarget(reg->object().position(), object(), kRegisterFaceFactor, false);
    // The one ahead in the queue goes first. Customers reach the register in another order than they
    // queued in (the slides lie at different distances) and each stands anywhere within its stopping
    // distance of its spot, so the head may find those behind it, and partners, standing between it
    // and the queue point. At equal priority the crowd only steers around them and can pin it there
    // for good, short of paying, and then nobody pays again; as the more important one it walks
    // through and they make way.
    if (index >= 0) a->setAvoidancePriority(std::min(kQueuePriority + index, kRidePriority - 1));
    // 3. The queue steps back one unit per customer; partners (not queued) stand one unit ahead of it.
    if (a->enabled()) a->setDestination(q.position() - q.forward() * static_cast<float>(index));
}

// ---- operations ---------------------------------------------------------------------------------

void Consumer::LookTarget(eng::Vec3 lookTarget, eng::Object& who, float speed, bool withY) {
    eng::Vec3 d = lookTarget - who.position();
    if (!withY) d.y = 0;
    if (glm::length(d) < 1e-6f) return;
    const eng::Quat to = eng::lookRotation(glm::normalize(d));
    // Capped at 1 so that a long frame cannot turn past the target. In a frame of 0.02 s, factor 5
    // covers a tenth of the turn and factor 50 all of it.
    const float t = std::min(1.0f, time().deltaTime * speed);
    who.setRotation(glm::slerp(object().rotation(), to, t));
}

float Consumer::DistanceToDestination() const {
    const eng::NavAgent* a = agent.get();
    // Zero reads as arrived, so the waits in Ride and the exit test pass at once for an agent
    // without a destination instead of waiting for good.
    if (!a || !a->hasDestination()) return 0;
    return glm::length(object().position() - a->destination());
}

// No place is stored anywhere: it is searched for in consumerList on each call, so when the head
// is removed all those behind move up by one without further bookkeeping.
int Consumer::QueueIndex() const {
    const CashRegister* reg = Register();
    if (!reg) return -1;
    for (std::size_t i = 0; i < reg->consumerList.size(); ++i)
        if (reg->consumerList[i].get() == this) return static_cast<int>(i);
    return -1;
}

CashRegister* Consumer::Register() const {
    const ConsumerGroup* g = myGroup.get();
    return g ? g->cashRegister.get() : nullptr;
}

eng::Object* Consumer::exitLocation() const {
    const ConsumerGroup* g = myGroup.get();
    return g ? g->exitLocation.get() : nullptr;
}

void Consumer::StartRide() { ride_ = startRoutine(Ride()); }

void Consumer::StartPaying() {
    // The job calls this on every pass while the head stands at the queue point. Paying sets the
    // flag before its first wait, which keeps the same money from being paid twice.
    if (isPaid) return;
    paying_ = startRoutine(Paying());
}

void Consumer::speedUpFromHalf() {
    eng::NavAgent* a = agent.get();
    if (!a) return;
    // The current speed is taken as the full one: 7 drops to 3.5 and climbs back to 7. A call
    // during a running climb would take a partial speed as full, so calls must lie more than
    // kSpeedUpTime apart; in Ride each follows a whole kCelebrateTime.
    const float full = a->speed;
    // The tween can outlast the agent, so it keeps a Ref and looks the agent up at each step.
    const eng::Ref<eng::NavAgent> r = a;
    engine().tweens().value(&object(), full * 0.5f, full, kSpeedUpTime, [r](float v) {
        if (eng::NavAgent* p = r.get()) p->setSpeed(v);
    });
}

// The exit is that of this customer's group, for partners too. The agent is switched on before it
// gets its destination, because boarding switched it off; FINISH then lets each customer's own job
// watch for the arrival.
void Consumer::sendToExit(Consumer& c) {
    if (eng::NavAgent* a = c.agent.get()) {
        a->setEnabled(true);
        if (eng::Object* e = exitLocation()) a->setDestination(e->position());
    }
    if (Mission* m = c.mission.get()) m->state = State::FINISH;
}

// ---- the ride -----------------------------------------------------------------------------------

eng::Routine Consumer::Ride() {
    eng::TweenManager& tw = engine().tweens();
    ObjectPool* pool = ObjectPool::SharedInstance;
    if (!mission) co_return;
    Mission& m = *mission.get();
    // Local copies keep this ride on the same slide and float even if the members change. They are
    // tested again after the waits because either object may be gone by then, and the plain
    // reference fo below is valid only while f is.
    const eng::Ref<SlideController> s = slide;
    const eng::Ref<ObjectType> f = ring;
    if (!s || !f) co_return;
    const Types::Type kind = f->type;
    const bool bonus = isBonusLevel();
    // VIP treatment follows the first task of the mission, while the seats and the served counters
    // follow kind, the type of the float actually taken.
    const bool vip = !m.tasks->empty() && m.tasks->front().type == Types::UNICORN;
    eng::Object& me = object();
    eng::Object& fo = f->object();
    // Pooled storage: one list per ride, kept across its waits.
    std::vector<Consumer*, eng::blockpool::Allocator<Consumer*>> partners;
    for (auto& p : m.partners)
        if (Consumer* c = p.get()) partners.push_back(c);

    // 1. One rider carries a float up at a time.
    while (s && s->isProducing) co_await eng::nextFrame();
    if (!s || !f) co_return;
    // No wait lies between the last test of the lock and this line, so two rides cannot both take
    // it. It is held until the float lies at the top, and the next rider can start up while this
    // one slides.
    s->isProducing = true;
    for (Consumer* p : partners)
        if (p->agent) p->agent->setStoppingDistance(kPartnerStop);
    if (eng::NavAgent* a = agent.get()) {
        a->setAvoidancePriority(kRidePriority);
        a->setDestination(fo.position());
    }

    // 2. Bonus level: the money goes straight to the player.
    if (bonus) {
        trigger(anim, "isVictory");
        co_await eng::seconds(kCelebrateTime);
        speedUpFromHalf();
        trigger(anim, "isIdle");
        // Not awaited: the notes leave one per frame from wherever the rider is, while the ride
        // goes on.
        startRoutine(PayPlayerDirectly());
    }
    // 3. A VIP (and every customer of a bonus level) leaves a money pile before riding.
    if (vip || bonus) {
        // A bonus level passes through this block as well as the one above, so its rider cheers
        // for two seconds in all before lifting the float.
        trigger(anim, "isVictory");
        co_await eng::seconds(kCelebrateTime);
        speedUpFromHalf();
        trigger(anim, "isIdle");
        if (eng::Object* pile = pool ? pool->GetPooledObject(ObjectPool::kVipMoneyPile) : nullptr) {
            pile->setPosition(me.position());
            Money* money = pile->get<Money>();
            // The pile gets the total of the whole group, not this customer's own award. It is set
            // before the pile is activated and spawns its money, so a value from the pooled
            // object's last use is not paid out.
            if (money) money->money = myGroup ? myGroup->totalGoldValue : 0;
            pile->setActive(true);
            if (money) money->SpawnVipMoney();
        }
    }
    if (!s || !f) co_return;

    // 4. The float leaves the stack and is carried in front.
    s->inputObjects.erase(std::remove(s->inputObjects.begin(), s->inputObjects.end(), f), s->inputObjects.end());
    // Called once the float is out of inputObjects, so the sorting no longer counts it.
    s->SortItems();
    tw.move(&fo, me.position() + me.forward() + eng::kUp * kCarryUp, kCarryTime);
    // Tweens are not awaited; the routine waits for the same constant instead. Shortening only the
    // wait would let the next step begin with the float still on its way.
    co_await eng::seconds(kCarryTime);
    if (!s || !f) co_return;

    // 5. Up to the top, beside it.
    fo.setParent(&me);
    if (eng::NavAgent* a = agent.get()) {
        const eng::Object& top = s->topPos ? *s->topPos.get() : s->object();
        a->setDestination(top.position() - top.right() * kSideOfTop);
        // The wait also ends when the agent disappears, since the ride would otherwise hang here
        // with the slide locked.
        co_await eng::until([this] { return !agent || DistanceToDestination() <= agent->stoppingDistance + 0.1f; });
    }
    co_await eng::seconds(kStepPause);
    if (!s || !f) co_return;

    // 6. The float is set down at the top and turned down the slide.
    fo.setParent(nullptr);
    const eng::Vec3 topPoint = s->topPos ? s->topPos->position() : s->object().position();
    tw.move(&fo, topPoint, kCarryTime);
    // The turn takes 0.15 s and the wait below 0.2 s, so the float has its final rotation before
    // boarding reads its axes to place the seats.
    tw.rotate(&fo, kind == Types::QUADROLING ? eng::Vec3(0, -90, 0) : eng::Vec3(0, s->object().localEuler().y, 0),
              kTurnFloatTime);
    co_await eng::seconds(kCarryTime);
    if (!s || !f) co_return;

    // 7. The lock goes; the rider jumps on.
    s->isProducing = false;
    // Tweens move the rider from here on. An agent left on would steer the same position against
    // them, so it stays off until the walk after the slide.
    if (agent) agent->setEnabled(false);
    trigger(anim, "isJump");
    if (s->slidePos.size() > 1 && s->slidePos[1]) LookTarget(s->slidePos[1]->position(), me, 50, false);
    co_await eng::seconds(kStepPause);
    if (!s || !f) co_return;

    // 8. Boarding: every rider takes its seat on the float.
    {
        const eng::Vec3 c = fo.position();
        const eng::Vec3 R = fo.right();
        const eng::Vec3 F = fo.forward();
        const eng::Vec3 U = eng::kUp;
        eng::Vec3 seat = c;
        // Seats are offsets along the float's own axes; a type not listed puts the rider at the
        // float's center. On MULTIPLERING the rider sits 0.7 to the right and the partner 0.7 to
        // the left, 1.4 apart.
        switch (kind) {
            case Types::MULTIPLERING: seat = c + R * 0.7f + U * 0.2f; break;
            case Types::TRIPLERING: seat = c + R * 0.5f + U * 0.4f; break;
            case Types::QUADROLING: seat = c - F * 0.65f + U * 0.65f; break;
            case Types::UNICORN: seat = c + U * 0.5f; break;
            default: break;
        }
        tw.move(&me, seat, kBoardTime);
        const eng::Vec3 lookAt = s->slidePos.size() > 1 && s->slidePos[1] ? s->slidePos[1]->position() : c;
        for (std::size_t k = 0; k < partners.size(); ++k) {
            Consumer* p = partners[k];
            const float kf = static_cast<float>(k);
            eng::Vec3 pseat = c;
            eng::Vec3 faces = c;
            // On TRIPLERING partner 0 sits 0.6 in front, partner 1 sits 0.6 behind and 0.3 to the
            // left. On QUADROLING the partners sit at 0, 0.5 and 1.0 along the float, in front of
            // the rider at -0.65.
            switch (kind) {
                case Types::MULTIPLERING: pseat = c - R * 0.7f + U * 0.2f; break;
                case Types::TRIPLERING:
                    pseat = c + U * 0.3f - R * (0.3f * kf) + (k % 2 == 0 ? F * 0.6f : -F * 0.6f);
                    break;
                case Types::QUADROLING:
                    pseat = c + F * (0.5f * kf) + U * 0.65f;
                    faces = lookAt;
                    break;
                default: break;
            }
            if (p->agent) p->agent->setEnabled(false);
            trigger(p->anim, "isJump");
            tw.move(&p->object(), pseat, kBoardTime);
            // For types without a partner seat, pseat and faces are both the center, and
            // faceOnGround then keeps the partner's rotation.
            tw.rotate(&p->object(), eng::toEuler(faceOnGround(pseat, faces, p->object().rotation())), kBoardTime);
        }
    }
    co_await eng::seconds(kBoardTime);
    if (!s || !f) co_return;

    // 9. Off they go.
    eng::Object* effect = pool ? pool->GetPooledObject(ObjectPool::kRideEffect) : nullptr;
    if (effect) {
        effect->setParent(&fo);
        effect->setLocalPosition(eng::Vec3(0));
        effect->setActive(true);
    }
    // Partners and float, with the effect below it, become children of the rider, so each leg of
    // the slide tweens a single object. This comes after the boarding wait, when everyone has
    // reached a seat.
    for (Consumer* p : partners) p->object().setParent(&me);
    fo.setParent(&me);
    m.state = State::SLIDING;
    for (Consumer* p : partners)
        if (p->mission) p->mission->state = State::SLIDING;
    if (ConsumerGroup* g = myGroup.get()) {
        g->CheckAllTasksCompleted();
        // Those still waiting close ranks toward the slide.
        const float closer = 0.5f * (1.0f + static_cast<float>(partners.size()));
        for (auto& r : g->consumers) {
            Consumer* c = r.get();
            if (!c || !c->mission || !c->agent) continue;
            if (c->mission->state != State::EMPTY && c->mission->state != State::WAIT) continue;
            // With one partner on the float, closer is 0.5 × 2 = 1, so a distance of 4 becomes 3,
            // and never less than 0.5. Only the agent's value shrinks; the stoppingDistance member
            // keeps the original, which is restored on the way to the register.
            c->agent->setStoppingDistance(std::clamp(c->agent->stoppingDistance - closer, 0.5f, 10.0f));
        }
    }
    if (eng::AudioSource* a = source.get(); a && !slideSound.empty()) {
        a->playOneShot(slideSound);
        engine().events().write("sound", {{"clip", slideSound}});
    }
    const float h = (kind == Types::TRIPLERING || kind == Types::QUADROLING || kind == Types::UNICORN) ? 0.5f : 0.0f;

    // 10. Down the waypoints at 10 units per second.
    const std::size_t n = s->slidePos.size();
    eng::Object& pivot = empty ? *empty.get() : me;
    // The last waypoint is left to step 11. With five waypoints, i runs from 0 to 3: legs 0 to 2
    // follow the slope, and leg 3 takes the splash branch below.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (!s) co_return;
        const eng::Object* w = s->slidePos[i].get();
        if (!w) continue;
        const eng::Vec3 wp = w->position();
        const eng::Vec3 target = wp + eng::kUp * h;
        // Measured from where the rider is now, which keeps the speed constant over uneven
        // waypoints: a leg of 15 units takes 1.5 s.
        const float duration = glm::length(me.position() - target) / kSlideSpeed;
        if (i + 2 < n) {
            LookTarget(wp, pivot, kPivotFactor, true);
            eng::Vec3 angles = pivot.euler();
            if (s->isFlySlide && s->turnPosition1) {
                // The roll adds up and stays on for the following legs: from 0, the first turn
                // point brings it to 180 degrees, upside down, and the second to 360, upright
                // again.
                if (near(wp, s->turnPosition1) || near(wp, s->turnPosition2)) zRotation += 180.0f;
                angles.z += zRotation;
            }
            tw.rotate(&me, angles, duration);
            tw.move(&me, target, duration);
        } else {
            // Height is ignored on this leg, so the rider levels out as it reaches the water. The
            // splash appears where the leg begins, not at its target.
            LookTarget(wp, pivot, kPivotFactor, false);
            tw.rotate(&me, pivot.euler(), duration);
            tw.move(&me, target, duration).ease(eng::Ease::OutSine);
            if (eng::Object* splash = pool ? pool->GetPooledEffect(ObjectPool::kShortEffect, kSplashTime) : nullptr)
                splash->setPosition(me.position());
        }
        co_await eng::seconds(duration);
        if (!s) co_return;
        if (s->isFlySlide && near(wp, s->dropPosition)) {
            if (eng::Object* splash = pool ? pool->GetPooledEffect(ObjectPool::kShortEffect, kSplashTime) : nullptr)
                splash->setPosition(me.position());
            // The loop bound i + 1 < n keeps this index valid.
            if (const eng::Object* next = s->slidePos[i + 1].get()) {
                LookTarget(next->position(), pivot, kPivotFactor, true);
                tw.rotate(&me, pivot.euler(), 0.1f);
            }
        }
    }

    // 11. Off the float at the end of the slide.
    co_await eng::seconds(0.1f);
    // The effect belongs to the pool and hangs below the float, so it must be moved out before the
    // float is destroyed, or it would be destroyed along with it.
    if (effect) {
        effect->setActive(false);
        effect->setParent(pool ? &pool->object() : nullptr);
    }
    trigger(anim, "isIdle");
    if (f) world().destroy(&fo);
    ring.reset();
    eng::Object* groupObject = myGroup ? &myGroup->object() : nullptr;
    const eng::Vec3 last = (s && n > 0 && s->slidePos[n - 1]) ? s->slidePos[n - 1]->position() : me.position();
    for (std::size_t k = 0; k < partners.size(); ++k) {
        Consumer* p = partners[k];
        // Partners leave the rider before their tweens start; as its children they would also be
        // dragged along by the rider's own move below.
        p->object().setParent(groupObject);
        trigger(p->anim, "isIdle");
        tw.move(&p->object(), last + eng::kForward * static_cast<float>(k + 1), kToEndTime);
    }
    // Partners and rider are reported apart, because a unicorn's rider counts as a VIP instead: a
    // float with a rider and two partners reports 2, then 1.
    if (!partners.empty() && CustomerServed) CustomerServed(static_cast<int>(partners.size()));
    if (kind == Types::UNICORN) {
        if (VipCustomerServed) VipCustomerServed();
    } else if (CustomerServed) {
        CustomerServed(1);
    }
    me.setParent(groupObject);
    tw.move(&me, last, kToEndTime);
    co_await eng::seconds(kToEndTime);

    // 12.
    trigger(anim, "isVictory");
    for (Consumer* p : partners) trigger(p->anim, "isVictory");
    co_await eng::seconds(kCelebrateTime);

    // 13. To the register, or away.
    speedUpFromHalf();
    trigger(anim, "isIdle");
    for (Consumer* p : partners) trigger(p->anim, "isIdle");
    CashRegister* reg = Register();
    // The player already received this money in step 2, so the register is skipped.
    if (bonus) {
        sendToExit(*this);
        for (Consumer* p : partners) sendToExit(*p);
        co_await eng::until([this] { return !agent || DistanceToDestination() <= agent->stoppingDistance + 0.1f; });
        co_return;
    }
    if (reg && static_cast<int>(reg->consumerList.size()) > kLongQueue) {
        // The queue is long: the money goes to a customer in its middle, never its first or last.
        const int count = static_cast<int>(reg->consumerList.size());
        // The upper bound is exclusive: a queue of five gives 1, 2 or 3. Sparing the head matters
        // because it may be paying already, and Paying fixes its number of notes at the start, so
        // money added later would not be paid.
        const int pick = engine().random().range(1, count - 1);
        if (Consumer* other = reg->consumerList[static_cast<std::size_t>(pick)].get()) other->goldAwardValue += goldAwardValue;
        goldAwardValue = 0;
        sendToExit(*this);
        for (Consumer* p : partners) sendToExit(*p);
        co_return;
    }
    m.state = State::GOINGTOREGISTER;
    if (reg) reg->consumerList.push_back(this);
    // A first goal that gets everyone moving off the slide's end; registerQueueStep replaces it
    // with the place in the queue on the job's next pass.
    const eng::Vec3 ahead = me.position() + me.forward() * kWalkAwayAhead;
    if (agent) agent->setStoppingDistance(stoppingDistance);
    for (Consumer* p : partners) {
        if (p->mission) p->mission->state = State::GOINGTOREGISTER;
        if (eng::NavAgent* a = p->agent.get()) {
            a->setStoppingDistance(p->stoppingDistance);
            a->setEnabled(true);
            a->setDestination(ahead);
        }
    }
    if (eng::NavAgent* a = agent.get()) {
        a->setEnabled(true);
        a->setDestination(ahead);
    }
    if (vip)
        if (ConsumerGroup* g = myGroup.get()) g->AllGroupMembersGoToOutside();
}

eng::Routine Consumer::PayPlayerDirectly() {
    ObjectPool* pool = ObjectPool::SharedInstance;
    // At least 1, so an unset note value cannot cause a division by zero.
    const int per = std::max(1, moneyValuePerObject);
    const int notes = goldAwardValue / per;
    const eng::Ref<eng::Object> target = player;
    for (int i = 0; i < notes && pool; ++i) {
        eng::Object* o = pool->GetMoney(0);
        MoneyMover* note = o ? o->get<MoneyMover>() : nullptr;
        if (!note) co_return;
        // Placed before it is activated, so a pooled note does not flash up where it was last
        // used.
        o->setPosition(object().position() + eng::kUp * kMoneyAbove);
        o->setActive(true);
        note->moneyValue = per;
        originalMoneyScale = o->localScale();
        note->HopThenFlyTo(target);
        co_await eng::nextFrame();
    }
}

// ---- the payment --------------------------------------------------------------------------------

eng::Routine Consumer::Paying() {
    // 1.
    if (isPaid) co_return;
    isPaid = true;
    CashRegister* reg = Register();
    eng::Object& me = object();
    if (reg) me.setRotation(faceOnGround(me.position(), reg->object().position(), me.rotation()));
    if (ConsumerGroup* g = myGroup.get()) g->isPayingMoney = true;
    trigger(anim, "buyingIceCream");

    // 2. One note per frame onto the register's pile; a remainder of the division is not paid.
    ObjectPool* pool = ObjectPool::SharedInstance;
    const int per = std::max(1, moneyValuePerObject);
    const int notes = goldAwardValue / per;
    // Checked again before each note, as the register may disappear between frames; the customer
    // then stops paying and still leaves.
    const eng::Ref<CashRegister> r = reg;
    for (int i = 0; i < notes && pool; ++i) {
        if (!r) break;
        eng::Object* o = pool->GetMoney(0);
        MoneyMover* note = o ? o->get<MoneyMover>() : nullptr;
        if (!note) break;
        o->setPosition(me.position() + eng::kUp * kMoneyAbove);
        o->setActive(true);
        // The value must be set before the hand-over, because AddMoneyToStack adds it to the
        // register's stored total.
        note->moneyValue = per;
        originalMoneyScale = o->localScale();
        r->AddMoneyToStack(*note, false);
        // The customer keeps its place at the head during these frames. The next one can pay only
        // after RemoveFromQueue, so two customers do not pay at once.
        co_await eng::nextFrame();
    }

    // 3. Away through the exit.
    if (CashRegister* q = r.get()) q->RemoveFromQueue(this);
    if (agent) {
        agent->setAvoidancePriority(kRidePriority);
        agent->setEnabled(true);
    }
    sendToExitAll();
}

void Consumer::sendToExitAll() {
    if (Mission* m = mission.get()) {
        // Partners waited near the register without a place in the queue, so nothing else would
        // send them off; each then reports its own arrival at the exit.
        for (auto& p : m->partners)
            if (Consumer* c = p.get()) sendToExit(*c);
    }
    sendToExit(*this);
}

}  // namespace fp
