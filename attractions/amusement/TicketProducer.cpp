#include "attractions/amusement/TicketProducer.h"

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "frame/ObjectPool.h"
#include "player/PlayerInventory.h"

namespace fp {

void TicketProducer::fields(eng::FieldVisitor& v) {
    v.field("spawnPos", spawnPos);
    v.field("movePos", movePos);
    v.field("objectMoveTime", objectMoveTime);
}

eng::Vec3 TicketProducer::CarrySlot(int n) { return eng::kUp * (kCarryStep * static_cast<float>(n)); }

void TicketProducer::GetItem(PlayerInventory& inventory) {
    if (gettingItem) return;
    ObjectPool* pool = ObjectPool::SharedInstance;
    eng::Object* ticket = pool ? pool->GetPooledObject(ObjectPool::kTicket) : nullptr;
    if (!ticket) return;  // no ticket template in this level: nothing to hand out
    gettingItem = true;
    startRoutine(Dispense(&inventory, ticket));
}

eng::Routine TicketProducer::Dispense(eng::Ref<PlayerInventory> inventory, eng::Ref<eng::Object> ticket) {
    eng::TweenManager& tw = engine().tweens();
    // 1. Out of the dispenser.
    if (eng::Object* t = ticket.get()) {
        t->setParent(nullptr);
        t->setPosition(spawnPos ? spawnPos->position() : object().position());
        t->setActive(true);
        tw.move(t, movePos ? movePos->position() : object().position(), kToMoveTime);
    }
    co_await eng::seconds(kToMoveTime);

    // 2. Onto the player's ticket holder, a little turned against the one below.
    PlayerInventory* inv = inventory.get();
    eng::Object* t = ticket.get();
    if (inv && t) {
        eng::Object* holder = inv->item2 ? inv->item2.get() : &inv->object();
        const int carried = static_cast<int>(inv->tickets.size());
        t->setParent(holder);
        oldY = engine().random().range(oldY - kYawJitter, oldY + kYawJitter);
        t->setLocalEuler(eng::Vec3(0, oldY, 0));
        tw.cancel(t);
        tw.localMove(t, CarrySlot(carried), objectMoveTime);
        inv->tickets.push_back(ticket);
        inv->PlaySound(inv->pickupItemSound);
    } else if (t) {
        t->setActive(false);  // the player went away for good: the ticket goes back to the pool
    }
    gettingItem = false;
}

}  // namespace fp
