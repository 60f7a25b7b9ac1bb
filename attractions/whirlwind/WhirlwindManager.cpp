/*
 * Keeps a line of riders and limits how quickly they leave it for the slides. Positions follow
 * from a rider's index in `consumers`, so removing one shifts everyone behind it. Neither
 * FreeSlide nor Depart tests canSlide, so the caller must check it first.
 */
#include "attractions/whirlwind/WhirlwindManager.h"

#include <algorithm>

#include "attractions/whirlwind/WhirlwindConsumer.h"
#include "attractions/whirlwind/WhirlwindController.h"
#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/amusement/TicketControlPoint.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace fp {

void WhirlwindManager::fields(eng::FieldVisitor& v) {
    v.field("waitPos", waitPos);
    v.field("consumerInputCapacity", consumerInputCapacity);
    v.field("slides", slides);
    v.field("ticketControl", ticketControl);
    v.field("moneyZone", moneyZone);
    v.field("reward", reward);
}

void WhirlwindManager::onEnable() {
    gate_.stop();
    canSlide = true;
}

eng::Vec3 WhirlwindManager::Slot(int k) const {
    // Without a waitPos the queue starts at the manager's own position; with the head at z = 10,
    // slot 3 is at z = 7.
    const eng::Vec3 head = waitPos ? waitPos->position() : object().position();
    return head - eng::kForward * static_cast<float>(k);
}

int WhirlwindManager::IndexOf(const WhirlwindConsumer& c) const {
    for (std::size_t i = 0; i < consumers.size(); ++i)
        if (consumers[i].get() == &c) return static_cast<int>(i);
    return -1;
}

WhirlwindController* WhirlwindManager::FreeSlide() const {
    for (const eng::Ref<WhirlwindController>& s : slides)
        if (WhirlwindController* w = s.get(); w && w->isEmpty && !w->consumer) return w;
    return nullptr;
}

void WhirlwindManager::Depart(WhirlwindConsumer& c) {
    canSlide = false;
    // A timer still running from an earlier departure would reopen the gate too soon.
    gate_.stop();
    gate_ = startRoutine(ShutGate());
    // Erased before the others walk, so IndexOf already gives their new places.
    consumers.erase(std::remove(consumers.begin(), consumers.end(), eng::Ref<WhirlwindConsumer>(&c)), consumers.end());
    for (const eng::Ref<WhirlwindConsumer>& q : consumers)
        if (WhirlwindConsumer* w = q.get()) w->WalkToQueue();
}

eng::Routine WhirlwindManager::ShutGate() {
    co_await eng::seconds(kDepartureGap);
    canSlide = true;
}

}  // namespace fp
