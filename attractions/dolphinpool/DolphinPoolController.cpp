/*
 * Sends customers to the line, seats its head on a passing dolphin and lets the rider off again.
 * start() finds the tagged spots and launches SpawnFirst; after that the work is driven by
 * AddCostumerToDolphin and RemoveConsumerFromDolphin, each handed the dolphin concerned. The link
 * between those two calls is dolphin.customer, set at boarding and cleared at the exit.
 * SpawnConsumer only sets a customer walking and does not list it in customersInLine.
 */
#include "attractions/dolphinpool/DolphinPoolController.h"

#include <algorithm>

#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/amusement/TicketControlPoint.h"
#include "attractions/dolphinpool/DolphinController.h"
#include "attractions/dolphinpool/DolphinPoolConsumer.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/ObjectPool.h"

namespace fp {

namespace {

void trigger(DolphinPoolConsumer& c, const char* name) {
    if (eng::Animator* a = c.anim.get()) a->setTrigger(name);
}

}  // namespace

void DolphinPoolController::fields(eng::FieldVisitor& v) {
    v.field("dolphins", dolphins);
    v.field("ticketControlPoint", ticketControlPoint);
    v.field("moneyZone", moneyZone);
    v.field("reward", reward);
    v.field("waitPos", waitPos);
    v.field("enterPos", enterPos);
    v.field("poolExitPos", poolExitPos);
}

void DolphinPoolController::start() {
    spawnPos = world().findWithTag("SecondSpawnPos");
    exitPos = world().findWithTag("SecondExitPos");
    startRoutine(SpawnFirst());
}

// Each pause is drawn anew, so the ten customers take 5 to 10 seconds in all, counting the pause
// after the last one.
eng::Routine DolphinPoolController::SpawnFirst() {
    for (int i = 0; i < kFirstCustomers; ++i) {
        SpawnConsumer();
        co_await eng::seconds(engine().random().range(kSpawnGapMin, kSpawnGapMax));
    }
}

void DolphinPoolController::SpawnConsumer() {
    ObjectPool* pool = ObjectPool::SharedInstance;
    eng::Object* o = pool ? pool->GetPooledObject(ObjectPool::kDolphinCustomer) : nullptr;
    DolphinPoolConsumer* c = o ? o->get<DolphinPoolConsumer>() : nullptr;
    if (!c) return;
    eng::Random& rnd = engine().random();
    const eng::Vec3 at = spawnPos ? spawnPos->position() : object().position();
    const float dx = rnd.range(-kSpawnSpread, kSpawnSpread);
    const float dz = rnd.range(-kSpawnSpread, kSpawnSpread);
    o->setPosition(at + eng::Vec3(dx, 0, dz));
    o->setActive(true);
    c->exitLoc = exitPos;
    c->dolphinPoolController = this;
    // A reused customer may still hold the path of its last walk, so the agent is switched on and
    // the path dropped before the new walk begins.
    if (eng::NavAgent* a = c->agent.get()) {
        a->setEnabled(true);
        a->resetPath();
    }
    c->ConsumerState = DolphinPoolConsumer::state::GOINGTOSLIDE;
}

// With waitPos at (10, 0, 4) and its right along +x, slot 3 is (7, 0, 4). Without waitPos each
// slot falls back to the controller's own position.
eng::Vec3 DolphinPoolController::Slot(int k) const {
    const eng::Object* w = waitPos.get();
    return w ? w->position() - w->right() * static_cast<float>(k) : object().position();
}

eng::Vec3 DolphinPoolController::ArrivalPoint() const {
    const eng::Object* w = waitPos.get();
    return w ? w->position() + w->forward() * kArrive : object().position();
}

// Gives -1 for a customer that is not listed, for instance one that has boarded and been erased
// from the line.
int DolphinPoolController::IndexOf(const DolphinPoolConsumer& c) const {
    for (std::size_t i = 0; i < customersInLine.size(); ++i)
        if (customersInLine[i].get() == &c) return static_cast<int>(i);
    return -1;
}

void DolphinPoolController::AddCostumerToDolphin(DolphinController& dolphin) {
    if (customersInLine.empty() || dolphin.customer) return;
    // These checks come before the first change, so a refused boarding leaves the tickets, the
    // line and the rider as they were, and a later pass can try again.
    TicketControlPoint* stand = ticketControlPoint.get();
    DolphinPoolConsumer* rider = customersInLine.front().get();
    if (!stand || !stand->Check(kTicketsPerRide) || !rider ||
        rider->ConsumerState != DolphinPoolConsumer::state::WAITSLIDE)
        return;
    eng::TweenManager& tw = engine().tweens();
    eng::Object& me = rider->object();
    // 1.
    tw.cancel(&me);
    if (eng::NavAgent* a = rider->agent.get()) a->setEnabled(false);
    rider->ConsumerState = DolphinPoolConsumer::state::SLIDING;
    trigger(*rider, "OnlyJump");
    // 2.
    stand->RemoveTicket(me, kTicketsPerRide);
    // 3.
    me.setParent(dolphin.swimPos ? dolphin.swimPos.get() : &dolphin.object());
    // Both tweens run in the seat's local space, so the rider closes in on it while the dolphin
    // keeps swimming.
    tw.localRotate(&me, eng::Vec3(0), kSeatTurn);
    // The callback fires after this method has returned, so it holds a Ref and tests it instead of
    // keeping the raw pointer.
    const eng::Ref<DolphinPoolConsumer> seated = rider;
    tw.localMove(&me, eng::Vec3(0), kSeatMove).onComplete([seated] {
        if (DolphinPoolConsumer* c = seated.get()) trigger(*c, "isFly");
    });
    // 4.
    dolphin.customer = rider;
    if (AmusementParkMoneyZone* pile = moneyZone.get()) pile->SpawnMoney(me, reward);
    // 5.
    customersInLine.erase(customersInLine.begin());
    SpawnConsumer();
}

void DolphinPoolController::RemoveConsumerFromDolphin(DolphinController& dolphin) {
    // Copied before the field is cleared; the dolphin becomes free even when its rider is gone or
    // switched off.
    const eng::Ref<DolphinPoolConsumer> rider = dolphin.customer;
    dolphin.customer = nullptr;
    if (DolphinPoolConsumer* c = rider.get(); c && c->object().activeInHierarchy()) c->startRoutine(JumpOff(rider));
}

eng::Routine DolphinPoolController::JumpOff(eng::Ref<DolphinPoolConsumer> rider) {
    eng::TweenManager& tw = engine().tweens();
    if (!rider) co_return;
    eng::Object& me = rider->object();
    const eng::Vec3 to = poolExitPos ? poolExitPos->position() : object().position();
    // 1.
    tw.cancel(&me);
    me.setParent(nullptr);
    tw.move(&me, to, kJumpOff);
    trigger(*rider, "OnlyJump");
    eng::Object& marker = rider->empty ? *rider->empty.get() : me;
    eng::Vec3 d = to - marker.position();
    d.y = 0;
    // The marker supplies the rotation the tween aims for. A flat distance near zero has no
    // direction to normalize, so the marker then keeps its heading.
    if (glm::length(d) > 1e-4f) marker.setRotation(eng::lookRotation(glm::normalize(d)));
    tw.rotate(&me, marker.euler(), kJumpOffTurn);
    co_await eng::seconds(kJumpOff);
    if (!rider) co_return;
    // 2.
    if (eng::NavAgent* a = rider->agent.get()) a->setEnabled(true);
    rider->ConsumerState = DolphinPoolConsumer::state::GOINGOUTSIDE;
}

}  // namespace fp
