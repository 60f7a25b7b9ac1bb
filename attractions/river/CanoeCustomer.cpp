/*
 * Walks a canoe customer from the spawn point through the line to its boarding place, and after
 * the ride to the exit. CanoeUpdate advances one state machine, asking the river manager for the
 * index and target on each step, so customers move up as the line shrinks. The manager sets
 * SLIDING when it seats the customer; that state has no step here, and Land later starts the
 * routine that hands control back to the agent.
 */
#include "attractions/river/CanoeCustomer.h"

#include <algorithm>

#include "attractions/RideCustomer.h"
#include "attractions/river/RiverSlideManager.h"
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

namespace {
constexpr const char* kJob = "CanoeCustomer.Update";
}

void CanoeCustomer::fields(eng::FieldVisitor& v) {
    v.field("bodys", bodys);
    v.field("slideSound", slideSound);
    v.field("empty", empty);
    v.field("state", state);
}

void CanoeCustomer::wake() {
    moodController = object().getInChildren<MoodController>(true);
    source = get<eng::AudioSource>();
    agent = get<eng::NavAgent>();
    if (eng::NavAgent* a = agent.get()) a->updateRotation = true;
    anim = object().getInChildren<eng::Animator>(true);
    if (eng::Object* b = ChooseBody(world(), object(), bodys)) body = b;
    if (!empty) empty = &world().create("Marker", &object());
}

// The callback captures `this`, so onDisable has to remove it under the same method, owner and job
// name.
void CanoeCustomer::onEnable() {
    Timeslice::Add(Timeslice::Method::Update, *this, kJob, [this] { CanoeUpdate(); }, kBudget);
}

void CanoeCustomer::onDisable() { Timeslice::Remove(Timeslice::Method::Update, *this, kJob); }

float CanoeCustomer::DistanceToDestination() const {
    const eng::NavAgent* a = agent.get();
    // Zero reads as arrived in walkTo and as standing still in CanoeUpdate.
    if (!a || !a->hasDestination()) return 0;
    return glm::length(object().position() - a->destination());
}

bool CanoeCustomer::walkTo(eng::Vec3 target) {
    eng::NavAgent* a = agent.get();
    if (!a) return true;
    // A new destination is set only when the target has moved by more than a thousandth of a unit,
    // so repeated steps don't restart the path.
    if (a->enabled() && (!a->hasDestination() || glm::length(a->destination() - target) > 1e-3f)) a->setDestination(target);
    return DistanceToDestination() <= a->stoppingDistance + kNear;
}

void CanoeCustomer::TurnToward(eng::Vec3 target, eng::Object& who, float factor) {
    eng::Vec3 d = target - who.position();
    d.y = 0;
    // A target straight above or below gives no direction, and normalising a zero vector would
    // yield NaN.
    if (glm::length(d) < 1e-6f) return;
    // With factor 15 and a 0.02 s frame, t is 0.3, a partial turn; with factor 200 it would be 4
    // and is capped at 1, a full turn at once.
    const float t = std::min(1.0f, factor * time().deltaTime);
    who.setRotation(glm::slerp(who.rotation(), eng::lookRotation(glm::normalize(d)), t));
}

void CanoeCustomer::CanoeUpdate() {
    RiverSlideManager* r = riverSlideManager.get();
    ShowRunning(agent.get(), anim.get(), DistanceToDestination(), kNear);
    if (!r) return;
    switch (state) {
        case State::GOINGTOSLIDE:
            if (!walkTo(r->LineEntry())) break;
            r->JoinLine(*this);
            state = State::INLINE;
            [[fallthrough]];
        case State::INLINE: {
            const int index = r->IndexOf(this);
            if (index < 0) break;
            if (!walkTo(r->LineSlot(index))) break;
            // Indices 0 and 1 leave the line slots for the boarding places; the rest stay in this
            // state and walk to a nearer slot whenever their index drops.
            if (index <= 1) state = State::GOINGTOENTERZONE;
            if (r->waitPos) TurnToward(r->waitPos->position(), object(), kLineTurn);
            break;
        }
        case State::GOINGTOENTERZONE: {
            const int index = r->IndexOf(this);
            if (index < 0 || !walkTo(r->BoardingPlace(index))) break;
            state = State::WAITSLIDE;
            engine().tweens().rotate(&object(), eng::Vec3(0, kWaitYaw, 0), kWaitTurnTime);
            break;
        }
        case State::GOINGOUTSIDE:
            // Without an exit point the customer is hidden at once rather than left standing.
            if (!exitLoc || walkTo(exitLoc->position())) object().setActive(false);
            break;
        default: break;
    }
}

void CanoeCustomer::Land(eng::Vec3 landing) { startRoutine(Landing(landing)); }

eng::Routine CanoeCustomer::Landing(eng::Vec3 landing) {
    eng::TweenManager& tw = engine().tweens();
    eng::Object& me = object();
    // The jump into the seat may still be tweening in local space; it is cancelled before the
    // customer is detached and moved to a world position.
    tw.cancel(&me);
    me.setParent(nullptr);
    tw.move(&me, landing, RiverSlideManager::kLandTime);
    if (eng::Animator* an = anim.get()) an->setTrigger("OnlyJump");
    if (eng::Object* e = empty.get()) {
        // The marker is turned first, because its angles are read right after as the target of the
        // customer's own turn.
        TurnToward(landing, *e, kLandTurn);
        tw.rotate(&me, e->euler(), RiverSlideManager::kLandTime);
    }
    co_await eng::seconds(RiverSlideManager::kLandTime);
    if (eng::NavAgent* a = agent.get()) {
        a->setEnabled(true);
        a->resetPath();
    }
    // Set last: until now the state is still SLIDING, so CanoeUpdate gives the agent no target
    // during the landing.
    state = State::GOINGOUTSIDE;
}

}  // namespace fp
