#pragma once
// LookCamOnlyStart: LookCam's turn toward the main camera, done once when the object starts
// (signs that never move).
#include "engine/Component.h"

namespace fp {

class LookCamOnlyStart : public eng::ComponentOf<LookCamOnlyStart> {
public:
    static constexpr float kTurnRate = 50;  // fraction of the turn per second of game time

    void start() override;
};

}  // namespace fp
