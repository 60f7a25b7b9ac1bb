/*
 * Takes the cashier through one walk to its register. SetTarget only stores the spot; update sends
 * the agent there, repeats the request until the agent has a destination, and on arrival turns the
 * worker and marks the register as served.
 */
#include "workers/CashierServer.h"

#include "customers/CashRegister.h"
#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "workers/CashierSkinManager.h"
#include "workers/WorkerMotion.h"

namespace fp {

void CashierServer::fields(eng::FieldVisitor& v) {
    v.field("cashierState", cashierState);
    v.field("cashRegister", cashRegister);
    v.field("targetPos", targetPos);
    v.field("hasTarget", hasTarget);
    v.field("agent", agent);
    v.field("anim", anim);
    v.field("skinManager", skinManager);
}

void CashierServer::findParts() {
    if (!agent) agent = get<eng::NavAgent>();
    if (!skinManager) skinManager = get<CashierSkinManager>();
    if (!anim) anim = object().getInChildren<eng::Animator>();
}

void CashierServer::start() {
    // Parts come first: the skin manager must be known before it is called, and it may replace the
    // animator found here.
    findParts();
    if (CashierSkinManager* skins = skinManager.get()) skins->UpdateCashierSkins("");
}

void CashierServer::SetTarget(eng::Vec3 position) {
    targetPos = position;
    hasTarget = true;
}

void CashierServer::update() {
    eng::NavAgent* a = agent.get();
    if (!a) return;
    // 1.
    if (cashierState == State::NOTHING && hasTarget) {
        a->setDestination(targetPos);
        cashierState = State::GOINGZONE;
    }
    // 2. A destination the agent could not take yet (not on the navigation mesh) is asked again.
    if (cashierState == State::GOINGZONE && !a->hasDestination()) a->setDestination(targetPos);
    // Arrival needs a destination the agent has taken, so a target still being asked for cannot
    // count as reached.
    if (cashierState == State::GOINGZONE && a->hasDestination() && distanceToDestination(object(), a) < kArrived) {
        cashierState = State::WORKING;
        if (CashRegister* reg = cashRegister.get()) {
            if (eng::Object* queue = reg->queueLoc.get()) {
                const eng::Vec3 at = queue->position();
                // Uses the worker's own height, so it turns without tilting: from y 1, a queue at
                // y 0 is looked at as if at y 1.
                object().lookAt(eng::Vec3(at.x, object().position().y, at.z));
            }
            reg->hasCashier = true;
        }
    }
    // 3.
    if (eng::Animator* an = anim.get())
        an->setBool("isRunning", runningToDestination(object(), a, kRunningBeyond));
}

}  // namespace fp
