/*
 * Passes both target forms to yawToward with a fraction taken from frame time: 0.01 s gives half
 * the remaining turn.
 */
#include "player/TargetIndicator.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "player/YawToward.h"

namespace fp {

void TargetIndicator::SetPos(const eng::Object* target) {
    if (target) SetPos(target->position());
}

void TargetIndicator::SetPos(eng::Vec3 target) { yawToward(object(), target, time().deltaTime * kTurnRate); }

}  // namespace fp
