#pragma once
// Cam: the level camera's follow. When the level starts it takes its offset from the object named
// "Player"; every late frame it drifts from where it is toward the player + that offset by the
// fraction min(1, speed × frame seconds) of the way.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace fp {

class Cam : public eng::ComponentOf<Cam> {
public:
    float speed = 2;                  // per second of game time (scene)
    eng::Ref<eng::Object> player;     // the object named "Player", found at start
    eng::Vec3 offset{0};              // camera minus player position at start, world units

    void fields(eng::FieldVisitor& v) override;  // "speed"
    void start() override;       // find the player, take the offset
    void lateUpdate() override;  // the drift
};

}  // namespace fp
