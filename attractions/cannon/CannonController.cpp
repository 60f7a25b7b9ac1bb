/*
 * Runs one cannon ride, from filling the line to sending the rider to the exit. update() times the
 * spawns and SpawnConsumer() takes customers from the shared object pool. Ready() arms the button
 * through ReadySequence(); CheckShot() disarms it and starts Shot(), which alternates tweens with
 * timed waits and runs GiveMoney() alongside. These routines work over many frames and share
 * readyToShot, readying_ and myConsumer, so the flags must change in the order given. Customers,
 * notes and the player are kept as references that can become empty, and are tested again after
 * waits.
 */
#include "attractions/cannon/CannonController.h"

#include <algorithm>

#include "attractions/cannon/CannonConsumer.h"
#include "customers/ConsumerManager.h"
#include "customers/MoodController.h"
#include "customers/SlideManager.h"
#include "economy/MoneyMover.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/EventLog.h"
#include "engine/Fields.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/ObjectPool.h"
#include "player/PlayerManager.h"

namespace fp {

namespace {

using State = CannonConsumer::State;

constexpr float kReadyMove = 0.5f;      // seconds the button rises
constexpr float kPopupGrow = 0.2f;      // seconds the pop-up grows
constexpr float kPress = 0.25f;         // seconds the button sinks and the pop-up shrinks
constexpr float kFuseBurn = 1.0f;       // seconds the fuse runs
constexpr float kFuseShrink = 0.5f;     // seconds it shrinks
constexpr float kMoodBack = 0.1f;       // seconds the mood icons go back over the head
constexpr float kPaidMood = 5.0f;       // seconds CannonPaid shows
constexpr float kNormalMood = 1.0f;     // seconds of Normal at the press
constexpr float kTurnToArc = 0.2f;      // seconds the rider turns to the marker's rotation
constexpr float kRise = 0.5f;           // seconds up to the top of the arc
constexpr float kUntilt = 0.3f;         // seconds the body straightens
constexpr float kFall = 1.0f;           // seconds down to the landing
constexpr float kSplashShown = 2.0f;    // seconds the splash shows
constexpr float kRunOut = 0.5f;         // seconds of the run out of the pool
constexpr float kCheer = 1.0f;          // seconds of "isVictory"
constexpr float kIdlePause = 0.25f;     // seconds after "isIdle"

void trigger(CannonConsumer& r, const char* name) {
    if (eng::Animator* a = r.anim.get()) a->setTrigger(name);
}

}  // namespace

void CannonController::fields(eng::FieldVisitor& v) {
    v.field("consumerSpawnTimer", consumerSpawnTimer);
    v.field("maxCustomer", maxCustomer);
    v.field("consumerQueue", consumerQueue);
    v.field("waitPos", waitPos);
    v.field("topPos", topPos);
    v.field("slidePos", slidePos);
    v.field("fire", fire);
    v.field("fireFinalPos", fireFinalPos);
    v.field("cannonButton", cannonButton);
    v.field("readyPopup", readyPopup);
    v.field("cannonSfx", cannonSfx);
    v.field("slideManager", slideManager);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void CannonController::start() {
    if (GameManager* gm = GameManager::gm) spawnPos = gm->object().child(0);
    cm = ConsumerManager::shared ? ConsumerManager::shared : world().findObjectOfType<ConsumerManager>(true);
    if (!slideManager) slideManager = world().findObjectOfType<SlideManager>(true);
    exitPos = world().findWithTag("ExitLocation");
    if (eng::Object* parent = object().parent()) anim = parent->get<eng::Animator>();
    source = get<eng::AudioSource>();
    canSpawnConsumer = true;
    // Shot() moves the fuse and shrinks it to nothing, so its resting place and size are taken
    // here, before the first shot, and restored at each press.
    if (eng::Object* f = fire.get()) {
        fireStartPos = f->localPosition();
        startScale = f->localScale();
    }
    // The scale must be read before it is set to zero, since ReadySequence() grows the pop-up back
    // to popupScale.
    if (eng::Object* p = readyPopup.get()) {
        popupScale = p->localScale();
        p->setLocalScale(eng::Vec3(0));
    }
    // Customers listed in the scene did not come from the pool. Adding them to its list lets them
    // be used again like the others; the search keeps one that is already there from being added
    // twice.
    if (ObjectPool* pool = ObjectPool::SharedInstance) {
        // Indexing below needs the entry to exist: for entry 14 a shorter table grows to 15 lists,
        // while a longer one is left as it is.
        if (pool->lists.size() <= ObjectPool::kCannonCustomer) pool->lists.resize(ObjectPool::kCannonCustomer + 1);
        auto& list = pool->lists[ObjectPool::kCannonCustomer];
        for (const auto& c : consumerQueue)
            if (c && std::find(list.begin(), list.end(), eng::Ref<eng::Object>(&c->object())) == list.end())
                list.push_back(&c->object());
    }
}

// Empty references are dropped first so that they don't take up places in the count. The timer and
// the spawn fall in separate frames: the frame that brings currentTimer to 10 only adds time, and
// the next one spawns.
void CannonController::update() {
    std::erase_if(consumerQueue, [](const eng::Ref<CannonConsumer>& c) { return !c; });
    canSpawnConsumer = static_cast<int>(consumerQueue.size()) < maxCustomer;
    if (currentTimer >= consumerSpawnTimer) {
        if (canSpawnConsumer) {
            // Reset before the spawn is tried, so when the pool has no customer to give, the next
            // try comes a full interval later and not in the next frame.
            currentTimer = 0;
            SpawnConsumer();
        }
    } else if (canSpawnConsumer) {
        currentTimer += time().deltaTime;
    }
}

// ---- operations ---------------------------------------------------------------------------------

eng::Vec3 CannonController::SlotPosition(int index) const {
    // Without waitPos every slot falls on the cannon's own position. With it, index 0 stands 2
    // units out and index 3 stands 5 units out.
    const eng::Object* w = waitPos.get();
    if (!w) return object().position();
    return w->position() + w->right() * static_cast<float>(index + 2);
}

int CannonController::IndexOf(const CannonConsumer* c) const {
    for (std::size_t i = 0; i < consumerQueue.size(); ++i)
        if (consumerQueue[i].get() == c) return static_cast<int>(i);
    return -1;
}

// The divisions are whole-number ones, so their order matters: 20 × 100 ÷ 100 gives 20, then 120 ×
// 20 ÷ 100 gives 24. The first return uses these figures when there is no customer manager.
int CannonController::Payout() const {
    const ConsumerManager* m = cm.get();
    if (!m) m = ConsumerManager::shared;
    if (!m) return 120 * (20 * 100 / 100) / 100;
    return m->MoneyFor(m->dropSlideReward);
}

void CannonController::SpawnConsumer() {
    ObjectPool* pool = ObjectPool::SharedInstance;
    eng::Object* o = pool ? pool->GetPooledObject(ObjectPool::kCannonCustomer) : nullptr;
    CannonConsumer* c = o ? o->get<CannonConsumer>() : nullptr;
    // No pool, no free object or an object without the component all end here, before the line or
    // the first-spawn flag has changed.
    if (!c) return;
    eng::Vec3 at = spawnPos ? spawnPos->position() : object().position();
    // The flag is set even when the slide manager has no waitPos; that first customer then starts
    // at the ordinary spawn place.
    if (!firstCostumerSpawned) {
        firstCostumerSpawned = true;
        if (SlideManager* sm = slideManager.get(); sm && sm->waitPos)
            at = sm->waitPos->position() - eng::Vec3(kFirstSpawnOffset, 0, 0);
    }
    o->setPosition(at);
    // The place in line is taken at the spawn and not on arrival, so customers still walking count
    // toward maxCustomer.
    consumerQueue.push_back(c);
    o->setActive(true);
    c->cannonController = this;
    if (eng::NavAgent* a = c->agent.get()) {
        a->setEnabled(true);
        a->warp(at);
    }
    c->state = State::GOINGTOSLIDE;
}

// The button goes dead before anything else happens, so a second call returns at once. The presser
// is stored before the routine starts because Shot() hands it to GiveMoney().
void CannonController::CheckShot(PlayerManager* presser) {
    if (!readyToShot) return;
    readyToShot = false;
    player = presser;
    if (myConsumer) startRoutine(Shot(myConsumer));
}

// The two flags cover one stretch of time each: readying_ the half second in which the button
// rises, readyToShot the time from then to the press. Repeated calls therefore start a single
// sequence.
void CannonController::Ready(CannonConsumer* consumer) {
    if (readyToShot || readying_) return;
    startRoutine(ReadySequence(consumer));
}

// readyToShot and myConsumer are set only after the wait, so a press while the button is still
// rising has no effect. The pop-up has its full size by then, 0.2 s against 0.5 s.
eng::Routine CannonController::ReadySequence(eng::Ref<CannonConsumer> consumer) {
    readying_ = true;
    eng::TweenManager& tw = engine().tweens();
    if (cannonButton) tw.localMoveY(cannonButton.get(), kButtonReady, kReadyMove);
    if (readyPopup) tw.scale(readyPopup.get(), popupScale, kPopupGrow);
    co_await eng::seconds(kReadyMove);
    readying_ = false;
    readyToShot = true;
    myConsumer = consumer;
}

// Later customers move up one index, so the one at index 1 becomes the head and SlotPosition()
// gives it the first slot.
void CannonController::removeFromLine(const CannonConsumer* c) {
    std::erase_if(consumerQueue, [c](const eng::Ref<CannonConsumer>& r) { return !r || r.get() == c; });
}

// The shot, step by step; the rider is the one in the cannon when the button was pressed.
eng::Routine CannonController::Shot(eng::Ref<CannonConsumer> rider) {
    eng::TweenManager& tw = engine().tweens();
    ObjectPool* pool = ObjectPool::SharedInstance;
    if (!rider) co_return;
    // r and me are plain references into the rider. They are valid only while the rider exists,
    // which is why rider is tested after every wait before either is used again.
    CannonConsumer& r = *rider.get();
    eng::Object& me = r.object();
    // A marker that is missing or empty gives the rider's current position, so that leg of the way
    // moves nowhere but still takes its time.
    auto point = [this, &me](std::size_t i) {
        return i < slidePos.size() && slidePos[i] ? slidePos[i]->position() : me.position();
    };

    // 1. The press: the button sinks, the money comes, the fuse burns.
    if (MoodController* mc = r.moodController.get()) mc->SetNewMood(Mood::Normal, kNormalMood);
    if (eng::Object* p = readyPopup.get()) {
        tw.cancel(p);
        tw.scale(p, 0.0f, kPress);
    }
    r.state = State::SLIDE;
    if (cannonButton) tw.localMoveY(cannonButton.get(), kButtonPressed, kPress);
    // Runs as its own routine, so the notes keep appearing while this one waits for the fuse.
    startRoutine(GiveMoney(player));
    // The previous shot left the fuse moved, shrunk and switched off. Old tweens are cancelled
    // before the reset, as one still running would overwrite the restored position or scale.
    if (eng::Object* f = fire.get()) {
        tw.cancel(f);
        f->setLocalPosition(fireStartPos);
        f->setLocalScale(startScale);
        f->setActive(true);
        if (fireFinalPos) tw.move(f, fireFinalPos->position(), kFuseBurn);
    }
    co_await eng::seconds(0.5f);
    if (!rider) co_return;

    // 2. The fuse is out; the rider sits in the barrel.
    if (fire) tw.scale(fire.get(), 0.0f, kFuseShrink);
    // Hung under the body, the icons follow its tilt; without a body they hang under the rider
    // itself.
    if (MoodController* mc = r.moodController.get()) {
        mc->object().setParent(r.body ? r.body.get() : &me);
        tw.localMove(&mc->object(), r.moodLocalPos, kMoodBack);
        mc->SetNewMood(Mood::CannonPaid, kPaidMood);
    }
    // As a child of the seat the rider is carried along by whatever moves the seat.
    if (topPos) me.setParent(topPos.get());
    if (eng::Animator* a = anim.get()) a->setTrigger("isShot");
    // This wait ends 1.1 s after the press. The burn and the shrink are both over at 1.0 s, so the
    // fuse is gone before the bang.
    co_await eng::seconds(0.6f);
    if (!rider) co_return;

    // 3. Bang: the rider flies up to the top of the arc; the cannon takes the next one.
    if (eng::AudioSource* s = source.get(); s && !cannonSfx.empty()) {
        s->playOneShot(cannonSfx);
        engine().events().write("sound", {{"clip", cannonSfx}});
    }
    if (fire) fire->setActive(false);
    // The parent is cleared before the flight so that the cannon no longer carries the rider
    // along.
    me.setParent(nullptr);
    removeFromLine(&r);
    // Cleared only if it still names this rider, so another one stored there would be kept.
    if (myConsumer == rider) myConsumer.reset();
    isEmpty = true;
    eng::Object* effect = pool ? pool->GetPooledObject(ObjectPool::kRideEffect) : nullptr;
    if (effect) {
        effect->setParent(&me);
        effect->setLocalPosition(eng::Vec3(0));
        effect->setActive(true);
    }
    const eng::Vec3 top = point(1);
    // With the height removed the rider turns about the vertical axis only. The length test avoids
    // normalizing a zero vector when the top lies straight above.
    eng::Vec3 flat = top - me.position();
    flat.y = 0;
    if (glm::length(flat) > 1e-6f) me.setRotation(eng::lookRotation(glm::normalize(flat)));
    if (eng::Object* marker = r.empty.get()) {
        marker->lookAt(top);
        tw.rotate(&me, eng::toEuler(marker->rotation()), kTurnToArc);
    }
    // Height slows toward the top while x runs at an even speed, and the two together bend the
    // path into an arc.
    tw.moveY(&me, top.y, kRise).ease(eng::Ease::OutSine);
    tw.moveX(&me, top.x, kRise);
    if (r.body) tw.localRotate(r.body.get(), eng::Vec3(0), kUntilt);
    co_await eng::seconds(kRise);
    if (!rider) co_return;

    // 4. Down into the pool.
    const eng::Vec3 landing = point(2);
    // Height now starts slowly and speeds up, as in a fall, continuing from the near standstill at
    // the top.
    tw.moveY(&me, landing.y, kFall).ease(eng::Ease::InSine);
    tw.moveX(&me, landing.x, kFall).ease(eng::Ease::OutSine);
    co_await eng::seconds(kFall);
    if (!rider) co_return;

    // 5. Splash.
    if (eng::Object* splash = pool ? pool->GetPooledEffect(ObjectPool::kShortEffect, kSplashShown) : nullptr)
        splash->setPosition(me.position());
    if (eng::Animator* a = r.anim.get()) a->reset();
    r.exitLoc = exitPos;
    // The effect goes back under the pool; left as a child, it would stay with this rider when the
    // pool hands it out again.
    if (effect) {
        effect->setActive(false);
        effect->setParent(pool ? &pool->object() : nullptr);
    }
    co_await eng::seconds(0.2f);
    if (!rider) co_return;

    // 6. Out of the pool.
    if (eng::Animator* a = r.anim.get()) a->setBool("isRunning", true);
    tw.move(&me, point(3), kRunOut);
    co_await eng::seconds(kRunOut);
    if (!rider) co_return;

    // 7.
    if (eng::Animator* a = r.anim.get()) a->setBool("isRunning", false);
    trigger(r, "isVictory");
    co_await eng::seconds(kCheer);
    if (!rider) co_return;

    // 8.
    trigger(r, "isIdle");
    if (eng::Animator* a = r.anim.get()) a->speed = 1;
    co_await eng::seconds(kIdlePause);
    if (!rider) co_return;

    // 9. Off to the exit.
    me.setRotation(eng::Quat(1, 0, 0, 0));
    if (r.body) r.body->setLocalRotation(eng::Quat(1, 0, 0, 0));
    r.state = State::GOINGOUTSIDE;
    if (eng::NavAgent* a = r.agent.get()) a->setEnabled(true);
    canSpawnConsumer = true;
}

// One note per frame, so a payout of 24 is spread over 24 frames. The first request the pool can't
// fill ends the payout, and the remaining notes are not paid.
eng::Routine CannonController::GiveMoney(eng::Ref<PlayerManager> to) {
    ObjectPool* pool = ObjectPool::SharedInstance;
    eng::TweenManager& tw = engine().tweens();
    eng::Random& rnd = engine().random();
    const int count = Payout();
    for (int i = 0; i < count && pool; ++i) {
        eng::Object* o = pool->GetMoney(0);
        MoneyMover* note = o ? o->get<MoneyMover>() : nullptr;
        if (!note) co_return;
        // Read again for each note, because the button is still sinking while the first ones
        // appear.
        const eng::Vec3 from = (cannonButton ? cannonButton->position() : object().position()) + eng::kUp * kMoneyAbove;
        o->setPosition(from);
        o->setActive(true);
        const eng::Vec3 offset(rnd.range(-1.0f, 1.0f), rnd.range(2.0f, 2.5f), rnd.range(-1.0f, 1.0f));
        const float flight = rnd.range(0.25f, 0.4f);
        const eng::TweenHandle pop = tw.move(o, from + offset, flight);
        const eng::TweenHandle spin = tw.rotate(o, eng::toEuler(rnd.rotationUniform()), flight);
        const eng::Ref<MoneyMover> n = note;
        // This tween changes nothing and serves as a timer for the flight. Its callback holds
        // references, since note or player may be gone by then, and it cancels both movements
        // before SetTarget() so that they can't pull against the flight to the player.
        tw.value(o, 0, 1, flight, [](float) {}).onComplete([n, to, pop, spin] {
            pop.cancel();
            spin.cancel();
            MoneyMover* m = n.get();
            PlayerManager* pm = to.get();
            if (m && pm) m->SetTarget(&pm->object());
        });
        co_await eng::nextFrame();
    }
}

}  // namespace fp
