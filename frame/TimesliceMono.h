#pragma once
// TimesliceMono: the driver of the Timeslice scheduler, on an object that survives scene loads.
// Its per-frame, physics-step and late per-frame calls run the scheduler's three phases.
#include "engine/Component.h"

namespace fp {

class TimesliceMono : public eng::ComponentOf<TimesliceMono> {
public:
    void update() override;       // phase Update
    void fixedUpdate() override;  // phase FixedUpdate
    void lateUpdate() override;   // phase LateUpdate
};

}  // namespace fp
