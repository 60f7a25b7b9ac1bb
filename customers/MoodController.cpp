/*
 * Plays one particle effect at a time for a figure's mood and ends it after a set time. SetNewMood
 * clears the old effect and its countdown, starts a new countdown, then picks an effect from the
 * list EffectsOf gives; Countdown stops whatever is current when its time is up. Both work through
 * currentParticleSystem, which stays set after a stop.
 */
#include "customers/MoodController.h"

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/ParticleEffect.h"
#include "engine/Random.h"

namespace fp {

void MoodController::fields(eng::FieldVisitor& v) {
    v.field("cannonMoveParticleSystem", cannonMoveParticleSystem);
    v.field("cannonPaidParticleSystem", cannonPaidParticleSystem);
    v.field("customerWaitParticleSystem", customerWaitParticleSystem);
    v.field("customerGetFloatParticleSystem", customerGetFloatParticleSystem);
    v.field("customerPaidParticleSystem", customerPaidParticleSystem);
    v.field("dropslideMoveParticleSystem", dropslideMoveParticleSystem);
    v.field("dropslidePaidParticleSystem", dropslidePaidParticleSystem);
    v.field("VipWaitParticleSystem", VipWaitParticleSystem);
    v.field("dolphinSwimParticleSystem", dolphinSwimParticleSystem);
    v.field("dolphinPaidParticleSystem", dolphinPaidParticleSystem);
}

const MoodController::Effects* MoodController::EffectsOf(Mood m) const {
    switch (m) {
        case Mood::Normal: return nullptr;
        case Mood::CannonMove: return &cannonMoveParticleSystem;
        case Mood::CannonPaid: return &cannonPaidParticleSystem;
        case Mood::CustomerWait: return &customerWaitParticleSystem;
        case Mood::CustomerGetFloat: return &customerGetFloatParticleSystem;
        case Mood::CustomerPaid: return &customerPaidParticleSystem;
        case Mood::DropSlideMove: return &dropslideMoveParticleSystem;
        case Mood::DropSlidePaid: return &dropslidePaidParticleSystem;
        case Mood::VipWait: return &VipWaitParticleSystem;
        case Mood::DolphinSwim: return &dolphinSwimParticleSystem;
        case Mood::DolphinWait: return &customerWaitParticleSystem;
        case Mood::DolphinPaid: return &dolphinPaidParticleSystem;
    }
    // Reached only by a value outside the enum, such as a number cast to Mood; it then shows
    // nothing, like Normal.
    return nullptr;
}

void MoodController::stopCurrent() {
    if (eng::ParticleEffect* p = currentParticleSystem.get()) {
        p->stop();
        prevParticleSystem = currentParticleSystem;
    }
}

void MoodController::SetNewMood(Mood newMood, float playingTime) {
    mood = newMood;
    stopCurrent();
    // The old countdown must end first: with 1 s left on it, it would cut a new 2 s effect short
    // after 1 s.
    countdown_.stop();
    isActive = false;
    countdown_ = startRoutine(Countdown(playingTime));

    const Effects* list = EffectsOf(newMood);
    if (!list || list->empty()) {
        stopCurrent();
        return;
    }
    // An empty list has already returned above, so there is at least one index to draw.
    const int pick = engine().random().range(0, static_cast<int>(list->size()));
    currentParticleSystem = (*list)[static_cast<std::size_t>(pick)];
    if (eng::ParticleEffect* p = currentParticleSystem.get()) p->play();
}

eng::Routine MoodController::Countdown(float seconds) {
    isActive = true;
    co_await eng::seconds(seconds);
    isActive = false;
    stopCurrent();
}

}  // namespace fp
