#pragma once
// TimesliceMono: the driver of the Timeslice scheduler, on an object that survives scene loads.
// Its per-frame, physics-step and late per-frame calls run the scheduler's three phases.
#include "engine/Component.h"

namespace fp {

class TimesliceMono : public eng::ComponentOf<TimesliceMono> {
public:
    // After every other component's calls of each kind, whichever scene made the driver: without
    // it the driver's place among equals would be its creation order, so it ran after the objects
    // of the scene where it was made and before those of every later scene.
    static constexpr int kExecutionOrder = 10000;
    int executionOrder() const override { return kExecutionOrder; }
    void update() override;       // phase Update
    void fixedUpdate() override;  // phase FixedUpdate
    void lateUpdate() override;   // phase LateUpdate
};

}  // namespace fp
