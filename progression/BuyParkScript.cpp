/*
 * Opens a second park area when its zone is paid, and brings that state back when the level loads.
 * Result handles the payment: it starts the timed gate sequence, enables the new ride managers,
 * stores the flag and shuts down the old park. Check, called from start, reads that flag and
 * reaches the same end state without the walk, by moving the player inside at once. Both test and
 * set opened_, so the park opens once per zone object. joystickOff_ spans the walk and tells
 * ReleasePlayer and onDestroy whether the joystick must be given back.
 */
#include "progression/BuyParkScript.h"

#include "attractions/cannon/CannonConsumer.h"
#include "attractions/cannon/CannonController.h"
#include "attractions/dropslide/DropSlideConsumer.h"
#include "attractions/dropslide/DropSlideController.h"
#include "customers/ConsumerGroup.h"
#include "customers/ConsumerManager.h"
#include "economy/OpenZones.h"
#include "economy/Purchase.h"
#include "engine/Animator.h"
#include "engine/CharacterMover.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/JoystickMovement.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "player/Cam.h"
#include "player/PlayerManager.h"
#include "progression/GiftManager.h"
#include "workers/CarrierServer.h"
#include "workers/PumperServer.h"

namespace fp {

namespace {

void deactivate(eng::Object* o) {
    if (o) o->setActive(false);
}

}  // namespace

void BuyParkScript::fields(eng::FieldVisitor& v) {
    v.field("whirlwindManager", whirlwindManager);
    v.field("poolCarManager", poolCarManager);
    v.field("riverManager", riverManager);
    v.field("dolphinManager", dolphinManager);
    v.field("leftGate", leftGate);
    v.field("rightGate", rightGate);
    v.field("gateBlocker", gateBlocker);
    v.field("secondPos", secondPos);
    v.field("confetiFx", confetiFx);
    v.field("eventString", eventString);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void BuyParkScript::start() {
    eventName_ = eventString;
    Check();
}

void BuyParkScript::onDestroy() {
    // The joystick is the engine's and outlives the scene: the next level must be able to steer.
    if (joystickOff_) engine().input().setEnabled(true);
}

void BuyParkScript::FindParts() {
    purchase = get<Purchase>();
    // A player already found is kept. The search by type covers both a missing tagged object and a
    // tagged one without a PlayerManager.
    if (!player) {
        if (eng::Object* p = world().findWithTag("Player")) player = p->get<PlayerManager>();
        if (!player) player = world().findObjectOfType<PlayerManager>();
    }
}

bool BuyParkScript::parkOpen() const {
    GameManager* gm = GameManager::gm;
    return gm && gm->GetDeletableInt(keys::AmusementParkUnlocked) == 1;
}

// ---- the action ---------------------------------------------------------------------------------

void BuyParkScript::Result() {
    if (opened_) return;
    // Set before any other step, so a repeated call neither sends the event again nor starts a
    // second walk.
    opened_ = true;
    FindParts();
    GameManager* gm = GameManager::gm;

    // 1.
    if (Purchase* z = purchase.get()) z->isFinish = true;
    // Runs on the zone itself, which works because its 1.7 s end before a finished zone hides
    // after 5 s and stops its routines.
    gate_ = startRoutine(GateSequence());
    if (eng::Object* fx = confetiFx.get()) fx->setActive(true);
    // 2.
    EnableParkManagers();
    // 3.
    finishZone(purchase.get());
    if (gm) gm->AddDeletableInt(keys::AmusementParkUnlocked.name, 1);
    if (CustomEventManager* events = CustomEventManager::SharedInstance) events->SendCustomEvent(eventString, true);
    // 4.
    CloseOldPark();
}

void BuyParkScript::Check() {
    if (opened_) return;
    FindParts();
    // Leaves opened_ false when the park is still closed, so that a later payment can get through
    // Result.
    if (!parkOpen()) return;
    opened_ = true;
    CloseOldPark();
    finishZone(purchase.get());
    EnableParkManagers();
    PutPlayerInside();
    // Whatever the rest of the restore brings back of the water park (zones later in scene order)
    // closes too. The handle guards against a zone gone before the restore ends.
    if (GameManager* gm = GameManager::gm) {
        eng::Ref<BuyParkScript> self(this);
        gm->AfterRestore([self] {
            if (BuyParkScript* z = self.get()) z->CloseOldPark();
        });
    }
    object().setActive(false);
}

void BuyParkScript::EnableParkManagers() {
    for (const eng::Ref<eng::Component>* m : {&dolphinManager, &whirlwindManager, &poolCarManager, &riverManager})
        if (eng::Component* c = m->get()) c->setEnabled(true);
}

void BuyParkScript::PutPlayerInside() {
    PlayerManager* p = player.get();
    eng::Object* to = secondPos.get();
    if (!p || !to) return;
    // The follow camera takes its offset from the player when it starts, which may come after this
    // restore: it moves along, so that it keeps the offset of the scene's placement.
    const eng::Vec3 by = to->position() - p->object().position();
    // The shift has to be taken before the player moves: with the player at z 5 and secondPos at z
    // 30, each camera moves 25 in z.
    for (Cam* cam : world().findObjectsOfType<Cam>(true)) cam->object().setPosition(cam->object().position() + by);
    // Takes all three coordinates of secondPos, unlike the walk, which changes z alone.
    if (eng::CharacterMover* mover = p->object().get<eng::CharacterMover>())
        mover->warp(to->position());
    else
        p->object().setPosition(to->position());
}

// Only switches things off, so running it a second time after the restore changes nothing that is
// already closed.
void BuyParkScript::CloseOldPark() {
    eng::World& w = world();
    GameManager* gm = GameManager::gm;
    // The search is the fallback for a missing game manager or one whose customer manager is not
    // set.
    ConsumerManager* customers = gm && gm->consumerManager ? gm->consumerManager.get() : w.findObjectOfType<ConsumerManager>(true);
    if (GiftManager* gifts = w.findObjectOfType<GiftManager>(true)) gifts->setEnabled(false);
    if (customers) {
        customers->setEnabled(false);
        for (const eng::Ref<ConsumerGroup>& g : customers->consumers)
            if (g) deactivate(&g->object());
    }
    if (gm) {
        for (const eng::Ref<PumperServer>& s : gm->pumperServer)
            if (s) deactivate(&s->object());
        for (const eng::Ref<CarrierServer>& s : gm->carrierServer)
            if (s) deactivate(&s->object());
    }
    for (DropSlideController* d : w.findObjectsOfType<DropSlideController>()) {
        d->setEnabled(false);
        for (const eng::Ref<DropSlideConsumer>& c : d->consumerqueue)
            if (c) deactivate(&c->object());
    }
    for (CannonController* c : w.findObjectsOfType<CannonController>()) {
        c->setEnabled(false);
        for (const eng::Ref<CannonConsumer>& r : c->consumerQueue)
            if (r) deactivate(&r->object());
    }
}

void BuyParkScript::ReleasePlayer() {
    PlayerManager* p = player.get();
    // Enables the joystick only if this zone disabled it, and even when the player is gone;
    // clearing the flag keeps onDestroy from doing it again.
    if (joystickOff_) {
        engine().input().setEnabled(true);
        joystickOff_ = false;
    }
    if (p && p->playerController) p->playerController->stopSteering = false;
}

// ---- the gate sequence --------------------------------------------------------------------------

eng::Routine BuyParkScript::GateSequence() {
    eng::TweenManager& tw = engine().tweens();
    PlayerManager* p = player.get();

    // 1.
    tw.localRotate(leftGate, eng::Vec3(0, kGateOpenAngle, 0), kGateOpenTime);
    tw.localRotate(rightGate, eng::Vec3(0, -kGateOpenAngle, 0), kGateOpenTime);
    co_await eng::seconds(kGateOpenTime);

    // 2.
    p = player.get();
    if (eng::Collider* blocker = gateBlocker.get()) blocker->isTrigger = true;
    // The player was looked up again after the wait, since it may have gone meanwhile. Without one
    // the timing stays the same and the gate still closes.
    if (p) {
        if (eng::Input* stick = p->characterMovement) {
            stick->setEnabled(false);
            joystickOff_ = true;
        }
        if (p->playerController) p->playerController->stopSteering = true;
        // Clears a direction left over from steering, so that the tween alone moves the player.
        if (eng::CharacterMover* mover = p->object().get<eng::CharacterMover>()) mover->setMoveDirection(eng::Vec3(0));
        if (p->anim) p->anim->setFloat("Speed", kWalkSpeedParam);
        // A player at (3, 0, 10) with secondPos at (0, 0, 25) ends at (3, 0, 25). Without
        // secondPos it stays put for the second.
        if (eng::Object* to = secondPos.get()) tw.moveZ(&p->object(), to->position().z, kWalkTime);
    }
    co_await eng::seconds(kWalkTime);

    // 3.
    ReleasePlayer();
    if (eng::Collider* blocker = gateBlocker.get()) blocker->isTrigger = false;
    co_await eng::seconds(kSettleWait);

    // 4.
    tw.localRotate(leftGate, eng::Vec3(0), kGateCloseTime);
    tw.localRotate(rightGate, eng::Vec3(0), kGateCloseTime);
    // Comes last because deactivating the object stops its routines. The closing turns belong to
    // the engine's tween manager, so they need no wait here.
    object().setActive(false);
}

}  // namespace fp
