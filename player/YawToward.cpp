/*
 * Flattens the direction to the target and slerps the object's rotation toward it.
 */
#include "player/YawToward.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/Object.h"

namespace fp {

void yawToward(eng::Object& o, eng::Vec3 target, float fraction) {
    eng::Vec3 dir = target - o.position();
    dir.y = 0;
    // Normalizing a zero-length direction would divide by zero.
    if (glm::length(dir) < 1e-5f) return;
    const eng::Quat look = eng::lookRotation(glm::normalize(dir));
    o.setRotation(glm::slerp(o.rotation(), look, std::clamp(fraction, 0.0f, 1.0f)));
}

}  // namespace fp
