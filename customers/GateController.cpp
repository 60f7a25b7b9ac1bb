/*
 * Swings two gate leaves by counting customers through a trigger. Enter and exit share two
 * counters, and only the exit that makes them equal shuts the gate and zeroes both.
 */
#include "customers/GateController.h"

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace fp {

void GateController::fields(eng::FieldVisitor& v) {
    v.field("leftGate", leftGate);
    v.field("rightGate", rightGate);
}

void GateController::onTriggerEnter(eng::Collider& other) {
    if (other.object().tag != "Consumer") return;
    eng::TweenManager& tw = engine().tweens();
    tw.localRotate(leftGate, eng::Vec3(0, kOpenAngle, 0), kOpenTime);
    tw.localRotate(rightGate, eng::Vec3(0, -kOpenAngle, 0), kOpenTime);
    ++enterCount;
}

void GateController::onTriggerExit(eng::Collider& other) {
    if (other.object().tag != "Consumer") return;
    ++exitCount;
    // With three in and two out the leaves stay open for the one still inside.
    if (exitCount != enterCount) return;
    eng::TweenManager& tw = engine().tweens();
    tw.localRotate(leftGate, eng::Vec3(0), kCloseTime);
    tw.localRotate(rightGate, eng::Vec3(0), kCloseTime);
    enterCount = 0;
    exitCount = 0;
}

}  // namespace fp
