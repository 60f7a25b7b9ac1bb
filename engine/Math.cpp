/*
 * Converts between quaternions and Euler degrees, and builds facing rotations from a direction.
 */
#include "engine/Math.h"

#include <cmath>

namespace eng {

Quat fromEuler(Vec3 d) {
    Vec3 r = glm::radians(d);
    Quat qx = glm::angleAxis(r.x, kRight);
    Quat qy = glm::angleAxis(r.y, kUp);
    Quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

Vec3 toEuler(Quat q) {
    // Decompose q = Ry * Rx * Rz.
    Mat4 m = glm::mat4_cast(glm::normalize(q));
    // glm indexes column first: column 2, row 1 of Ry * Rx * Rz is -sin(x).
    float sx = -m[2][1];
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near 90 degrees of pitch, y and z turn about the same axis, so z is fixed at 0 and y
        // carries both.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0) deg[i] += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360, which becomes 0 here.
        if (deg[i] >= 360.0f) deg[i] -= 360.0f;
    }
    return deg;
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // Looking along up leaves no sideways axis, so +Z stands in for up.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace eng
