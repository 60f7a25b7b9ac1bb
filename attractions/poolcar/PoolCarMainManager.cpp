/*
 * Keeps a line of pooled customers for the pool cars and turns its head into a rider.
 * SpawnCustomer resets a customer and hands it this manager, through which it joins the line,
 * finds its slot and asks to board. GetOnBoat makes the immediate checks; the Boarding routine
 * then takes the tickets, pays out and starts the car over about a second, calling a replacement
 * customer on the way.
 */
#include "attractions/poolcar/PoolCarMainManager.h"

#include <algorithm>

#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/amusement/TicketControlPoint.h"
#include "attractions/poolcar/PoolCarConsumer.h"
#include "attractions/poolcar/PoolCarController.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "frame/ObjectPool.h"

namespace fp {

void PoolCarMainManager::fields(eng::FieldVisitor& v) {
    v.field("cars", cars);
    v.field("waitPos", waitPos);
    v.field("poolEnterPos", poolEnterPos);
    v.field("poolExitPos", poolExitPos);
    v.field("moneyZone", moneyZone);
    v.field("ticketControl", ticketControl);
    v.field("reward", reward);
}

void PoolCarMainManager::start() {
    spawnPos = world().findWithTag("SecondSpawnPos");
    exitPos = world().findWithTag("SecondExitPos");
    startRoutine(SpawnFirst());
}

// No pause comes before the first customer and nine separate the ten, so the last is called
// roughly 4.5 to 9 seconds after the start.
eng::Routine PoolCarMainManager::SpawnFirst() {
    for (int i = 0; i < kStartCustomers; ++i) {
        SpawnCustomer();
        co_await eng::seconds(engine().random().range(kSpawnPauseMin, kSpawnPauseMax));
    }
}

void PoolCarMainManager::SpawnCustomer() {
    ObjectPool* pool = ObjectPool::SharedInstance;
    eng::Object* o = pool ? pool->GetPooledObject(ObjectPool::kPoolCarCustomer) : nullptr;
    PoolCarConsumer* c = o ? o->get<PoolCarConsumer>() : nullptr;
    if (!c) return;
    eng::Random& rnd = engine().random();
    const eng::Vec3 at = spawnPos ? spawnPos->position() : object().position();
    o->setParent(nullptr);
    o->setPosition(at + eng::Vec3(rnd.range(-kSpawnSpread, kSpawnSpread), 0, rnd.range(-kSpawnSpread, kSpawnSpread)));
    o->setActive(true);
    c->exitLoc = exitPos;
    c->poolCarManager = this;
    c->havingTicket = false;
    // A reused customer can still carry the agent setting and path of its last ride, so both are
    // reset before the state sends it walking.
    if (eng::NavAgent* a = c->agent.get()) {
        a->setEnabled(true);
        a->resetPath();
    }
    c->state = PoolCarConsumer::State::GOINGTOSLIDE;
}

int PoolCarMainManager::IndexOf(const PoolCarConsumer* c) const {
    for (std::size_t i = 0; i < customersInLine.size(); ++i)
        if (customersInLine[i].get() == c) return static_cast<int>(i);
    return -1;
}

eng::Vec3 PoolCarMainManager::LineSlot(int k) const {
    const eng::Object* w = waitPos.get();
    if (!w) return object().position();
    return w->position() - w->right() * static_cast<float>(k);
}

eng::Vec3 PoolCarMainManager::LineEntry() const {
    const eng::Object* w = waitPos.get();
    if (!w) return object().position();
    return w->position() - w->forward() * 2.0f;
}

void PoolCarMainManager::JoinLine(PoolCarConsumer& c) {
    // The index check keeps a customer that joins twice from holding two slots.
    if (IndexOf(&c) < 0) customersInLine.emplace_back(&c);
}

void PoolCarMainManager::LeaveLine(const PoolCarConsumer* c) {
    // Emptied references go out along with `c`. Everyone behind moves up, since a slot is just the
    // index in this vector.
    std::erase_if(customersInLine, [c](const eng::Ref<PoolCarConsumer>& r) { return !r || r.get() == c; });
}

PoolCarController* PoolCarMainManager::EmptyCar() const {
    for (const auto& car : cars)
        if (car && car->isEmpty) return car.get();
    return nullptr;
}

void PoolCarMainManager::GetOnBoat(PoolCarConsumer& consumer) {
    PoolCarController* car = EmptyCar();
    if (!car) return;
    const TicketControlPoint* stand = ticketControl.get();
    if (!stand || !stand->Check(kTicketsPerRide)) return;
    startRoutine(Boarding(&consumer, car));
}

eng::Routine PoolCarMainManager::Boarding(eng::Ref<PoolCarConsumer> consumer, eng::Ref<PoolCarController> car) {
    // 1.
    PoolCarConsumer* c = consumer.get();
    // The head may ask again while an earlier Boarding is waiting. The flag is set before the
    // first wait, so the later routine ends here and takes no tickets.
    if (!c || c->havingTicket) co_return;
    c->havingTicket = true;
    if (TicketControlPoint* stand = ticketControl.get()) stand->RemoveTicket(c->object(), kTicketsPerRide);
    co_await eng::seconds(kTicketWait);
    // 2.
    if (AmusementParkMoneyZone* pile = moneyZone.get(); pile && consumer) pile->SpawnMoney(consumer->object(), reward);
    co_await eng::seconds(kPayWait);
    // 3.
    SpawnCustomer();
    // The customer is read again through its reference, because the raw pointer from before the
    // waits may be stale by now. Its replacement has been called even if it is gone.
    c = consumer.get();
    if (!c) co_return;
    ++boardings;
    if (PoolCarController* pc = car.get()) pc->StartSliding(*c);
    c->havingTicket = false;
}

}  // namespace fp
