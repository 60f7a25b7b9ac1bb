/*
 * Walks one customer through the dolphin pool as a state machine. While the object is enabled, a
 * Timeslice job runs DolphinConsumerUpdate(), which steers with HeadFor() and tests arrival with
 * Near(). The way leads from the arrival point to a line slot and the entry point, where WAITSLIDE
 * holds the customer until the state is changed from outside. The pool supplies the points and
 * owns the line.
 */
#include "attractions/dolphinpool/DolphinPoolConsumer.h"

#include <algorithm>

#include "attractions/RideCustomer.h"
#include "attractions/dolphinpool/DolphinPoolController.h"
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

void DolphinPoolConsumer::fields(eng::FieldVisitor& v) {
    v.field("ConsumerState", ConsumerState);
    v.field("bodys", bodys);
    v.field("empty", empty);
    v.field("scaryPos", scaryPos);
    v.field("slideSound", slideSound);
}

void DolphinPoolConsumer::wake() {
    moodController = object().getInChildren<MoodController>(true);
    source = get<eng::AudioSource>();
    if (eng::Object* b = ChooseBody(world(), object(), bodys)) body = b;
    agent = get<eng::NavAgent>();
    anim = object().getInChildren<eng::Animator>(true);
    if (eng::NavAgent* a = agent.get()) a->updateRotation = true;
    if (MoodController* m = moodController.get()) moodLocalPos = m->object().localPosition();
    if (!empty) empty = &world().create("empty", &object());
}

// Paired with onDisable(): the job captures this object, so it has to be removed when the object
// is switched off.
void DolphinPoolConsumer::onEnable() {
    Timeslice::Add(Timeslice::Method::Update, *this, kJob, [this] { DolphinConsumerUpdate(); }, kBudget);
}

void DolphinPoolConsumer::onDisable() { Timeslice::Remove(Timeslice::Method::Update, *this, kJob); }

void DolphinPoolConsumer::DolphinConsumerUpdate() {
    eng::NavAgent* a = agent.get();
    ShowRunning(a, anim.get(), DistanceToDestination(), kNear);
    DolphinPoolController* pool = dolphinPoolController.get();
    if (!pool || !a) return;
    switch (ConsumerState) {
        case state::GOINGTOSLIDE: {
            const eng::Vec3 p = pool->ArrivalPoint();
            HeadFor(p);
            if (!Near(p)) break;
            // The index test keeps a customer already in the line from being entered twice.
            // Falling through sends it toward its slot in the same run.
            if (pool->IndexOf(*this) < 0) pool->customersInLine.emplace_back(this);
            ConsumerState = state::INLINE;
            [[fallthrough]];
        }
        case state::INLINE: {
            const int k = pool->IndexOf(*this);
            if (k < 0) break;
            const eng::Vec3 slot = pool->Slot(k);
            HeadFor(slot);
            if (!Near(slot)) break;
            // Only the head goes on to the entry point; the others turn toward waitPos and stay.
            // Their index is read anew in each run, so they move up when the line gets shorter.
            if (k > 0) {
                if (pool->waitPos) {
                    eng::Vec3 d = pool->waitPos->position() - object().position();
                    d.y = 0;
                    if (glm::length(d) > 1e-4f) {
                        // Capped at 1 so that a long frame ends the turn exactly on target and
                        // doesn't overshoot.
                        const float t = std::min(1.0f, kTurnFactor * time().deltaTime);
                        object().setRotation(glm::slerp(object().rotation(), eng::lookRotation(glm::normalize(d)), t));
                    }
                }
                break;
            }
            ConsumerState = state::GOINGTOENTERZONE;
            [[fallthrough]];
        }
        case state::GOINGTOENTERZONE: {
            if (!pool->enterPos) break;
            const eng::Vec3 p = pool->enterPos->position();
            HeadFor(p);
            if (!Near(p)) break;
            ConsumerState = state::WAITSLIDE;
            engine().tweens().rotate(&object(), eng::Vec3(0, kWaitHeading, 0), kWaitTurn);
            break;
        }
        case state::GOINGOUTSIDE: {
            if (!exitLoc) break;
            const eng::Vec3 p = exitLoc->position();
            HeadFor(p);
            if (Near(p)) object().setActive(false);
            break;
        }
        case state::NOTHING:
        case state::IDLE:
        case state::WAITSLIDE:
        case state::SLIDING: break;
    }
}

void DolphinPoolConsumer::HeadFor(eng::Vec3 p) {
    eng::NavAgent* a = agent.get();
    if (!a || !a->enabled()) return;
    // Setting the same destination again would plan the same path again.
    if (a->hasDestination()) {
        // Height is ignored: a target shifted 4 cm sideways keeps the present path, one shifted 6
        // cm is planned anew.
        eng::Vec3 d = a->destination() - p;
        d.y = 0;
        if (glm::length(d) < 0.05f) return;
    }
    a->setDestination(p);
}

float DolphinPoolConsumer::FlatDistance(eng::Vec3 p) const {
    eng::Vec3 d = p - object().position();
    d.y = 0;
    return glm::length(d);
}

// An agent halts at its stopping distance, so that is added to the tolerance; otherwise a customer
// that has stopped might never count as arrived.
bool DolphinPoolConsumer::Near(eng::Vec3 p) const {
    const eng::NavAgent* a = agent.get();
    return FlatDistance(p) <= (a ? a->stoppingDistance : 0) + kNear;
}

// Without an agent or a destination the result is 0, the same as having arrived.
float DolphinPoolConsumer::DistanceToDestination() const {
    const eng::NavAgent* a = agent.get();
    if (!a || !a->hasDestination()) return 0;
    return FlatDistance(a->destination());
}

}  // namespace fp
