#pragma once
// MoodController: the effects over a figure's head that show its mood (a customer who got its
// float, a cannon or drop-slide rider on its way and paid). Each mood has a list of particle
// effects; showing a mood plays one of them, chosen uniformly, for a number of seconds.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class ParticleEffect;
}

namespace fp {

// What a figure feels, shown over its head. Normal shows nothing.
enum class Mood : int {
    Normal = 0,            // none (stops the current effect)
    CannonMove = 1,        // cannonMoveParticleSystem
    CannonPaid = 2,        // cannonPaidParticleSystem
    CustomerWait = 3,      // customerWaitParticleSystem
    CustomerGetFloat = 4,  // customerGetFloatParticleSystem (a customer took its float, 2 s)
    CustomerPaid = 5,      // customerPaidParticleSystem
    DropSlideMove = 6,     // dropslideMoveParticleSystem
    DropSlidePaid = 7,     // dropslidePaidParticleSystem
    VipWait = 8,           // VipWaitParticleSystem
    DolphinSwim = 9,       // dolphinSwimParticleSystem
    DolphinWait = 10,      // customerWaitParticleSystem, shared with CustomerWait
    DolphinPaid = 11,      // dolphinPaidParticleSystem
};

class MoodController : public eng::ComponentOf<MoodController> {
public:
    using Effects = std::vector<eng::Ref<eng::ParticleEffect>>;

    // ---- the effect list of each mood (scene) ----
    Effects cannonMoveParticleSystem;
    Effects cannonPaidParticleSystem;
    Effects customerWaitParticleSystem;
    Effects customerGetFloatParticleSystem;
    Effects customerPaidParticleSystem;
    Effects dropslideMoveParticleSystem;
    Effects dropslidePaidParticleSystem;
    Effects VipWaitParticleSystem;
    Effects dolphinSwimParticleSystem;
    Effects dolphinPaidParticleSystem;

    // ---- state ----
    Mood mood = Mood::Normal;                          // the mood shown last
    eng::Ref<eng::ParticleEffect> currentParticleSystem;  // the effect playing now
    eng::Ref<eng::ParticleEffect> prevParticleSystem;     // the effect stopped last
    bool isActive = false;                             // a countdown runs

    // The ten effect lists by their names.
    void fields(eng::FieldVisitor& v) override;

    // Shows `newMood` for `playingTime` seconds of game time: stops what plays and the running
    // countdown, plays one effect of the mood's list (none for Normal or an empty list) and stops
    // it when the new countdown ends.
    void SetNewMood(Mood newMood, float playingTime);
    // The effect list `m` plays from (nullptr for Normal).
    const Effects* EffectsOf(Mood m) const;

private:
    void stopCurrent();
    eng::Routine Countdown(float seconds);
    eng::RoutineHandle countdown_;
};

}  // namespace fp
