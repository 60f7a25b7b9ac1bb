/*
 * Fills a line with customers on a timer, prepares its head in the capsule, and on CheckSlide pays
 * the player and sends the rider down the waypoints. A customer enters through GetCustomer;
 * GetCustomerInside readies it and sets hasConsumer; CheckSlide then starts GiveMoney and
 * CheckSlideWithDelay, which passes the rider on to SlideDelay. Two flags keep the order: isEmpty
 * holds back the next rider, and hasConsumer lets a press through only when a rider is ready. The
 * rider sequences test their Ref after each wait, because the customer may be gone by then.
 */
#include "attractions/dropslide/DropSlideController.h"

#include <algorithm>

#include "attractions/dropslide/DropSlideConsumer.h"
#include "customers/ConsumerManager.h"
#include "customers/MoodController.h"
#include "customers/SlideManager.h"
#include "economy/MoneyMover.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "frame/ObjectPool.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"

namespace fp {

namespace {

void trigger(DropSlideConsumer& c, const char* name) {
    if (eng::Animator* a = c.anim.get()) a->setTrigger(name);
}

void animSpeed(DropSlideConsumer& c, float speed) {
    if (eng::Animator* a = c.anim.get()) a->speed = speed;
}

void mood(DropSlideConsumer& c, Mood m, float seconds) {
    if (MoodController* mc = c.moodController.get()) mc->SetNewMood(m, seconds);
}

}  // namespace

void DropSlideController::fields(eng::FieldVisitor& v) {
    v.field("consumerSpawnTimer", consumerSpawnTimer);
    v.field("maxCustomer", maxCustomer);
    v.field("isAdScene", isAdScene);
    v.field("slidePos", slidePos);
    v.field("waitPos", waitPos);
    v.field("insidePos", insidePos);
    v.field("lookPos", lookPos);
    v.field("door", door);
    v.field("dropDoorHinge", dropDoorHinge);
    v.field("slideButton", slideButton);
    v.field("readyPopup", readyPopup);
    v.field("consumerqueue", consumerqueue);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void DropSlideController::start() {
    // Negative, so the line runs backwards from insidePos along its forward axis.
    distance = isAdScene ? -6 : -4;
    if (GameManager* gm = GameManager::gm) spawnPos = gm->object().child(0);
    exitPos = world().findWithTag("ExitLocation");
    if (eng::Object* p = readyPopup.get()) {
        originalPopupScale = p->localScale();
        p->setLocalScale(eng::Vec3(0));
    }
    cm = ConsumerManager::shared ? ConsumerManager::shared : world().findObjectOfType<ConsumerManager>(true);
    slideManager = world().findObjectOfType<SlideManager>(true);
    // A full timer makes the first update spawn at once when there is room.
    currentTimer = consumerSpawnTimer;
    // Empty entries go first: the count below must not include them, and the pool loop further
    // down uses each entry without a check.
    consumerqueue.erase(std::remove_if(consumerqueue.begin(), consumerqueue.end(),
                                       [](const eng::Ref<DropSlideConsumer>& c) { return !c; }),
                        consumerqueue.end());
    currentCustomer = static_cast<int>(consumerqueue.size());
    // A scene that already holds a full line spawns nobody until a drop begins.
    canSpawnConsumer = currentCustomer < maxCustomer;
    if (ObjectPool* pool = ObjectPool::SharedInstance) {
        // Customers already placed in the scene are entered in the pool's list, so it knows them
        // like its own. The list is widened first if it is too short for that index.
        auto& lists = pool->lists;
        if (lists.size() <= static_cast<std::size_t>(ObjectPool::kDropSlideCustomer))
            lists.resize(static_cast<std::size_t>(ObjectPool::kDropSlideCustomer) + 1);
        for (const eng::Ref<DropSlideConsumer>& c : consumerqueue) {
            c->dropSlide = this;
            lists[ObjectPool::kDropSlideCustomer].emplace_back(&c->object());
        }
    }
}

void DropSlideController::update() {
    // The clock stands still while the line is full. A spawn sets it back to 0, so a place freed
    // later waits a full consumerSpawnTimer. A scene that starts full still has a full timer, so
    // its first freed place is filled on the next update.
    if (currentTimer >= consumerSpawnTimer && canSpawnConsumer) {
        currentTimer = 0;
        SpawnConsumer();
    } else if (currentTimer < consumerSpawnTimer && canSpawnConsumer) {
        currentTimer += time().deltaTime;
    }
}

// ---- operations ---------------------------------------------------------------------------------

void DropSlideController::SpawnConsumer() {
    // 1.
    ++currentCustomer;
    if (currentCustomer >= maxCustomer) canSpawnConsumer = false;
    // 2.
    ObjectPool* pool = ObjectPool::SharedInstance;
    eng::Object* o = pool ? pool->GetPooledObject(ObjectPool::kDropSlideCustomer) : nullptr;
    DropSlideConsumer* c = o ? o->get<DropSlideConsumer>() : nullptr;
    if (!c) return;
    // 3. The very first shows up beside the main queue, where the player already looks.
    const SlideManager* sm = slideManager.get();
    if (!firstCostumerSpawned && sm && sm->waitPos)
        o->setPosition(sm->waitPos->position() - eng::kRight * kFirstAside);
    else if (eng::Object* at = spawnPos.get())
        o->setPosition(at->position());
    firstCostumerSpawned = true;
    // 4. A recycled customer forgets its way out: its walk starts from where it stands.
    consumerqueue.emplace_back(c);
    o->setActive(true);
    c->dropSlide = this;
    if (eng::NavAgent* a = c->agent.get()) {
        a->setEnabled(true);
        a->resetPath();
    }
    c->ConsumerState = DropSlideConsumer::state::GOINGTOSLIDE;
}

eng::Vec3 DropSlideController::LineSlot(int k) const {
    const eng::Object* in = insidePos.get();
    if (!in) return object().position();
    // With distance -4, slot 0 lies 4 units behind insidePos and slot 2 lies 6 behind; with -6
    // they lie 6 and 8 behind.
    return in->position() + in->forward() * static_cast<float>(distance - k);
}

int DropSlideController::Reward() const {
    const ConsumerManager* m = cm.get();
    const int reward = m ? m->dropSlideReward : 20;
    const int multiplier = m ? m->moneyMultiplier : 100;
    const int bonus = m ? m->moneyBonus : 120;
    // Whole-number division drops the fraction at both steps. The fallback values give 20 * 100 /
    // 100 = 20, then 20 * 120 / 100 = 24. A reward of 5 with multiplier 150 and bonus 120 gives 7,
    // then 8, where exact arithmetic would give 9.
    return (reward * multiplier / 100) * bonus / 100;
}

void DropSlideController::CheckSlide(PlayerManager& player) {
    if (!hasConsumer) return;
    startRoutine(GiveMoney(player.inventory));
    startRoutine(CheckSlideWithDelay());
}

void DropSlideController::GetCustomer(DropSlideConsumer& consumer) {
    // Cleared before the sequence starts, because waiting customers test it on their own steps;
    // SlideDelay sets it again once the rider is through the trap door.
    isEmpty = false;
    myConsumer = &consumer;
    startRoutine(GetCustomerInside(&consumer));
}

void DropSlideController::turnToward(DropSlideConsumer& rider, eng::Vec3 target, float seconds) {
    eng::Object& me = rider.object();
    eng::Object& marker = rider.empty ? *rider.empty.get() : me;
    eng::Vec3 d = target - marker.position();
    d.y = 0;
    if (glm::length(d) < 1e-6f) return;
    // The marker is aimed first and only its yaw is taken over, so the rider turns on the spot and
    // keeps its own tilt.
    marker.setRotation(eng::lookRotation(glm::normalize(d)));
    const eng::Vec3 own = me.euler();
    engine().tweens().rotate(&me, eng::Vec3(own.x, marker.euler().y, own.z), seconds);
}

// ---- the timed sequences ------------------------------------------------------------------------

eng::Routine DropSlideController::GetCustomerInside(eng::Ref<DropSlideConsumer> rider) {
    eng::TweenManager& tw = engine().tweens();
    // 1. Turn to the capsule; its door opens.
    if (!rider) co_return;
    // The agent has to let go of the rider, or it could work against the tweens that move it from
    // here on.
    if (eng::NavAgent* a = rider->agent.get()) a->setEnabled(false);
    if (insidePos) turnToward(*rider, insidePos->position(), kTurnTime);
    // The turn is relative; step 3 applies the same angle with the opposite sign to bring the door
    // back.
    if (door) tw.rotateBy(door, eng::kForward, -kDoorAngle, kDoorTime);
    co_await eng::seconds(kStepWait);
    if (!rider) co_return;
    // 2. In it walks, keeping its height.
    if (eng::Animator* a = rider->anim.get()) a->setBool("isRunning", true);
    if (insidePos) {
        eng::Vec3 to = insidePos->position();
        to.y = rider->object().position().y;
        tw.move(&rider->object(), to, kStepWait);
    }
    co_await eng::seconds(kStepWait);
    if (!rider) co_return;
    // 3. The door shuts behind it; it faces out.
    if (eng::Animator* a = rider->anim.get()) a->setBool("isRunning", false);
    trigger(*rider, "GetinsideTube");
    if (door) tw.rotateBy(door, eng::kForward, kDoorAngle, kDoorTime);
    if (lookPos) turnToward(*rider, lookPos->position(), kTurnTime);
    co_await eng::seconds(kStepWait);
    if (!rider) co_return;
    // 4. It bobs with impatience; the button comes up.
    mood(*rider, Mood::DropSlideMove, kBoardedMoodTime);
    // The height before the bobbing starts. The endless ping-pong is cut off at an arbitrary
    // point, so CheckSlideWithDelay puts the rider back on this height.
    consumerLocalY = rider->object().localPosition().y;
    tw.localMoveY(&rider->object(), consumerLocalY + kBobHeight, kBobTime).loops(-1, eng::LoopType::PingPong);
    if (slideButton) tw.localMoveY(slideButton, kButtonUp, kStepWait);
    co_await eng::seconds(kStepWait);
    if (!rider) co_return;
    // 5. Ready.
    hasConsumer = true;
    // A press counts only from here, four kStepWait pauses after boarding began.
    if (eng::Object* p = readyPopup.get()) {
        p->setLocalScale(eng::Vec3(0));
        tw.scale(p, originalPopupScale, kPopupTime);
    }
}

eng::Routine DropSlideController::CheckSlideWithDelay() {
    eng::TweenManager& tw = engine().tweens();
    // 1. One press per rider.
    hasConsumer = false;
    if (eng::Object* p = readyPopup.get()) {
        // The popup may still be growing; without the cancel two tweens would drive its scale.
        tw.cancel(p);
        tw.scale(p, eng::Vec3(0), kPressTime);
    }
    if (DropSlideConsumer* r = myConsumer.get()) {
        tw.cancel(&r->object());
        eng::Vec3 at = r->object().localPosition();
        at.y = consumerLocalY;
        r->object().setLocalPosition(at);
    }
    if (slideButton) tw.localMoveY(slideButton, kButtonDown, kPressTime);
    co_await eng::seconds(kPressTime);
    // 2. Down it goes; the next customer may be spawned.
    if (myConsumer && !isEmpty) {
        startRoutine(SlideDelay(myConsumer));
        myConsumer = nullptr;
        // The place is given back as the drop begins, not when the ride ends: with maxCustomer 5
        // the count goes from 5 to 4 and spawning opens again.
        --currentCustomer;
        if (currentCustomer < maxCustomer) canSpawnConsumer = true;
    }
}

eng::Routine DropSlideController::GiveMoney(eng::Ref<PlayerInventory> player) {
    eng::TweenManager& tw = engine().tweens();
    eng::Random& rnd = engine().random();
    const int pickups = Reward();
    // One pickup worth 1 appears per frame, so a reward of 24 is spread over 24 frames. If the
    // pool has no pickup to give, the payout ends there.
    for (int i = 0; i < pickups; ++i) {
        ObjectPool* pool = ObjectPool::SharedInstance;
        eng::Object* o = pool ? pool->GetMoney(0) : nullptr;
        MoneyMover* note = o ? o->get<MoneyMover>() : nullptr;
        if (!note) co_return;
        o->setPosition(object().position() + eng::kUp * kMoneyAbove);
        o->setActive(true);
        note->moneyValue = 1;
        const float dx = rnd.range(-1.0f, 1.0f);
        const float dy = rnd.range(2.0f, 2.5f);
        const float dz = rnd.range(-1.0f, 1.0f);
        const eng::TweenHandle hop = tw.moveBy(o, eng::Vec3(dx, dy, dz), kMoneyHopTime);
        const eng::TweenHandle spin = tw.rotate(o, eng::toEuler(rnd.rotationUniform()), kMoneyHopTime);
        const eng::Ref<MoneyMover> r = note;
        // An empty tween serves as a timer. It stops the hop and the spin so they do not pull
        // against the flight to the player, and it captures copies because the loop's locals are
        // gone by then.
        tw.value(o, 0, 1, 0, [](float) {}).delay(kMoneySendAfter).onComplete([r, player, hop, spin] {
            hop.cancel();
            spin.cancel();
            MoneyMover* n = r.get();
            PlayerInventory* inv = player.get();
            if (n && inv) n->SetTarget(&inv->object());
        });
        co_await eng::nextFrame();
    }
}

eng::Routine DropSlideController::SlideDelay(eng::Ref<DropSlideConsumer> rider) {
    eng::TweenManager& tw = engine().tweens();
    if (!rider) co_return;
    eng::Object& me = rider->object();
    const float waitY = waitPos ? waitPos->position().y : me.position().y;

    // 1. The trap door opens under a scared rider.
    consumerqueue.erase(std::remove(consumerqueue.begin(), consumerqueue.end(), rider), consumerqueue.end());
    hasConsumer = false;
    if (dropDoorHinge) tw.localRotate(dropDoorHinge, kTrapOpen, kTrapOpenTime);
    animSpeed(*rider, kRideAnimSpeed);
    if (CustomEventManager* e = CustomEventManager::SharedInstance) e->SendCustomEvent("Dropslide", false);
    trigger(*rider, "ScaredJump");
    tw.moveY(&me, waitY + 1.0f, kJumpTime);
    // The tint runs up to red and back, so the body ends in its own colours.
    tw.value(&me, 0, 1, kFlashTime, [rider](float t) {
         if (DropSlideConsumer* c = rider.get()) c->UpdateMaterial(t);
     }).loops(2, eng::LoopType::PingPong);
    co_await eng::seconds(kJumpTime);
    if (!rider) co_return;

    // 2. The fall.
    tw.moveY(&me, waitY + 0.1f, kFallTime);
    co_await eng::seconds(kFallTime);
    if (!rider) co_return;

    // 3. Through the trap door: the capsule is free for the next rider.
    mood(*rider, Mood::DropSlidePaid, kPaidMoodTime);
    if (dropDoorHinge) tw.localRotate(dropDoorHinge, eng::Vec3(0), kTrapCloseTime).delay(kTrapCloseDelay);
    ObjectPool* pool = ObjectPool::SharedInstance;
    eng::Ref<eng::Object> effect = pool ? pool->GetPooledObject(ObjectPool::kRideEffect) : nullptr;
    if (eng::Object* fx = effect.get()) {
        fx->setParent(&me);
        fx->setLocalPosition(eng::Vec3(0));
        fx->setActive(true);
    }
    // Set long before the ride is over, so the next head can board while this rider is still on
    // its way down.
    isEmpty = true;
    float leg = 0;
    if (insidePos) {
        // Time is distance over speed, which keeps the pace equal on legs of unequal length.
        leg = glm::length(insidePos->position() - me.position()) / kSlideSpeed;
        tw.move(&me, insidePos->position(), leg);
    }
    co_await eng::seconds(leg);
    if (!rider) co_return;

    // 4. Down the slide, looking two waypoints ahead.
    trigger(*rider, "DropSliding");
    rider->SlideSoundPlay();
    const int n = static_cast<int>(slidePos.size());
    auto point = [this](int i) { return slidePos[static_cast<std::size_t>(i)] ? slidePos[static_cast<std::size_t>(i)]->position() : eng::Vec3(0); };
    // Each pass moves to point i + 1 and aims the marker at point i + 2. With 6 waypoints i runs
    // from -1 to 2 and reaches points 0 to 3; points 4 and 5 follow below. With fewer than 3
    // waypoints the loop is skipped. On the first leg only the marker turns, not the rider.
    for (int i = -1; i <= n - 4; ++i) {
        eng::Object& marker = rider->empty ? *rider->empty.get() : me;
        const eng::Vec3 ahead = point(i + 2) - marker.position();
        if (glm::length(ahead) > 1e-6f) marker.setRotation(eng::lookRotation(glm::normalize(ahead)));
        leg = glm::length(point(i + 1) - me.position()) / kSlideSpeed;
        if (i >= 0) tw.rotate(&me, marker.euler(), leg);
        tw.move(&me, point(i + 1), leg);
        co_await eng::seconds(leg);
        if (!rider) co_return;
    }
    if (n >= 2) {
        leg = glm::length(point(n - 2) - me.position()) / kSlideSpeed;
        tw.move(&me, point(n - 2), leg);
        co_await eng::seconds(leg);
        if (!rider) co_return;
    }

    // 5. The last stretch at walking pace again.
    animSpeed(*rider, 1.0f);
    if (n >= 1) {
        leg = glm::length(point(n - 1) - me.position()) / kSlideSpeed;
        tw.move(&me, point(n - 1), leg);
        co_await eng::seconds(leg);
        if (!rider) co_return;
    }

    // 6.
    if (eng::Object* fx = effect.get()) fx->setActive(false);
    // Filled before the state changes, since GOINGOUTSIDE walks to exitLoc. Without exitPos the
    // rider already stands there and is switched off on a later step.
    rider->exitLoc = exitPos ? exitPos->position() : me.position();
    co_await eng::seconds(1.0f);
    if (!rider) co_return;
    // 7.
    trigger(*rider, "isVictory");
    co_await eng::seconds(1.0f);
    if (!rider) co_return;
    // 8. Off to the exit.
    trigger(*rider, "isIdle");
    // The agent comes back before the state changes, because walkTo ignores a disabled agent.
    if (eng::NavAgent* a = rider->agent.get()) a->setEnabled(true);
    rider->ConsumerState = DropSlideConsumer::state::GOINGOUTSIDE;
}

}  // namespace fp
