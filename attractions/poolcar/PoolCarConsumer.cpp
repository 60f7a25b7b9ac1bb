/*
 * Walks a customer through queueing, boarding and leaving by means of a state switch run from the
 * scheduler. Each step updates the running animation, then uses walkTo to steer the agent and to
 * learn whether the state's goal is reached. The manager supplies the line's positions and order,
 * and the boarding itself is requested from it. States without a case do nothing here, so during
 * SLIDING the car's routine is in charge until it sets GOINGOUTSIDE.
 */
#include "attractions/poolcar/PoolCarConsumer.h"

#include <algorithm>

#include "attractions/RideCustomer.h"
#include "attractions/poolcar/PoolCarMainManager.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "frame/Timeslice.h"

namespace fp {

namespace {
// Adding and removing the job must use the same name, so both take it from here.
constexpr const char* kJob = "PoolCarConsumer.Update";
}

void PoolCarConsumer::fields(eng::FieldVisitor& v) {
    v.field("bodys", bodys);
    v.field("empty", empty);
    v.field("state", state);
}

void PoolCarConsumer::wake() {
    if (eng::Object* b = ChooseBody(world(), object(), bodys)) body = b;
    if (!empty) empty = &world().create("Marker", &object());
    agent = get<eng::NavAgent>();
    anim = object().getInChildren<eng::Animator>(true);
    if (eng::NavAgent* a = agent.get()) a->updateRotation = true;
}

void PoolCarConsumer::onEnable() {
    Timeslice::Add(Timeslice::Method::Update, *this, kJob, [this] { PoolCarUpdate(); }, kBudget);
}

void PoolCarConsumer::onDisable() { Timeslice::Remove(Timeslice::Method::Update, *this, kJob); }

float PoolCarConsumer::DistanceToDestination() const {
    const eng::NavAgent* a = agent.get();
    if (!a || !a->hasDestination()) return 0;
    return glm::length(object().position() - a->destination());
}

bool PoolCarConsumer::walkTo(eng::Vec3 target) {
    eng::NavAgent* a = agent.get();
    if (!a) return true;
    if (a->enabled() && (!a->hasDestination() || glm::length(a->destination() - target) > 1e-3f)) a->setDestination(target);
    return DistanceToDestination() <= a->stoppingDistance + kNear;
}

void PoolCarConsumer::LookTarget(eng::Vec3 lookTarget, eng::Object& who, float speed) {
    eng::Vec3 d = lookTarget - who.position();
    d.y = 0;
    if (glm::length(d) < 1e-6f) return;
    const float t = std::min(1.0f, time().deltaTime * speed);
    who.setRotation(glm::slerp(object().rotation(), eng::lookRotation(glm::normalize(d)), t));
}

void PoolCarConsumer::PoolCarUpdate() {
    PoolCarMainManager* m = poolCarManager.get();
    ShowRunning(agent.get(), anim.get(), DistanceToDestination(), kNear);
    if (!m) return;
    switch (state) {
        case State::GOINGTOSLIDE:
            if (!walkTo(m->LineEntry())) break;
            m->JoinLine(*this);
            state = State::INLINE;
            // Falls through so that the customer heads for its slot in the same step in which it
            // joined.
            [[fallthrough]];
        case State::INLINE: {
            const int index = m->IndexOf(this);
            if (index < 0) break;
            if (!walkTo(m->LineSlot(index))) break;
            // Being first is not enough: the customer must also have reached the head slot, since
            // walkTo is tested before this.
            if (index == 0) state = State::GOINGTOENTERZONE;
            if (m->waitPos) LookTarget(m->waitPos->position(), object(), kLineTurn);
            break;
        }
        case State::GOINGTOENTERZONE:
            if (!m->poolEnterPos || !walkTo(m->poolEnterPos->position())) break;
            // Repeated on each step at the boarding point until havingTicket is set, so a request
            // that could not be met is simply made again.
            if (!havingTicket) m->GetOnBoat(*this);
            break;
        case State::GOINGOUTSIDE:
            // Without an exit the customer is hidden at once instead of standing in the park for
            // good.
            if (!exitLoc || walkTo(exitLoc->position())) object().setActive(false);
            break;
        default: break;
    }
}

}  // namespace fp
