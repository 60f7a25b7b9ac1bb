/*
 * Moves boxes from the box area to the pumps. update walks the agent and, on arrival, starts
 * CollectItemWait to fill the stack or ProducerDelay to unload it. FindProducer and CheckItem pick
 * the pump and leave it in producer, with its input spot in target. The state is the link between
 * them: ProducerDelay parks it at NOTHING, which stops update altogether, and must set another one
 * before it ends.
 */
#include "workers/PumperServer.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "production/BoxzoneManager.h"
#include "production/Producer.h"
#include "workers/PumperSkinManager.h"
#include "workers/ServerStats.h"
#include "workers/WorkerMotion.h"
#include "workers/Skin.h"

namespace fp {

// producer and target are not visited; a PRODUCER state that arrives without a target makes update
// call CheckItem for a new one.
void PumperServer::fields(eng::FieldVisitor& v) {
    v.field("state", state);
    v.field("requiredType", requiredType);
    v.field("agent", agent);
    v.field("anim", anim);
    v.field("inventory", inventory);
    v.field("stats", stats);
    v.field("skinManager", skinManager);
    v.field("boxManager", boxManager);
    v.field("leftSkate", leftSkate);
    v.field("rightSkate", rightSkate);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void PumperServer::start() {
    if (!stats) stats = get<ServerStats>();
    if (!agent) agent = get<eng::NavAgent>();
    if (!skinManager) skinManager = get<PumperSkinManager>();
    if (!inventory) inventory = get<PlayerInventory>();
    if (!anim) anim = object().getInChildren<eng::Animator>();
    objectMoveTime = GameManager::objectMoveTime;
    if (!boxManager) boxManager = world().findObjectOfType<BoxzoneManager>();
    if (PumperSkinManager* skins = skinManager.get()) skins->UpdatePumperSkins("");
    // Comes after the skin manager's call, so the skates go with whatever animator anim holds by
    // then.
    if (workersRideOnSkates()) GiveSkateToBots();
}

void PumperServer::GiveSkateToBots() { rideOnSkates(object(), anim.get(), leftSkate.get(), rightSkate.get()); }

void PumperServer::update() {
    if (state == State::NOTHING) return;
    eng::NavAgent* a = agent.get();
    if (!a || !inventory) return;

    // 1.
    if (carriedCount(inventory.get()) == 0) state = State::COLLECTDEFRING;
    // 2.
    if (state == State::COLLECTDEFRING) {
        if (BoxzoneManager* box = boxManager.get()) {
            a->setDestination(box->object().position());
            if (nearDestination(object(), a, kReach) && !collecting_.running())
                collecting_ = startRoutine(CollectItemWait());
        }
    }
    // 3.
    if (state == State::PRODUCER) {
        if (eng::Object* t = target.get()) {
            a->setDestination(t->position());
            // The unload routine leaves PRODUCER at once, so it cannot start twice.
            if (nearDestination(object(), a, kReach)) startRoutine(ProducerDelay());
        } else {
            CheckItem();
        }
    }
    // 4.
    if (eng::Animator* an = anim.get()) an->setBool("isRunning", runningToDestination(object(), a, kRunningBeyond));
}

// ---- choosing a pump ----------------------------------------------------------------------------

bool PumperServer::HasRoom(const Producer& p) { return static_cast<int>(p.inputObjects.size()) < p.inputCapacity; }

void PumperServer::CheckItem() {
    // Dropped before the search, so that a search without a result leaves no old pump to walk to.
    target.reset();
    // One pass over the pumps for what is still carried. (Walking them again "while" something is
    // carried would never end: choosing a pump takes nothing off the stack.)
    if (carriedCount(inventory.get()) == 0) return;
    if (GameManager* gm = GameManager::gm) {
        for (const eng::Ref<Producer>& pr : gm->producers) {
            Producer* p = pr.get();
            if (p && p->FloatKind() == requiredType && HasRoom(*p)) {
                target = p->inputPos;
                producer = p;
                state = State::PRODUCER;
                return;
            }
        }
    }
    // Only the fallback: FindProducer changes it to PRODUCER at once if a pump of another kind has
    // room.
    state = State::COLLECTDEFRING;
    FindProducer();
}

void PumperServer::FindProducer() {
    prods.clear();
    if (GameManager* gm = GameManager::gm)
        for (const eng::Ref<Producer>& pr : gm->producers)
            if (Producer* p = pr.get(); p && HasRoom(*p)) prods.push_back(p);
    // Must come before the draw, which would otherwise index an empty list. target and producer
    // are left untouched here.
    if (prods.empty()) {
        state = State::COLLECTDEFRING;
        return;
    }
    // The upper bound is exclusive: with 3 pumps in the list the index is 0, 1 or 2.
    Producer* p = prods[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(prods.size())))].get();
    target = p->inputPos;
    producer = p;
    state = State::PRODUCER;
}

// ---- routines -----------------------------------------------------------------------------------

eng::Routine PumperServer::CollectItemWait() {
    // 1.
    co_await eng::seconds(kFirstBoxWait);
    // 2.
    while (inventory && carriedCount(inventory.get()) < carryCapacity(inventory.get())) {
        // A request may bring nothing; the loop then asks again after the wait. The box area is
        // looked up each time, as it may be gone after a wait.
        if (BoxzoneManager* box = boxManager.get()) box->GetItem(*inventory);
        inventory->SortItems();
        co_await eng::seconds(kBoxAskEvery);
        // Tested again after the wait, so that a stack filled by the last request goes on without
        // another frame's delay.
        if (!inventory || carriedCount(inventory.get()) >= carryCapacity(inventory.get())) break;
        co_await eng::nextFrame();
    }
    // 3.
    if (inventory && carriedCount(inventory.get()) == carryCapacity(inventory.get())) {
        FindProducer();
        // Set even when FindProducer found no room. If there is no target, update then calls
        // CheckItem, which searches once more and falls back to COLLECTDEFRING.
        state = State::PRODUCER;
    }
}

eng::Routine PumperServer::ProducerDelay() {
    // 1.
    state = State::NOTHING;
    // The worker stands still for this time, as NOTHING keeps update from giving it a new
    // destination or starting a second unloading.
    co_await eng::seconds(kUnloadWait);
    // 2. The pump takes boxes off the stack, so the count is read at every step.
    for (int i = 0; inventory && i < carriedCount(inventory.get()); ++i) {
        Producer* p = producer.get();
        const ObjectType* item = inventory->items[static_cast<std::size_t>(i)].get();
        // Boxes of a kind the pump does not take are passed over without a wait and stay on the
        // stack.
        if (!p || !item || item->type != p->inputType) continue;
        // i rises while the stack shrinks, so a run can end with boxes left: if each offer takes
        // one of 4, two go at i 0 and 1, and at i 2 the count is 2 and the loop stops.
        p->AddObject(inventory->items, nullptr);
        co_await eng::seconds(objectMoveTime);
    }
    // 3.
    if (carriedCount(inventory.get()) > 0) {
        // With boxes left, this sets PRODUCER or COLLECTDEFRING in every case, which lets update
        // run again. The same pump may be chosen, and the unloading then starts afresh with its
        // first wait.
        CheckItem();
    } else {
        target.reset();
        state = State::COLLECTDEFRING;
    }
}

}  // namespace fp
