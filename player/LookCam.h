#pragma once
// LookCam: turns its object every frame toward the main camera about the vertical axis only,
// by the fraction frame seconds × 50 of the way (price labels, bubbles over figures).
#include "engine/Component.h"

namespace fp {

class LookCam : public eng::ComponentOf<LookCam> {
public:
    static constexpr float kTurnRate = 50;  // fraction of the turn per second of game time

    void update() override;
};

}  // namespace fp
