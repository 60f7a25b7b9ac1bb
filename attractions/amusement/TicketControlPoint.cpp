/*
 * Keeps a stack of tickets whose size outlives the scene: start restacks the stored number,
 * AddObject moves the player's top ticket over, and RemoveTicket sends tickets from the top to a
 * target. inputTickets holds the tickets that have landed, while oldTicket, the number that store
 * writes, also counts the one still moving. Check, the slots and the text go by the landed ones.
 * addingObject stays set from AddObject until Drop has pushed the ticket, which keeps drops from
 * overlapping.
 */
#include "attractions/amusement/TicketControlPoint.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/TextLabel.h"
#include "engine/Tween.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/ObjectPool.h"
#include "frame/PositionText.h"
#include "player/PlayerInventory.h"

namespace fp {

void TicketControlPoint::fields(eng::FieldVisitor& v) {
    v.field("inputCapacity", inputCapacity);
    v.field("inputPos", inputPos);
    v.field("objectMoveTime", objectMoveTime);
    v.field("ticketText", ticketText);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void TicketControlPoint::start() {
    if (eng::TextLabel* text = ticketText.get()) bubbleTransform = text->object().parent();
    key_ = Key();
    // Read through the manager so the count is registered with the level and wiped when it is
    // completed; otherwise the next level would find this level's tickets on a stand at the same spot.
    oldTicket = GameManager::gm ? GameManager::gm->GetDeletableInt(key_, keys::TicketCount.def)
                                : engine().prefs().getInt(key_, keys::TicketCount.def);
    // A damaged count must not flood the stand: it holds at most its capacity.
    oldTicket = std::clamp(oldTicket, 0, std::max(0, inputCapacity));
    ObjectPool* pool = ObjectPool::SharedInstance;
    for (int i = 0; i < oldTicket; ++i) {
        eng::Object* t = pool ? pool->GetPooledObject(ObjectPool::kTicket) : nullptr;
        if (!t) {
            oldTicket = i;  // no ticket template: the stand holds what could be shown
            break;
        }
        t->setActive(true);
        place(*t, i, true);
        inputTickets.emplace_back(t);
    }
    UpdateText();
}

// ---- operations ---------------------------------------------------------------------------------

void TicketControlPoint::AddObject(PlayerInventory& inventory) {
    // A ticket on the move is not in TicketCount yet, but addingObject bars a second drop
    // meanwhile, so with 49 of 50 landed just one more gets in.
    if (addingObject || TicketCount() >= inputCapacity) return;
    auto& carried = inventory.tickets;
    while (!carried.empty() && !carried.back()) carried.pop_back();  // tickets gone with their scene
    if (carried.empty()) return;
    addingObject = true;
    ++oldTicket;
    const eng::Ref<eng::Object> ticket = carried.back();
    carried.pop_back();
    eng::Object& t = *ticket;
    // A ticket fresh from the dispenser may still be sliding to its carry slot; that move would
    // fight the one place starts.
    engine().tweens().cancel(&t);
    place(t, TicketCount(), false);
    startRoutine(Drop(ticket));
}

eng::Routine TicketControlPoint::Drop(eng::Ref<eng::Object> ticket) {
    co_await eng::seconds(objectMoveTime);
    store();
    if (ticket) inputTickets.push_back(ticket);
    UpdateText();
    addingObject = false;
}

bool TicketControlPoint::Check(int neededTicket) const { return TicketCount() >= neededTicket; }

// The flights run side by side while the stack and its count shrink at once: with 12 tickets and
// an amount of 5, Check already sees 7 when this returns. With 3 there, 3 go and the rest of the
// amount is dropped.
void TicketControlPoint::RemoveTicket(eng::Object& target, int amount) {
    const eng::Ref<eng::Object> to(&target);
    for (int i = 0; i < amount && !inputTickets.empty(); ++i) {
        const eng::Ref<eng::Object> ticket = inputTickets.back();
        inputTickets.pop_back();
        --oldTicket;
        store();
        UpdateText();
        if (ticket) startRoutine(SendTo(ticket, to));
    }
}

eng::Routine TicketControlPoint::SendTo(eng::Ref<eng::Object> ticket, eng::Ref<eng::Object> target) {
    eng::TweenManager& tw = engine().tweens();
    eng::Random& rnd = engine().random();
    if (eng::Object* t = ticket.get()) {
        t->setParent(nullptr);
        tw.cancel(t);
        const eng::Vec3 hop(rnd.range(-1.0f, 1.0f), rnd.range(2.0f, 2.5f), rnd.range(-1.0f, 1.0f));
        tw.moveBy(t, hop, kHopTime);
        tw.rotate(t, eng::toEuler(rnd.rotationUniform()), kHopTime);
    }
    co_await eng::seconds(kFlyAfter);
    eng::Object* t = ticket.get();
    if (!t) co_return;
    // The flight begins 0.05 s before the 0.5 s hop would end, so the hop and its turn have to be
    // stopped first.
    tw.cancel(t);
    if (eng::Object* to = target.get()) {
        // Aims at where the target stands now; a target that walks on is not followed.
        tw.move(t, to->position(), kFlyTime).onComplete([t] { t->setActive(false); });
        tw.rotate(t, kFlyRotation, kFlyTurnTime);
    } else {
        t->setActive(false);
    }
}

void TicketControlPoint::UpdateText() {
    const int n = TicketCount();
    if (eng::TextLabel* text = ticketText.get()) {
        // Refreshed only when the count changes, so the short string is built rarely.
        text->text = std::to_string(n) + "/" + std::to_string(inputCapacity);
    }
    if (eng::Object* bubble = bubbleTransform.get()) {
        // Only the height changes: 12 tickets put the bubble at 2 + 0.05 × 12 = 2.6.
        eng::Vec3 p = bubble->localPosition();
        p.y = kBubbleBase + kBubbleStep * static_cast<float>(n);
        bubble->setLocalPosition(p);
    }
}

// ---- layout and keys ----------------------------------------------------------------------------

eng::Vec3 TicketControlPoint::Slot(int n) const {
    const eng::Vec3 base = inputPos ? inputPos->position() : object().position();
    return base + object().up() * (kStackStep * static_cast<float>(n));
}

std::string TicketControlPoint::Key() const {
    return keys::compose(keys::TicketCount.name, positionText(object()));
}

void TicketControlPoint::place(eng::Object& ticket, int n, bool atOnce) {
    // The yaw wanders from ticket to ticket instead of varying around 90: draws of +4 and then −7
    // after the first ticket give 94 and 87.
    oldY += engine().random().range(-kYawJitter, kYawJitter);
    if (n == 0) oldY = kFirstYaw;
    // Attached first, since the yaw below is local to the stand; the slot is a world position.
    ticket.setParent(&object());
    const eng::Vec3 turn(0, oldY, 0);
    if (atOnce) {
        ticket.setPosition(Slot(n));
        ticket.setLocalEuler(turn);
        return;
    }
    eng::TweenManager& tw = engine().tweens();
    tw.move(&ticket, Slot(n), objectMoveTime);
    tw.localRotate(&ticket, turn, objectMoveTime);
}

void TicketControlPoint::store() {
    if (key_.empty()) key_ = Key();
    engine().prefs().setInt(key_, oldTicket);
}

}  // namespace fp
