/*
 * Keeps the whirlwind's queue supplied from a list of known customers. Feed waits for the ride to
 * open, lets the delay run and calls Pass, which spawns when needed and hands at most one idle
 * customer to the ride's queue. Spawn resets a pooled customer and Know lists it once; from MOVE
 * on, the customer's own update() carries it.
 */
#include "attractions/whirlwind/WhirlwindConsumerManager.h"

#include <algorithm>

#include "attractions/whirlwind/WhirlwindConsumer.h"
#include "attractions/whirlwind/WhirlwindManager.h"
#include "engine/Fields.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/ObjectPool.h"

namespace fp {

void WhirlwindConsumerManager::fields(eng::FieldVisitor& v) {
    v.field("whirlwindManager", whirlwindManager);
    v.field("spawnDelay", spawnDelay);
}

void WhirlwindConsumerManager::start() {
    spawnPos = world().findWithTag("SecondSpawnPos");
    exitLoc = world().findWithTag("SecondExitPos");
    if (!whirlwindManager) whirlwindManager = world().findObjectOfType<WhirlwindManager>(true);
    // Customers placed in the scene; the pool's copies wait inactive and are known once spawned.
    for (WhirlwindConsumer* c : world().findObjectsOfType<WhirlwindConsumer>()) Know(*c);
    startRoutine(Feed());
}

// A missing manager counts as closed, so Feed then keeps waiting.
bool WhirlwindConsumerManager::RideOpen() const {
    const WhirlwindManager* m = whirlwindManager.get();
    return m && m->isActiveAndEnabled();
}

eng::Routine WhirlwindConsumerManager::Feed() {
    for (;;) {
        // Closed park: the clock waits for the opening, so the first customer comes a full delay after it.
        co_await eng::until([this] { return RideOpen(); });
        co_await eng::seconds(spawnDelay);
        const GameManager* gm = GameManager::gm;
        // Ends the feed for good, not just this pass.
        if (gm && gm->isFinish) co_return;
        // The ride may have closed during the delay; the pass is then skipped and the loop waits
        // for the next opening.
        if (RideOpen()) Pass();
    }
}

void WhirlwindConsumerManager::Pass() {
    WhirlwindManager* m = whirlwindManager.get();
    if (!m) return;
    // Clamped before the cast, since a negative capacity would turn into a huge unsigned number.
    const std::size_t capacity = static_cast<std::size_t>(std::max(0, m->consumerInputCapacity));
    // 1.
    if (whirlwindConsumers.size() < capacity) Spawn();
    // 2.
    if (m->consumers.size() >= capacity) return;
    for (const eng::Ref<WhirlwindConsumer>& r : whirlwindConsumers) {
        WhirlwindConsumer* c = r.get();
        if (!c || !c->object().activeInHierarchy() || c->consumerState != WhirlwindConsumer::State::NOTHING) continue;
        m->consumers.emplace_back(c);
        c->whirlwindManager = m;
        c->exitLoc = exitLoc;
        // Set once the customer is in the queue and has its manager, because MOVE makes update()
        // start a walk that needs both.
        c->consumerState = WhirlwindConsumer::State::MOVE;
        return;
    }
    // Reached when no listed customer is active and idle. Spawn can grow the list, so it is called
    // only outside the loop over it.
    Spawn();
}

WhirlwindConsumer* WhirlwindConsumerManager::Spawn() {
    ObjectPool* pool = ObjectPool::SharedInstance;
    eng::Object* o = pool ? pool->GetPooledObject(ObjectPool::kWhirlwindCustomer) : nullptr;
    WhirlwindConsumer* c = o ? o->get<WhirlwindConsumer>() : nullptr;
    if (!c) return nullptr;
    o->setPosition(spawnPos ? spawnPos->position() : object().position());
    // What the last visit left behind is cleared before the object is switched on.
    c->consumerState = WhirlwindConsumer::State::NOTHING;
    c->hasTicket = false;
    c->slide = nullptr;
    o->setActive(true);
    if (eng::NavAgent* a = c->agent.get()) {
        a->setEnabled(true);
        // Drops the path of the previous visit, which led to the exit.
        a->resetPath();
    }
    Know(*c);
    return c;
}

// Pooled objects come back again and again; a duplicate entry would inflate the count that Pass
// compares with the capacity.
void WhirlwindConsumerManager::Know(WhirlwindConsumer& c) {
    const eng::Ref<WhirlwindConsumer> r(&c);
    if (std::find(whirlwindConsumers.begin(), whirlwindConsumers.end(), r) == whirlwindConsumers.end())
        whirlwindConsumers.push_back(r);
}

}  // namespace fp
