/*
 * Takes the player through a scripted pumping scene that ends with a new float on the carried
 * stack. One routine plays numbered steps separated by waits, and tests before each step that uses
 * the player whether that player still exists. Two flags steer it: one says a float is on offer,
 * the other that the pump holds the player. Finishing and abandoning both hand control back and
 * then rest, whereas a pump that leaves the active hierarchy is reset in onDisable, because its
 * routines stop there.
 */
#include "production/VipFloatProducer.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/EventLog.h"
#include "engine/Fields.h"
#include "engine/JoystickMovement.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ParticleEffect.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"

namespace fp {

namespace {

float yawOf(const eng::Object& o) { return o.euler().y; }

}  // namespace

void VipFloatProducer::fields(eng::FieldVisitor& v) {
    v.field("pumpWaitPos", pumpWaitPos);
    v.field("pumpPos", pumpPos);
    v.field("pumpHandle", pumpHandle);
    v.field("inputObject", inputObject);
    v.field("outputObject", outputObject);
    v.field("isActive", isActive);
    v.field("particleEffect", particleEffect);
    v.field("spawnPos", spawnPos);
    v.field("pumpSound", pumpSound);
}

void VipFloatProducer::wake() {
    source = get<eng::AudioSource>();
    if (eng::ParticleEffect* fx = particleEffect.get(); fx && spawnPos) fx->object().setPosition(spawnPos->position());
    if (eng::Object* handle = pumpHandle.get()) handleRestY = handle->localPosition().y;
}

void VipFloatProducer::onDisable() {
    // Disabling the component alone leaves its routines running; only leaving the active
    // hierarchy stops them half-way.
    if (object().activeInHierarchy()) return;
    // The stopped routine can no longer reach its own hand-back, so the joystick has to be
    // re-enabled here or the player would stay frozen.
    if (isPumping) giveControlBack();
    if (ObjectType* f = made_.get()) f->object().setActive(false);
    made_.reset();
    if (eng::Object* handle = pumpHandle.get()) {
        // Cancelled before the height is reset; a leg still pending would otherwise pull the
        // handle away from its rest height again.
        engine().tweens().cancel(handle);
        eng::Vec3 p = handle->localPosition();
        p.y = handleRestY;
        handle->setLocalPosition(p);
    }
    // The flag is clear during a sequence and during a rest alike, so this one test covers both
    // interruptions and puts the pump straight back on offer, without the remaining rest.
    if (!isActive) {
        isActive = true;
        if (inputObject) inputObject->setActive(true);
    }
}

void VipFloatProducer::StartPumping(PlayerManager& player, PlayerInventory& inventory, eng::Object* empty) {
    // Requests arrive repeatedly while the player stands in the zone; those made during a sequence
    // or the rest after it end here.
    if (!isActive || isPumping || !object().activeInHierarchy()) return;
    sequence_ = startRoutine(Pumping(&player, &inventory, empty));
}

void VipFloatProducer::LookTarget(const eng::Object& lookTarget, eng::Object& who, float speed) {
    eng::Vec3 heading = lookTarget.position() - who.position();
    // With the height difference removed the turn is a pure yaw, and the length test below keeps
    // normalize from dividing by zero when both stand on one spot.
    heading.y = 0;
    if (glm::length(heading) < 1e-5f) return;
    const eng::Quat aim = eng::lookRotation(glm::normalize(heading));
    // At 60 frames per second a speed of 360 gives 6 and a speed of 100 gives 1.67, both clamped
    // to 1, a full turn; at 200 frames per second a speed of 100 gives 0.5, halfway from the
    // pump's own rotation.
    const float t = std::clamp(time().deltaTime * speed, 0.0f, 1.0f);
    who.setRotation(glm::slerp(object().rotation(), aim, t));
}

eng::Routine VipFloatProducer::Pumping(eng::Ref<PlayerManager> player, eng::Ref<PlayerInventory> inventory,
                                       eng::Ref<eng::Object> empty) {
    eng::TweenManager& tweens = engine().tweens();
    eng::Object* body = &player->object();
    // The player went away (a scene change): nothing to hand over, nobody to give control back to.
    auto gone = [&] { return !player || !inventory; };
    // The visible body aims; the player object turns to its heading, and the body is put straight
    // again inside it, so the character faces where the body aimed.
    auto headingOfBody = [&](const eng::Object& target, float factor) {
        eng::Object* model = empty ? empty.get() : body;
        LookTarget(target, *model, factor);
        const float yaw = yawOf(*model);
        if (model != body) model->setLocalRotation(eng::Quat(1, 0, 0, 0));
        return yaw;
    };

    // 1.
    isActive = false;
    isPumping = true;
    // Kept outside the routine so that giveControlBack finds the player even when onDisable calls
    // it.
    player_ = player;
    if (eng::JoystickMovement* m = player->playerController.get()) m->setEnabled(false);
    if (eng::Animator* a = player->anim.get()) a->setFloat("Speed", kWalkAnimSpeed);
    eng::Object* waitAt = pumpWaitPos ? pumpWaitPos.get() : &object();
    float yaw = headingOfBody(*waitAt, kAimFactor);
    eng::Vec3 feet = body->position();
    eng::Vec3 spot = waitAt->position();
    // The target takes the player's own height, which keeps the walk level and makes d a purely
    // horizontal distance.
    spot.y = feet.y;
    const float d = glm::length(spot - feet);
    co_await eng::seconds(kTakeOver);

    // 2.
    if (gone()) {
        abandon();
        co_return;
    }
    // Constant speed, so the time follows from the distance: 2 units take 0.4 s. The wait below
    // uses the same value and ends with the tween.
    const float walk = d / kWalkSpeed;
    tweens.move(body, spot, walk).ease(eng::Ease::Linear);
    tweens.rotate(body, eng::Vec3(0, d > kStandsThere ? yaw : yaw - 90.0f, 0), kTurnTime);
    co_await eng::seconds(walk);

    // 3.
    if (gone()) {
        abandon();
        co_return;
    }
    if (eng::Object* pump = pumpPos.get()) {
        yaw = headingOfBody(*pump, kFaceFactor);
        tweens.rotate(body, eng::Vec3(0, yaw, 0), kFaceTime);
    }
    co_await eng::seconds(kFaceTime);

    // 4.
    if (gone()) {
        abandon();
        co_return;
    }
    if (eng::Animator* a = player->anim.get()) a->setTrigger("StartPumping");
    if (inputObject) inputObject->setActive(false);
    if (ObjectType* templ = outputObject.get()) {
        const eng::Object& t = templ->object();
        const eng::Object* at = spawnPos ? spawnPos.get() : &object();
        eng::Object& copy = world().instantiate(t, at->position(), at->rotation());
        copy.setActive(true);
        // Remembered until the hand-over so that an interruption can hide the float; without a
        // template it stays empty and the scene plays on with nothing to hand over.
        made_ = copy.get<ObjectType>();
    }
    co_await eng::seconds(kStepPause);

    // 5.
    if (gone()) {
        abandon();
        co_return;
    }
    strokeHandle();
    co_await eng::seconds(kStepPause);

    // 6.
    if (gone()) {
        abandon();
        co_return;
    }
    playStroke();
    co_await eng::seconds(kStrokeGap);
    // Counted from the first sound, the sounds fall at 0, 0.55 and 1.10 s and the effects at 0.55,
    // 1.10 and 1.65 s; the last effect has no sound, and the hand-over follows at 2.15 s.
    for (int k = 1; k <= kStrokes; ++k) {
        if (eng::ParticleEffect* fx = particleEffect.get()) fx->play();
        if (k < kStrokes) playStroke();
        co_await eng::seconds(k < kStrokes ? kStrokeGap : kLastStrokeGap);
    }

    // 7.
    if (gone()) {
        abandon();
        co_return;
    }
    if (ObjectType* f = made_.get(); f && inventory) {
        eng::Object& o = f->object();
        // Taken before the push, so the float lands above what is already carried: with 2 items it
        // flies to 2 × 0.5 = 1.0 above itemPos.
        const int n = static_cast<int>(inventory->items.size());
        eng::Object* holder = inventory->item ? inventory->item.get() : &inventory->object();
        o.setParent(holder);
        o.setLocalRotation(eng::Quat(1, 0, 0, 0));
        inventory->items.push_back(made_);
        tweens.localMove(&o, inventory->itemPos + eng::kUp * (kStackStep * static_cast<float>(n)), kHandOver);
    }
    // From here the float belongs to the carried stack; a reference kept any longer would let
    // abandon or onDisable hide an item the player already has.
    made_.reset();
    co_await eng::seconds(kHandOver);

    // 8.
    if (gone()) {
        abandon();
        co_return;
    }
    if (eng::Animator* a = player->anim.get()) a->setTrigger("FinishedPumping");
    giveControlBack();
    rest_ = startRoutine(Rest());
}

eng::Routine VipFloatProducer::Rest() {
    co_await eng::seconds(kRest);
    if (eng::ParticleEffect* fx = particleEffect.get()) fx->play();
    if (inputObject) inputObject->setActive(true);
    isActive = true;
}

void VipFloatProducer::strokeHandle() {
    eng::Object* handle = pumpHandle.get();
    if (!handle) return;
    // Absolute heights: down, up, down, and back to rest, so every float leaves it where it was.
    eng::TweenManager& tweens = engine().tweens();
    // Legs left from an earlier run would fight the new ones. The four new legs start at 0, 0.5,
    // 1.0 and 1.5 s, so the handle is home after 2 s, before the hand-over.
    tweens.cancel(handle);
    const float low = handleRestY - kHandleDrop;
    const float legs[] = {low, handleRestY, low, handleRestY};
    float delay = 0;
    for (float to : legs) {
        tweens.localMoveY(handle, to, kHandleLeg).delay(delay).ease(eng::Ease::InOutSine);
        delay += kHandleLeg;
    }
}

void VipFloatProducer::playStroke() {
    if (pumpSound.empty()) return;
    if (eng::AudioSource* s = source.get()) s->playOneShot(pumpSound);
    // Logged whether or not an audio source exists; only an empty clip name suppresses the event.
    engine().events().write("sound", {{"clip", pumpSound}});
}

void VipFloatProducer::abandon() {
    if (ObjectType* f = made_.get()) f->object().setActive(false);
    made_.reset();
    giveControlBack();
    rest_ = startRoutine(Rest());
}

void VipFloatProducer::giveControlBack() {
    // The player may already be gone; then only the pump's own state is cleared.
    if (PlayerManager* p = player_.get())
        if (eng::JoystickMovement* m = p->playerController.get()) m->setEnabled(true);
    player_.reset();
    isPumping = false;
}

}  // namespace fp
