/*
 * Keeps the list of waiting reward kinds and drives the red dot and the trophy's wiggle from it.
 * AddRewards starts one routine at most; RemoveRewards, once the list is empty, only clears
 * isWiggleEffectActive, and the routine sees that after its current wait and ends itself through
 * stopped.
 */
#include "progression/RewardedNotify.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace fp {

void RewardedNotify::fields(eng::FieldVisitor& v) {
    v.field("redNotifyImage", redNotifyImage);
    v.field("trophy", trophy);
}

bool RewardedNotify::waiting(LastReward kind) const {
    return std::find(rewards.begin(), rewards.end(), kind) != rewards.end();
}

void RewardedNotify::AddRewards(LastReward kind) {
    if (eng::Object* dot = redNotifyImage.get()) dot->setActive(true);
    // A wiggle told to stop but not yet at its next step goes on instead of ending.
    if (isEffectPlaying)
        isWiggleEffectActive = true;
    else if (object().activeInHierarchy())
        startRoutine(wiggle(kWiggleAngle));
    // Callers may repeat a kind on every redraw; it is listed once, so one removal clears it.
    if (!waiting(kind)) rewards.push_back(kind);
}

void RewardedNotify::RemoveRewards(LastReward kind) {
    std::erase(rewards, kind);
    if (!rewards.empty()) return;
    if (eng::Object* t = trophy.get()) {
        t->setLocalEuler(eng::Vec3(0));
        engine().tweens().cancel(t);
    }
    isWiggleEffectActive = false;
    if (eng::Object* dot = redNotifyImage.get()) dot->setActive(false);
}

eng::Routine RewardedNotify::wiggle(float angle) {
    // Set before the first wait, so that a call during that half second does not start a second
    // wiggle.
    isEffectPlaying = true;
    isWiggleEffectActive = true;
    eng::TweenManager& tw = engine().tweens();
    co_await eng::seconds(0.5f);
    while (isWiggleEffectActive) {
        eng::Object* t = trophy.get();
        if (!t) break;
        tw.localRotate(t, eng::Vec3(0, 0, -angle), 0.25f);
        co_await eng::seconds(0.25f);
        // Tested after each wait, so that a stopped wiggle starts no further tween.
        if (!isWiggleEffectActive) break;
        tw.scale(t, 1.5f, 0.25f).loops(2, eng::LoopType::PingPong);
        tw.localRotate(t, eng::Vec3(0, 0, angle), 0.5f);
        co_await eng::seconds(0.5f);
        if (!isWiggleEffectActive) break;
        tw.localRotate(t, eng::Vec3(0), 0.25f);
        co_await eng::seconds(4.0f);
        if (!isWiggleEffectActive) break;
        co_await eng::seconds(0.5f);
    }
    stopped();
}

void RewardedNotify::stopped() {
    isEffectPlaying = false;
    if (eng::Object* t = trophy.get()) {
        // Cancelled before the pose is set, or a tween still running would move the trophy out of
        // it again.
        engine().tweens().cancel(t);
        t->setLocalEuler(eng::Vec3(0));
        t->setLocalScale(eng::Vec3(kRestScale));
    }
}

}  // namespace fp
