/*
 * A state machine that update() steps every frame, with the longer moves handed to routines.
 * QueueWalk brings the customer to its slot and sets INLINE; as head of the queue it takes a
 * slide, pays, and StartTopWalk sends it up. TopWalk then starts the slide's Ride, which sets
 * SLIDING and later GOINGOUTSIDE, and update() takes over again for the walk out. During WAIT and
 * SLIDING update() only refreshes the running animation, so a routine must move the state on.
 */
#include "attractions/whirlwind/WhirlwindConsumer.h"

#include <algorithm>

#include "attractions/RideCustomer.h"
#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/amusement/TicketControlPoint.h"
#include "attractions/whirlwind/WhirlwindController.h"
#include "attractions/whirlwind/WhirlwindManager.h"
#include "customers/MoodController.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/EventLog.h"
#include "engine/Fields.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace fp {

void WhirlwindConsumer::fields(eng::FieldVisitor& v) {
    v.field("consumerState", consumerState);
    v.field("bodys", bodys);
    v.field("empty", empty);
    v.field("slideSound", slideSound);
}

void WhirlwindConsumer::wake() {
    moodController = object().getInChildren<MoodController>(true);
    source = get<eng::AudioSource>();
    agent = get<eng::NavAgent>();
    if (eng::NavAgent* a = agent.get()) a->updateRotation = true;
    anim = object().getInChildren<eng::Animator>(true);
    if (eng::Object* b = ChooseBody(world(), object(), bodys)) body = b;
    // Ride points this marker along each leg and tweens the rider to the marker's angles. Without
    // a marker the rider itself would be snapped to each new heading.
    if (!empty) empty = &world().create("empty", &object());
}

void WhirlwindConsumer::update() {
    eng::NavAgent* a = agent.get();
    ShowRunning(a, anim.get(), DistanceToDestination(), kNear);
    WhirlwindManager* m = whirlwindManager.get();
    switch (consumerState) {
        // QueueWalk sets WAIT, which keeps this case from restarting the walk every frame.
        case State::MOVE: WalkToQueue(); break;
        case State::INLINE:
            if (!m || m->IndexOf(*this) != 0) break;
            if (m->waitPos) Face(m->waitPos->position(), kFaceInLine * time().deltaTime);
            // The slide is only remembered here; it still counts as empty until StartTopWalk
            // claims it.
            if (WhirlwindController* s = m->FreeSlide()) {
                slide = s;
                consumerState = State::READY;
            }
            break;
        case State::READY:
            // Paying and leaving take separate frames. hasTicket stays set while the gate is shut,
            // so waiting there costs no second payment.
            if (hasTicket)
                StartTopWalk();
            else
                TryPay();
            break;
        case State::GOINGOUTSIDE:
            if (!a || !exitLoc) break;
            // The destination is sent again only when it is missing or over 0.5 units from the
            // exit, not every frame.
            if (a->enabled() && (!a->hasDestination() || glm::length(a->destination() - exitLoc->position()) > 0.5f))
                a->setDestination(exitLoc->position());
            // Measured to the exit itself: DistanceToDestination gives 0 without a destination,
            // which would read as arrival.
            if (FlatDistance(exitLoc->position()) <= a->stoppingDistance + kNear) object().setActive(false);
            break;
        case State::NOTHING:
        case State::WAIT:
        case State::SLIDING: break;
    }
}

// Called every frame in READY until the stand holds enough; a failed try changes nothing. A
// missing money pile drops the reward but the ticket still counts as paid.
void WhirlwindConsumer::TryPay() {
    WhirlwindManager* m = whirlwindManager.get();
    TicketControlPoint* stand = m ? m->ticketControl.get() : nullptr;
    if (!stand || !stand->Check(WhirlwindManager::kTicketsPerRide)) return;
    stand->RemoveTicket(object(), WhirlwindManager::kTicketsPerRide);
    if (AmusementParkMoneyZone* pile = m->moneyZone.get()) pile->SpawnMoney(object(), m->reward);
    hasTicket = true;
}

// The old walk is stopped first, so two routines never steer the same agent.
void WhirlwindConsumer::WalkToQueue() {
    walk_.stop();
    walk_ = startRoutine(QueueWalk());
}

eng::Routine WhirlwindConsumer::QueueWalk() {
    consumerState = State::WAIT;
    best_ = 100;
    m_GiveUpTimer = kGiveUp;
    for (;;) {
        WhirlwindManager* m = whirlwindManager.get();
        eng::NavAgent* a = agent.get();
        if (!m || !a) co_return;
        // Index and slot are read anew each frame, so the walk follows the customer's place as the
        // queue shifts. A customer no longer in the queue ends the walk without becoming INLINE.
        const int k = m->IndexOf(*this);
        if (k < 0) co_return;
        const eng::Vec3 slot = m->Slot(k);
        if (FlatDistance(slot) <= a->stoppingDistance + kNearWalk) break;
        if (a->enabled() && (!a->hasDestination() || glm::length(a->destination() - slot) > 0.05f)) a->setDestination(slot);
        Guard(slot);
        co_await eng::nextFrame();
    }
    // For frames of 0.01 s or longer the factor reaches 1 and the turn is complete at once; a
    // 0.004 s frame covers 0.4 of it.
    if (WhirlwindManager* m = whirlwindManager.get(); m && m->waitPos) Face(m->waitPos->position(), kFaceArrived * time().deltaTime);
    consumerState = State::INLINE;
}

void WhirlwindConsumer::StartTopWalk() {
    WhirlwindManager* m = whirlwindManager.get();
    WhirlwindController* s = slide.get();
    if (!m || !s || !m->canSlide) return;  // the gate is shut: try again next frame
    consumerState = State::WAIT;
    // The slide is claimed before Depart, so the next head cannot be offered it as free.
    s->isEmpty = false;
    walk_.stop();
    m->Depart(*this);
    if (eng::NavAgent* a = agent.get()) {
        a->setAvoidancePriority(kTopPriority);
        if (a->enabled()) a->setDestination(s->ApproachPoint());
    }
    walk_ = startRoutine(TopWalk());
}

eng::Routine WhirlwindConsumer::TopWalk() {
    best_ = 100;
    m_GiveUpTimer = kGiveUp;
    for (;;) {
        WhirlwindController* s = slide.get();
        eng::NavAgent* a = agent.get();
        if (!s || !a) co_return;
        const eng::Vec3 target = s->ApproachPoint();
        if (FlatDistance(target) <= a->stoppingDistance + kNearWalk) break;
        Guard(target);
        co_await eng::nextFrame();
    }
    // Sums frame times, turning a little toward the slide on each pass: with 0.1 s frames it makes
    // two passes.
    for (float waited = 0; waited < kBeforeRide; waited += time().deltaTime) {
        if (WhirlwindController* s = slide.get()) Face(s->object().position(), kFaceSlide * time().deltaTime);
        co_await eng::nextFrame();
    }
    WhirlwindController* s = slide.get();
    if (!s) co_return;
    s->consumer = this;
    // The ride is not kept in walk_, so stopping a walk leaves it running.
    startRoutine(s->Ride(this));
}

// Only a strictly shorter distance counts as progress. Held at 3 units for 0.5 s on the way up,
// the customer goes from priority 10 to 9, and the timer starts over.
void WhirlwindConsumer::Guard(eng::Vec3 target) {
    const float d = FlatDistance(target);
    if (d < best_) {
        best_ = d;
        m_GiveUpTimer = kGiveUp;
        return;
    }
    m_GiveUpTimer -= time().deltaTime;
    if (m_GiveUpTimer <= 0) {
        if (eng::NavAgent* a = agent.get()) a->setAvoidancePriority(a->avoidancePriority - 1);
        m_GiveUpTimer = kGiveUp;
    }
}

void WhirlwindConsumer::SlideSoundPlay() {
    eng::AudioSource* a = source.get();
    if (!a || slideSound.empty()) return;
    a->playOneShot(slideSound);
    engine().events().write("sound", {{"clip", slideSound}});
}

float WhirlwindConsumer::DistanceToDestination() const {
    const eng::NavAgent* a = agent.get();
    if (!a || !a->hasDestination()) return 0;
    return FlatDistance(a->destination());
}

// Height is dropped, so targets above or below still count as reached: an offset of (3, 10, 4)
// gives 5.
float WhirlwindConsumer::FlatDistance(eng::Vec3 p) const {
    eng::Vec3 d = p - object().position();
    d.y = 0;
    return glm::length(d);
}

// Turns by the share t of the remaining angle, so the turn slows as it closes: factor 5 with a
// 0.02 s frame covers a tenth. Directly on the point there is no direction to normalize, and the
// rotation stays.
void WhirlwindConsumer::Face(eng::Vec3 p, float t) {
    eng::Vec3 d = p - object().position();
    d.y = 0;
    if (glm::length(d) < 1e-4f) return;
    object().setRotation(glm::slerp(object().rotation(), eng::lookRotation(glm::normalize(d)), std::clamp(t, 0.0f, 1.0f)));
}

}  // namespace fp
