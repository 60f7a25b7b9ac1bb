/*
 * Supplies the canoe river with pooled customers, keeps their line and moves them on and off the
 * canoes. Customers look up their own index and place here, while boarding and landing are driven
 * by the canoes' animation events. AddCustomerToCanoe takes riders from the front of
 * `customersInLine`, and RemoveCustomerToCanoe lands everyone in the canoe's own list, which makes
 * room for the next boarding.
 */
#include "attractions/river/RiverSlideManager.h"

#include <algorithm>

#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/amusement/TicketControlPoint.h"
#include "attractions/river/CanoeCustomer.h"
#include "attractions/river/CanoeManager.h"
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

void RiverSlideManager::fields(eng::FieldVisitor& v) {
    v.field("waitPos", waitPos);
    v.field("poolEnterPos", poolEnterPos);
    v.field("poolExitPos", poolExitPos);
    v.field("moneyZone", moneyZone);
    v.field("ticketControlPoint", ticketControlPoint);
    v.field("reward", reward);
}

void RiverSlideManager::start() {
    spawnPos = world().findWithTag("SecondSpawnPos");
    exitPos = world().findWithTag("SecondExitPos");
    startRoutine(SpawnFirst());
}

eng::Routine RiverSlideManager::SpawnFirst() {
    for (int i = 0; i < kStartCustomers; ++i) {
        SpawnCustomer();
        co_await eng::seconds(engine().random().range(kSpawnPauseMin, kSpawnPauseMax));
    }
}

void RiverSlideManager::SpawnCustomer() {
    ObjectPool* pool = ObjectPool::SharedInstance;
    eng::Object* o = pool ? pool->GetPooledObject(ObjectPool::kCanoeCustomer) : nullptr;
    CanoeCustomer* c = o ? o->get<CanoeCustomer>() : nullptr;
    if (!c) return;
    eng::Random& rnd = engine().random();
    const eng::Vec3 at = spawnPos ? spawnPos->position() : object().position();
    o->setParent(nullptr);
    o->setPosition(at + eng::Vec3(rnd.range(-kSpawnSpread, kSpawnSpread), 0, rnd.range(-kSpawnSpread, kSpawnSpread)));
    c->exitLoc = exitPos;
    c->riverSlideManager = this;
    // The exit and manager are set before activation, the agent is reset after it, and the walking
    // state comes last, when the customer has all it needs to set off.
    o->setActive(true);
    if (eng::NavAgent* a = c->agent.get()) {
        a->setEnabled(true);
        a->resetPath();
    }
    c->state = CanoeCustomer::State::GOINGTOSLIDE;
}

int RiverSlideManager::IndexOf(const CanoeCustomer* c) const {
    for (std::size_t i = 0; i < customersInLine.size(); ++i)
        if (customersInLine[i].get() == c) return static_cast<int>(i);
    return -1;
}

eng::Vec3 RiverSlideManager::LineEntry() const {
    const eng::Object* w = waitPos.get();
    return w ? w->position() + w->forward() * 2.0f : object().position();
}

eng::Vec3 RiverSlideManager::LineSlot(int k) const {
    const eng::Object* w = waitPos.get();
    // Slots count from 1 at waitPos: slot 2 lies one unit along −right, slot 1 on waitPos itself
    // and slot 0 one unit along +right.
    return w ? w->position() - w->right() * static_cast<float>(k - 1) : object().position();
}

eng::Vec3 RiverSlideManager::BoardingPlace(int k) const {
    const eng::Object* p = poolEnterPos.get();
    return p ? p->position() - p->right() * static_cast<float>(k) : object().position();
}

void RiverSlideManager::JoinLine(CanoeCustomer& c) {
    if (IndexOf(&c) < 0) customersInLine.emplace_back(&c);
}

int RiverSlideManager::tickets() const {
    const TicketControlPoint* s = ticketControlPoint.get();
    return s ? s->TicketCount() : 0;
}

void RiverSlideManager::AddCustomerToCanoe(CanoeManager& canoe) {
    // Emptied references go first, so that one at the front can't block the customers behind it.
    std::erase_if(customersInLine, [](const eng::Ref<CanoeCustomer>& r) { return !r; });
    TicketControlPoint* stand = ticketControlPoint.get();
    if (customersInLine.empty() || !stand || !stand->Check(kTicketsPerRider)) return;
    eng::TweenManager& tw = engine().tweens();
    for (int pass = 0; pass < kSeats; ++pass) {
        // Checked again on every pass, since an earlier pass may have used up the tickets, the
        // line or the room in the canoe.
        if (canoe.Riders() > 1 || customersInLine.empty() || !stand->Check(kTicketsPerRider)) continue;
        CanoeCustomer* head = customersInLine.front().get();
        // Only the front customer is considered, so one still walking holds back those behind it,
        // even if they are already waiting. Nothing has changed by the next pass, which then skips
        // as well.
        if (!head || head->state != CanoeCustomer::State::WAITSLIDE) continue;  // still on its way
        // The first pass fills sitPosition2. A skipped first pass means later ones skip too, so
        // sitPosition1 is used only after sitPosition2 in the same call.
        eng::Object* seat = (pass == 0 ? canoe.sitPosition2 : canoe.sitPosition1).get();
        eng::Object& who = head->object();
        stand->RemoveTicket(who, kTicketsPerRider);
        // The agent is switched off before the customer is parented to the seat; left on, it could
        // go on steering the customer while the canoe carries it.
        if (eng::NavAgent* a = head->agent.get()) a->setEnabled(false);
        head->state = CanoeCustomer::State::SLIDING;
        if (eng::Animator* an = head->anim.get()) an->setTrigger("OnlyJump");
        // Stops the turn begun at the boarding place, which could otherwise still be running
        // against the local rotation below.
        tw.cancel(&who);
        who.setParent(seat ? seat : &canoe.object());
        // The customer is already a child of the seat, so a local zero means the seat's own
        // position and rotation, even while the canoe moves.
        tw.localMove(&who, eng::Vec3(0), kJumpTime);
        tw.localRotate(&who, eng::Vec3(0), kJumpTime);
        canoe.customers.emplace_back(head);
        if (AmusementParkMoneyZone* pile = moneyZone.get()) pile->SpawnMoney(who, reward);
        customersInLine.erase(customersInLine.begin());
        ++boardings;
        // With too few tickets for another rider, the new front customer is sent walking again:
        // its index fell from 1 to 0, so its boarding place is now one unit further along.
        if (!stand->Check(kTicketsPerRider) && !customersInLine.empty())
            if (CanoeCustomer* next = customersInLine.front().get()) next->state = CanoeCustomer::State::GOINGTOENTERZONE;
        SpawnCustomer();
    }
}

void RiverSlideManager::RemoveCustomerToCanoe(CanoeManager& canoe) {
    const eng::Vec3 landing = poolExitPos ? poolExitPos->position() : canoe.object().position();
    for (const eng::Ref<CanoeCustomer>& r : canoe.customers)
        if (CanoeCustomer* c = r.get()) c->Land(landing);
    // Emptying the list brings Riders back to 0; without this the canoe would count as full at its
    // next boarding.
    canoe.customers.clear();
}

}  // namespace fp
