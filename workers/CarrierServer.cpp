/*
 * Runs a worker as a state machine that update steps once a frame. FindTasks2 weighs the slides'
 * wishes against the pumps' stacks, asking CompareList, and leaves its choice in slide, producer,
 * requiredObjCount, startPos and state; update walks the agent accordingly. On arrival it starts
 * CollectItemWait or SlideDelay, which move floats over several frames and write the next state
 * themselves. Because update and the routines share these fields, a routine checks them again
 * after a wait. Without an agent and an inventory, update does nothing.
 */
#include "workers/CarrierServer.h"

#include "customers/Mission.h"
#include "customers/SlideController.h"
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
#include "workers/CarrierSkinManager.h"
#include "workers/ServerStats.h"
#include "workers/WorkerMotion.h"

namespace fp {

namespace {
// A full carrier draws 0..9 at each matching wish; below 5 it stops reading that slide's list.
constexpr int kDrawRange = 10;
constexpr int kStopBelow = 5;
}  // namespace

// producer and slide are not visited, so a state set through the visitor can arrive without them.
// update copes: COLLECT without a pump turns to WAIT or SLIDE, and SLIDE without a slide calls
// FindTasks2.
void CarrierServer::fields(eng::FieldVisitor& v) {
    v.field("state", state);
    v.field("requiredObjCount", requiredObjCount);
    v.field("startPos", startPos);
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

void CarrierServer::start() {
    if (!stats) stats = get<ServerStats>();
    if (!agent) agent = get<eng::NavAgent>();
    if (!inventory) inventory = get<PlayerInventory>();
    if (!skinManager) skinManager = get<CarrierSkinManager>();
    if (!anim) anim = object().getInChildren<eng::Animator>();
    oldCount = 0;
    // Runs after the animator lookup, so that a chosen skin can put its own animator in place of
    // the one found there.
    if (CarrierSkinManager* skins = skinManager.get()) skins->UpdateCarrierSkins("");
    objectMoveTime = GameManager::objectMoveTime;
    if (!boxManager) boxManager = world().findObjectOfType<BoxzoneManager>();
    // A box area overrides the visited startPos: one at (30, 0, 5) gives the idle point (20, 2,
    // 5).
    if (BoxzoneManager* box = boxManager.get())
        startPos = box->object().position() + eng::Vec3(-kIdleOffset, kIdleLift, 0);
}

void CarrierServer::update() {
    if (state == State::NOTHING) return;
    PlayerInventory* inv = inventory.get();
    eng::NavAgent* a = agent.get();
    if (!inv || !a) return;

    // 1.
    if (carriedCount(inventory.get()) != oldCount) {
        oldCount = carriedCount(inventory.get());
        inv->SortItems();
    }
    // 2.
    if (state == State::WAIT) {
        // The search may move startPos and change state. The steps below run in the same frame and
        // then set their own destination over the one set here.
        FindTasks2();
        a->setDestination(startPos);
    }
    // 3.
    if (state == State::COLLECT) {
        Producer* p = producer.get();
        if (!p || p->outputObjects.empty()) {
            state = carriedCount(inventory.get()) == 0 ? State::WAIT : State::SLIDE;
        } else if (p->outputArea) {
            a->setDestination(p->outputArea->position());
            // The state stays COLLECT while the routine runs, so this point is reached on every
            // frame within reach; the handle keeps a second routine from starting beside the
            // first.
            if (nearDestination(object(), a, kReach) && !collecting_.running())
                collecting_ = startRoutine(CollectItemWait());
        }
    }
    // 4.
    if (state == State::SLIDE) {
        SlideController* s = slide.get();
        if (s && s->inputFloatRingArea) {
            a->setDestination(s->inputFloatRingArea->position());
            if (nearDestination(object(), a, kReach) && !delivering_.running())
                delivering_ = startRoutine(SlideDelay());
        } else if (!s) {
            FindTasks2();
        }
    }
    // 5.
    if (eng::Animator* an = anim.get()) an->setBool("isRunning", runningToDestination(object(), a, kRunningBeyond));
}

// ---- choosing work ------------------------------------------------------------------------------

void CarrierServer::FindTasks2() {
    // 1.
    slide.reset();
    requiredObjCount = 0;
    GameManager* gm = GameManager::gm;
    PlayerInventory* inv = inventory.get();
    if (!gm || !inv) {
        state = State::WAIT;
        return;
    }

    // The test above 0 matters for a capacity of 0: an empty stack would pass as full, and front()
    // needs at least one item.
    if (carriedCount(inventory.get()) == carryCapacity(inventory.get()) && carriedCount(inventory.get()) > 0) {
        // 2. Full: a slide for the kind of the first carried item; the last match in list order wins.
        const ObjectType* first = inv->items.front().get();
        if (first) {
            for (const eng::Ref<SlideController>& sr : gm->slideControllers) {
                SlideController* s = sr.get();
                if (!s || !s->mission) continue;
                for (const BotTask& t : *s->mission->tasks) {
                    if (t.type != first->type || t.total <= 0) continue;
                    slide = s;
                    state = State::SLIDE;
                    requiredObjCount = t.total;
                    // The break leaves only this slide's wishes; the outer loop goes on, and a
                    // later slide with a match replaces the choice. Draws 0 to 4 break, 5 to 9
                    // read on, so requiredObjCount may come from a later wish of the same kind.
                    if (engine().random().range(0, kDrawRange) < kStopBelow) break;
                }
            }
        }
    } else {
        // 3. The slide wanting the fewest floats (above none) with a kind some pump holds.
        int best = kNoSlide;
        // The first wish a pump can serve sets best to this slide's sum, so the next test of the
        // same slide fails and ends its list. The strict compare keeps the earlier slide on a tie:
        // sums of 5, 3 and 3, all servable, choose the second slide. A sum of 0, or of kNoSlide
        // and more, is passed over.
        for (const eng::Ref<SlideController>& sr : gm->slideControllers) {
            SlideController* s = sr.get();
            if (!s || !s->mission) continue;
            int sum = 0;
            for (const BotTask& t : *s->mission->tasks) sum += t.total;
            for (const BotTask& t : *s->mission->tasks) {
                if (!(sum > 0 && sum < best)) break;
                if (CompareList(t.type)) {
                    slide = s;
                    requiredObjCount = t.total;
                    best = sum;
                }
            }
        }
        // 4. Collect for its last wish a pump can serve.
        if (SlideController* s = slide.get()) {
            // The pass above does not look at a wish's own total, so the count and the pump are
            // settled again here. Each hit replaces the one before: wishes of 2 and 3, both
            // servable, leave requiredObjCount at 3 and producer at the pump found for the second.
            for (const BotTask& t : *s->mission->tasks) {
                if (t.total > 0 && CompareList(t.type)) {
                    requiredObjCount = t.total;
                    state = State::COLLECT;
                }
            }
        }
    }
    // 5.
    if (!slide) state = State::WAIT;
}

// A hit is a choice as well as an answer: it overwrites producer and startPos, so the last
// successful call decides which pump is visited. A miss leaves both as they were.
bool CarrierServer::CompareList(Types::Type kind) {
    GameManager* gm = GameManager::gm;
    if (!gm) return false;
    for (const eng::Ref<Producer>& pr : gm->producers) {
        Producer* p = pr.get();
        if (!p) continue;
        for (const eng::Ref<ObjectType>& f : p->outputObjects) {
            if (f && f->type == kind) {
                producer = p;
                if (p->outputArea) startPos = p->outputArea->position();
                return true;
            }
        }
    }
    return false;
}

bool CarrierServer::CompareItems() const {
    const SlideController* s = slide.get();
    const PlayerInventory* inv = inventory.get();
    if (!s || !s->mission || !inv) return false;
    for (const eng::Ref<ObjectType>& item : inv->items) {
        if (!item) continue;
        for (const BotTask& t : *s->mission->tasks)
            if (t.total > 0 && t.type == item->type) return true;
    }
    return false;
}

// ---- routines -----------------------------------------------------------------------------------

eng::Routine CarrierServer::CollectItemWait() {
    while (true) {
        // 1.
        Producer* p = producer.get();
        PlayerInventory* inv = inventory.get();
        if (!inv) co_return;
        // One request a frame, with pump and inventory looked up anew after the wait, since either
        // may be gone by then. With capacity 4, a wish of 2 ends the taking at 2 carried, a wish
        // of 6 at 4.
        if (p && !p->outputObjects.empty() && carriedCount(inventory.get()) != carryCapacity(inventory.get()) && carriedCount(inventory.get()) != requiredObjCount) {
            p->GetItem(*inv, 0);
            co_await eng::nextFrame();
            continue;
        }
        // 2.
        if ((carriedCount(inventory.get()) == carryCapacity(inventory.get()) || carriedCount(inventory.get()) == requiredObjCount) && slide) state = State::SLIDE;
        // A pump that ran dry early ends the routine without a new state; update's COLLECT step
        // then sees the empty output and decides.
        if (requiredObjCount == 0) FindTasks2();
        co_return;
    }
}

eng::Routine CarrierServer::SlideDelay() {
    // 1. and 2.: delivery passes while the chosen slide still wants a carried kind.
    while (carriedCount(inventory.get()) > 0 && slide && !slide->isFull && CompareItems()) {
        // counter rises while the stack shrinks, so one pass does not empty it. If each offer
        // takes one of 4 floats, the passes hand over 2, 1 and 1; the outer loop checks between
        // them that the slide still wants a carried kind.
        for (int counter = 0; counter < carriedCount(inventory.get()) && slide; ++counter) {
            slide->AddObject(inventory->items, nullptr);
            co_await eng::seconds(objectMoveTime);
            if (!inventory) co_return;
        }
    }
    // 3.
    FindTasks2();
    // An empty stack ends in WAIT even if the search just chose COLLECT; update then searches
    // again. With floats left over, the state from FindTasks2 stands.
    if (carriedCount(inventory.get()) == 0) state = State::WAIT;
}

}  // namespace fp
