/*
 * Takes a pooled visitor through one visit to the stand: walk up, buy, pay, leave. SetupConsumer
 * sets the destination and first state, then ConsumerUpdate, run by the scheduler while the
 * component is enabled, advances the state whenever the figure is near its destination. Buying is
 * the one step that spans time; it runs as a routine, puts notes on the stand's pile through
 * AddMoneyToStack and sets the state that leads out. The last step deactivates the object and
 * lowers the stand's activeCustomerCount, which lets the stand send another visitor.
 */
#include "attractions/icecream/IceCreamConsumer.h"

#include <algorithm>

#include "attractions/icecream/IceCreamStand.h"
#include "economy/MoneyMover.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/ObjectPool.h"
#include "frame/Timeslice.h"

namespace fp {

namespace {
constexpr const char* kJob = "IceCreamConsumer.Update";
}

void IceCreamConsumer::fields(eng::FieldVisitor& v) {
    v.field("bodys", bodys);
    v.field("iceCreamBuyDuration", iceCreamBuyDuration);
    v.field("moneyAmount", moneyAmount);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void IceCreamConsumer::wake() {
    if (!bodys.empty()) {
        const int pick = engine().random().range(0, static_cast<int>(bodys.size()));
        if (eng::Object* templ = bodys[static_cast<std::size_t>(pick)].get()) {
            eng::Object& body = world().instantiate(*templ, &object());
            body.setLocalPosition(eng::Vec3(0));
            body.setLocalRotation(eng::Quat(1, 0, 0, 0));
        }
    }
    // Looked up after the body is instantiated, since the animator is searched for among the
    // children and may belong to that new body.
    agent = get<eng::NavAgent>();
    anim = object().getInChildren<eng::Animator>(true);
    if (eng::NavAgent* a = agent.get()) a->updateRotation = true;
}

void IceCreamConsumer::onEnable() {
    Timeslice::Add(Timeslice::Method::Update, *this, kJob, [this] { ConsumerUpdate(); }, 1);
}

void IceCreamConsumer::onDisable() { Timeslice::Remove(Timeslice::Method::Update, *this, kJob); }

// ---- operations ---------------------------------------------------------------------------------

void IceCreamConsumer::SetupConsumer(eng::Vec3 stand, eng::Vec3 exit, IceCreamStand& script) {
    standScript = &script;
    standPos = stand;
    exitPos = exit;
    isBuyingNow = false;
    // The end of a visit disables the agent, so a reused visitor needs it enabled again before it
    // gets a destination.
    if (eng::NavAgent* a = agent.get()) {
        a->setEnabled(true);
        a->updateRotation = true;
        a->setDestination(standPos);
    }
    ConsumerState = state::GOINGTOSTAND;
}

// Straight-line distance in all three axes, not path length. The 0 for a missing agent or
// destination counts as arrived in ConsumerUpdate, so such a visitor passes through its states on
// the spot.
float IceCreamConsumer::DistanceToDestination() const {
    const eng::NavAgent* a = agent.get();
    if (!a || !a->hasDestination()) return 0;
    return glm::length(object().position() - a->destination());
}

void IceCreamConsumer::ConsumerUpdate() {
    eng::NavAgent* a = agent.get();
    const float stop = a ? a->stoppingDistance : 0;
    eng::Animator* an = anim.get();
    if (DistanceToDestination() > stop + kArriveSlack) {
        if (an) an->setBool("isRunning", true);
        return;
    }
    if (an) an->setBool("isRunning", false);
    switch (ConsumerState) {
        case state::GOINGTOSTAND:
            // Only the state changes here; the purchase itself starts on the next run of this job.
            ConsumerState = state::BUYINGICECREAM;
            break;
        case state::BUYINGICECREAM: {
            IceCreamStand* s = standScript.get();
            if (s && s->stand) {
                eng::Vec3 d = s->stand->position() - object().position();
                // Dropping the height keeps the figure upright, and the length test below avoids
                // normalising a zero vector when it stands exactly at the stand's position.
                d.y = 0;
                if (glm::length(d) > 1e-6f) {
                    // At 60 frames a second this is 5 / 60, about 0.08 of the remaining turn per
                    // run; from 0.2 s per frame on, the cap of 1 prevents turning past the stand.
                    const float t = std::min(1.0f, time().deltaTime * kFaceFactor);
                    object().setRotation(glm::slerp(object().rotation(), eng::lookRotation(glm::normalize(d)), t));
                }
            }
            // The state stays BUYING while the run lasts; the flag keeps it to one run.
            if (!isBuyingNow) startRoutine(Buying());
            break;
        }
        case state::GOINGOUTSIDE: {
            // Set before the object is deactivated, so the visitor returns to the pool idle and
            // this branch lowers the count once per visit.
            ConsumerState = state::IDLE;
            IceCreamStand* s = standScript.get();
            object().setActive(false);  // back to the pool
            if (a) a->setEnabled(false);
            if (s) s->activeCustomerCount = std::max(0, s->activeCustomerCount - 1);
            break;
        }
        case state::IDLE:
            break;
    }
}

eng::Routine IceCreamConsumer::Buying() {
    // 1.
    isBuyingNow = true;
    if (eng::NavAgent* a = agent.get()) a->updateRotation = false;
    if (eng::Animator* an = anim.get()) an->setTrigger("buyingIceCream");
    co_await eng::seconds(static_cast<float>(iceCreamBuyDuration));

    // 2. Only while the pile has room: a full pile takes no more.
    ObjectPool* pool = ObjectPool::SharedInstance;
    const eng::Ref<IceCreamStand> stand = standScript;
    for (int i = 0; i < moneyAmount && pool; ++i) {
        // Looked up and tested again for each note, because the stand may vanish or its pile may
        // fill during the wait between notes.
        IceCreamStand* s = stand.get();
        if (!s || !s->HasRoom()) break;
        eng::Object* o = pool->GetMoney(0);
        MoneyMover* note = o ? o->get<MoneyMover>() : nullptr;
        if (!note) break;
        o->setPosition(object().position() + eng::kUp * kMoneyAbove);
        o->setActive(true);
        note->hasTarget = false;
        s->AddMoneyToStack(*note, false);
        // Read after AddMoneyToStack has changed the note's parent, because a local scale is
        // relative to the parent; the pop has to end at this value.
        originalMoneyScale = o->localScale();
        o->setLocalScale(originalMoneyScale * 0.5f);
        engine().tweens().scale(o, originalMoneyScale, kMoneyPopTime);
        co_await eng::seconds(kMoneyStep);
    }

    // 3.
    if (eng::NavAgent* a = agent.get()) {
        a->updateRotation = true;
        // The exit must be the destination before the state changes. With the stand still as
        // destination, the next ConsumerUpdate would count the visitor as arrived and send it back
        // to the pool at once.
        a->setDestination(exitPos);
    }
    isBuyingNow = false;
    ConsumerState = state::GOINGOUTSIDE;
}

}  // namespace fp
