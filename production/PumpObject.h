#pragma once
// PumpObject: the pump building beside a Producer on the same object: a conveyor belt whose
// texture scrolls while it runs, and a pump whose ring squashes and handle drops once per stroke.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class AudioSource;
class MeshRenderer;
}

namespace fp {

class PumpObject : public eng::ComponentOf<PumpObject> {
public:
    static constexpr float kRingSquash = 0.22f;        // the ring's vertical scale at the bottom of a stroke
    static constexpr float kHandleDrop = 1.0f;         // local units the handle goes down in a stroke
    static constexpr float kBeltRestartAfter = 0.5f;   // seconds after a stroke's start the belt runs again
    static constexpr float kBeltSpeed = 2.0f;          // texture widths per second while running

    eng::Ref<eng::MeshRenderer> conveyer;   // the conveyor belt's renderer (scene)
    eng::Ref<eng::Object> pumpRing;         // squashed by a stroke (scene)
    eng::Ref<eng::Object> pumpHandle;       // goes down and up in a stroke (scene)
    float speed = 0.45f;                    // seconds of each half of a stroke (scene; the pump upgrade rewrites it)
    eng::Ref<eng::MeshRenderer> mat;        // the conveyor's material: `conveyer` unless the scene names another
    bool isMoving = false;                  // the conveyor texture scrolls
    eng::Ref<eng::AudioSource> source;      // the audio source on the same object, found at wake-up
    std::string pumpSound;                  // clip played once per stroke (scene)
    float handleStartY = 0;                 // the handle's local height at start-up

    // "conveyer", "pumpRing", "pumpHandle", "speed", "mat", "pumpSound"
    void fields(eng::FieldVisitor& v) override;
    void wake() override;    // source, and mat from conveyer
    void start() override;   // handleStartY
    void update() override;  // the belt scrolls while isMoving

    // One stroke: stops the belt, squashes the ring to 0.22 and drops the handle by 1 and back,
    // each leg `speed` seconds, plays pumpSound; the belt runs again 0.5 s after the start.
    void StartPumping();

private:
    eng::Routine RestartBelt();
};

}  // namespace fp
