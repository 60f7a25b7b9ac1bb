#pragma once
// TargetIndicator: the tutorials' pointer. Each SetPos call turns it about the vertical axis toward
// the target, by the fraction frame seconds × 50 of the way, as LookCam turns toward the camera.
#include "engine/Component.h"
#include "engine/Math.h"

namespace fp {

class TargetIndicator : public eng::ComponentOf<TargetIndicator> {
public:
    static constexpr float kTurnRate = 50;  // fraction of the turn per second of game time

    // Turns toward `target` (an object; none: nothing) or a world point.
    void SetPos(const eng::Object* target);
    void SetPos(eng::Vec3 target);
};

}  // namespace fp
