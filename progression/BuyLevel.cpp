/*
 * Ends a level once its zone is paid for. Result runs a single time: it reports the finish, has
 * RecordCompletion store the next level and wipe this one's data, shuts down steering and
 * on-screen elements, and only then starts the Victory routine. That routine moves the player by
 * tweens through the gates and down the slide path, waiting after each step, and finally creates
 * the level loader. Progress is therefore recorded before the ride, which itself only repeats the
 * wipe. References looked up in wake may be empty, so most steps check for the player, body or
 * scene part they need and keep their waits regardless.
 */
#include "progression/BuyLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "economy/OpenZones.h"
#include "economy/Purchase.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/CapsuleCollider.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/JoystickMovement.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/PublishingServices.h"
#include "engine/Random.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/Cohorts.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/ObjectPool.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"

namespace fp {

namespace {

// The small helpers here accept a missing player or animator and then do nothing, which lets the
// ride call them unconditionally.
eng::Animator* animatorOf(PlayerManager* p) { return p ? p->anim.get() : nullptr; }

void setSpeed(PlayerManager* p, float speed) {
    if (eng::Animator* a = animatorOf(p)) a->setFloat("Speed", speed);
}

void fire(PlayerManager* p, const char* trigger) {
    if (eng::Animator* a = animatorOf(p)) a->setTrigger(trigger);
}

void hide(const eng::Ref<eng::Object>& o) {
    if (eng::Object* x = o.get()) x->setActive(false);
}

// A collider of the shape the object is drawn with (a "mesh collider" of a primitive is that
// primitive's own shape); shapes without a collider of their own get their bounding box.
void addShapeCollider(eng::Object& o) {
    const eng::MeshRenderer* mesh = o.get<eng::MeshRenderer>();
    // An object without a renderer counts as a box, so the padlock part gets a collider in any
    // case.
    const std::string kind = mesh ? mesh->mesh : "box";
    if (kind == "sphere")
        o.add<eng::SphereCollider>();
    else if (kind == "capsule" || kind == "cylinder")
        o.add<eng::CapsuleCollider>();
    else
        o.add<eng::BoxCollider>();
}

// Degrees about world up from +z toward +x, looking from `from` to `to`.
float headingTo(eng::Vec3 from, eng::Vec3 to) {
    // The x difference comes first so that +z is 0 degrees: a target straight along +x gives 90,
    // one along -z gives 180. Height plays no part.
    const eng::Vec3 d = to - from;
    return glm::degrees(std::atan2(d.x, d.z));
}

}  // namespace

void BuyLevel::fields(eng::FieldVisitor& v) {
    // Only scene references and the event name pass through here; the player, the collider, the
    // purchase and the in-game canvas are looked up in wake instead.
    v.field("levelLoader", levelLoader);
    v.field("lockBody", lockBody);
    v.field("lockTorus", lockTorus);
    v.field("leftGate", leftGate);
    v.field("rightGate", rightGate);
    v.field("confettis", confettis);
    v.field("ringObject", ringObject);
    v.field("sliderTop", sliderTop);
    v.field("doorCollider", doorCollider);
    v.field("winCanvas", winCanvas);
    v.field("tutorialCanvas", tutorialCanvas);
    v.field("arrow", arrow);
    v.field("baloons", baloons);
    v.field("slidePos", slidePos);
    v.field("eventString", eventString);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void BuyLevel::wake() {
    coll = get<eng::Collider>();
    purchase = get<Purchase>();
    if (eng::Object* p = world().findWithTag("Player")) player = p->get<PlayerManager>();
    // Fallback for a tagged object that is absent or carries no PlayerManager.
    if (!player) player = world().findObjectOfType<PlayerManager>();
    ingameCanvas = world().findWithTag("IngameUIElements");
}

void BuyLevel::start() { eventName_ = eventString; }

void BuyLevel::onDestroy() {
    // The joystick is the engine's and outlives the scene: the next level must be able to steer.
    if (joystickOff_) engine().input().setEnabled(true);
}

// ---- completion ---------------------------------------------------------------------------------

void BuyLevel::Result() {
    // A second pass would raise the stored level again and start a second ride over the first.
    if (completed_) return;
    completed_ = true;
    GameManager* gm = GameManager::gm;
    eng::Engine& e = engine();
    const std::string& cohort = e.services().cohort();
    const bool bundle = cohorts::isBundleNewLevels(cohort);

    // 1.
    if (gm) gm->isFinish = true;
    // 2.
    if (gm) gm->canAdTimerIncrease = bundle;
    e.services().hideBanner();
    // 3.
    const int n = e.prefs().getInt(keys::PlayerLevel.name, keys::PlayerLevel.def);
    const bool bonus = gm && gm->isBonusLevel;
    finishedLabel_ = (bonus ? "Bonus" : "") + std::to_string(n);
    // 4.
    e.services().gameFinished(true, gm ? gm->time : 0.0f, finishedLabel_);
    if (CustomEventManager* events = CustomEventManager::SharedInstance)
        events->SendCustomEvent(bonus ? "Bonus-Completed" : "Completed", false);
    // 5.–7.
    RecordCompletion(n);

    // 8.
    PlayerManager* p = player.get();
    setSpeed(p, 0);
    finishZone(purchase.get());
    if (p && p->playerController) p->playerController->stopSteering = true;
    hide(ingameCanvas);
    hide(tutorialCanvas);
    hide(arrow);
    if (eng::Collider* door = doorCollider.get()) door->setEnabled(false);

    // 9. Under the game manager, which stays active: this zone hides itself 5 s after it was paid.
    eng::Component& owner = gm ? static_cast<eng::Component&>(*gm) : *this;
    // Without a game manager the zone itself runs the ride.
    ride_ = owner.startRoutine(Victory());
}

void BuyLevel::RecordCompletion(int n) {
    GameManager* gm = GameManager::gm;
    eng::PreferenceStore& prefs = engine().prefs();
    const bool bundle = cohorts::isBundleNewLevels(engine().services().cohort());
    // The next level and the wipe of this one belong together: as one transaction of the store no
    // moment exists at which the next level is recorded while this level's money and unlocks are
    // still stored (or the other way round). In play this runs inside a frame, whose writes are one
    // transaction; called between frames it makes one of its own.
    const bool ownBatch = !prefs.inFrame();
    // Only the call that opened the batch closes it below; ending a frame's batch from here would
    // split that frame's writes.
    if (ownBatch) prefs.beginFrame();
    if (bundle && n == 1) prefs.setFloat(keys::AdTimer.name, kBundleLevel1AdTimer);
    // A bonus level is slotted in without advancing the count: after level 4 with bonus index 2,
    // "2" is stored and the level stays 4. Otherwise the bonus entry is reset and 5 is stored.
    // Both the flag and the bundle cohort are required.
    if (gm && gm->isNextLevelBonus && bundle) {
        prefs.setString(keys::BonusLevel.name, std::to_string(gm->bonusLevelIndex));
    } else {
        prefs.setString(keys::BonusLevel.name, keys::kNoBonusLevel);
        prefs.setInt(keys::PlayerLevel.name, n + 1);
    }
    // Inside the batch on purpose, so the wipe lands together with the level written above; the
    // flush comes only after the batch is closed.
    if (gm) gm->DeleteAllDeletableData();
    if (ownBatch) prefs.endFrame();
    prefs.flush();
}

// ---- the victory ride ---------------------------------------------------------------------------

eng::Routine BuyLevel::Victory() {
    eng::Engine& e = engine();
    eng::TweenManager& tw = e.tweens();
    eng::Random& rng = e.random();
    PlayerManager* p = player.get();
    eng::Object* body = p ? &p->object() : nullptr;

    // 1.
    if (body) {
        // A helper child at the body's position. RideDownThePath points it at the path to read a
        // heading without turning the body itself.
        eng::Object& g = world().create("child", body);
        g.setPosition(body->position());
        guide_ = &g;
    }
    if (eng::Object* c = confettis.get()) c->setActive(true);
    // Zone collider and purchase go off together, so the zone cannot be triggered or paid again
    // during the ride.
    if (eng::Collider* c = coll.get()) c->setEnabled(false);
    if (Purchase* z = purchase.get()) z->setEnabled(false);
    if (p && p->characterMovement) {
        p->characterMovement->setEnabled(false);
        // Tells onDestroy that the joystick has to be switched on again when the scene goes.
        joystickOff_ = true;
    }
    // A kinematic body ignores forces and gravity, which would otherwise work against the position
    // tweens that carry the player from here on.
    if (p && p->rigid) p->rigid->setKinematic(true);
    object().setPosition(kParkedZone);
    tw.rotateBy(lockTorus, eng::kForward, kShackleTurn, kShackleTurnTime);
    co_await eng::seconds(kUnlockWait);

    // 2.
    if (lockBody && lockTorus) lockBody->setParent(lockTorus.get());
    tw.localMoveX(lockTorus, kShackleSlideX, kShackleSlideTime);
    co_await eng::seconds(kShackleSlideTime);

    // 3.
    DropThePadlock();
    // Opposite signs swing the two gates in opposite directions.
    tw.rotateBy(leftGate, eng::kUp, kGateSwing, kGateSwingTime);
    tw.rotateBy(rightGate, eng::kUp, -kGateSwing, kGateSwingTime);
    for (const eng::Ref<eng::Object>& b : baloons) {
        if (!b) continue;
        // The start is read once, before either tween. Rise and drift use separate axes and
        // durations, so they run side by side, and the routine waits only for the gates.
        const eng::Vec3 at = b->position();
        tw.moveY(b, at.y + kBalloonRise, rng.range(kBalloonRiseMin, kBalloonRiseMax));
        tw.moveX(b, at.x + rng.range(-kBalloonDrift, kBalloonDrift), kBalloonDriftTime);
    }
    co_await eng::seconds(kGateSwingTime);

    // 4.
    setSpeed(p, kRunSpeedParam);
    if (body && sliderTop) {
        eng::Vec3 top = sliderTop->position();
        // The target is brought to the body's height: lookAt then turns without tilting, and the
        // run stays level.
        top.y = body->position().y;
        body->lookAt(top);
        tw.move(body, top, kRunToTopTime);
    }
    co_await eng::seconds(kRunToTopTime);

    // 5.
    fire(p, "isJump");
    if (p && p->inventory) p->inventory->CloseAllMoney();
    co_await eng::seconds(kJumpWait);

    // 6.
    if (p && p->inventory) {
        hide(p->inventory->item);
        hide(p->inventory->item2);
    }
    if (body && ringObject) tw.move(body, ringObject->position(), kOntoRingTime);
    // Lowers the first child inside the body while the body itself travels to the ring; the two
    // tweens act on different objects and do not compete.
    if (body) tw.localMoveY(body->child(0), 0.0f, kBodyDownTime);
    co_await eng::seconds(kOntoRingWait);

    // 7.
    if (body && ringObject) {
        // Once parented, the ring follows each move of the body, so the ride needs no tween for
        // it. The pooled effect hangs on the ring in turn, and the ride goes on without it when
        // the pool has none to give.
        ringObject->setParent(body);
        if (ObjectPool* pool = ObjectPool::SharedInstance)
            if (eng::Object* fx = pool->GetPooledObject(kRideEffectPoolIndex)) {
                fx->setParent(ringObject.get(), false);
                fx->setLocalPosition(eng::Vec3(0));
                fx->setActive(true);
            }
    }

    // 8. and 9.
    co_await RideDownThePath();

    // 10.
    if (body) tw.moveBy(body, body->forward() * kStepForward, kStepForwardTime);
    co_await eng::seconds(kStepForwardTime);

    // 11.
    setSpeed(p, 0);
    fire(p, "Victory");
    co_await eng::seconds(kVictoryWait);

    // 12.
    if (eng::Object* w = winCanvas.get()) w->setActive(true);
    co_await eng::seconds(kWinScreenWait);

    // 13. Whatever a pile still stored during the ride goes too, before the next scene reads it.
    if (GameManager* gm = GameManager::gm) gm->DeleteAllDeletableData();
    // The loader is the last act of the ride; without its template only the message below is
    // written and the win screen stays up.
    if (eng::Object* t = levelLoader.get()) {
        eng::Object& loader = world().instantiate(*t, object().position(), eng::Quat(1, 0, 0, 0));
        loader.setActive(true);
    } else {
        std::fprintf(stderr, "floatpark: the level zone '%s' has no levelLoader template: the level cannot end\n",
                     object().name.c_str());
    }
}

eng::Routine BuyLevel::RideDownThePath() {
    eng::TweenManager& tw = engine().tweens();
    PlayerManager* p = player.get();
    eng::Object* body = p ? &p->object() : nullptr;
    std::vector<eng::Object*> path;
    // Empty entries are dropped first, so the indices below count only the points that exist.
    for (const eng::Ref<eng::Object>& r : slidePos)
        if (r) path.push_back(r.get());
    const int n = static_cast<int>(path.size());
    auto rideTo = [&](eng::Object* point) {
        // Time from distance gives every leg the same speed. The distance is measured from where
        // the body is now, so the call must come when the previous leg is over, and only with a
        // body.
        const float t = glm::distance(body->position(), point->position()) / kRideSpeed;
        tw.move(body, point->position(), t);
        return t;
    };

    // 8. Facing one point ahead, through points 1 … n − 3, then on to point n − 2.
    if (body) {
        // With 6 points the loop rides to points 1, 2 and 3 while facing 2, 3 and 4; the line
        // after it rides to 4 and the last step to 5. Point 0 is a target only when there are one
        // or two points.
        for (int i = 0; i < n - 3; ++i) {
            float yaw = headingTo(body->position(), path[i + 2]->position());
            if (eng::Object* g = guide_.get()) {
                g->lookAt(path[i + 2]->position());
                // Only the yaw is used, so a sloping path does not pitch the body. The turn lasts
                // as long as the move and is complete on arrival.
                yaw = g->euler().y;
            }
            const float t = glm::distance(body->position(), path[i + 1]->position()) / kRideSpeed;
            tw.rotate(body, eng::Vec3(0, yaw, 0), t);
            tw.move(body, path[i + 1]->position(), t);
            co_await eng::seconds(t);
        }
        if (n >= 2) co_await eng::seconds(rideTo(path[n - 2]));
    }

    // 9.
    fire(p, "isIdle");
    // Released before the final leg, the ring stays behind while the body moves on; the parent
    // test leaves a ring that was never attached alone.
    if (eng::Object* ring = ringObject.get(); ring && body && ring->parent() == body) ring->setParent(nullptr);
    if (body && n >= 1) co_await eng::seconds(rideTo(path[n - 1]));
}

void BuyLevel::DropThePadlock() {
    // Runs after the slide, when the lock body is already a child of the torus: each part gets its
    // own collider, but the one rigidbody goes on the torus, so the padlock falls as a single
    // piece.
    if (eng::Object* b = lockBody.get()) addShapeCollider(*b);
    if (eng::Object* t = lockTorus.get()) {
        addShapeCollider(*t);
        if (!t->get<eng::Rigidbody>()) t->add<eng::Rigidbody>();
    }
}

}  // namespace fp
