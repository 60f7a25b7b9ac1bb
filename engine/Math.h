#pragma once
// Vector types of the engine and the few conversions every subsystem needs.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA, components usually 0..1 but left unclamped (colour flashes go above 1).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// Rotation from Euler angles in degrees, applied Z, then X, then Y (the usual engine order).
Quat fromEuler(Vec3 degrees);
// Euler angles in degrees (0..360) of a rotation, inverse of fromEuler.
Vec3 toEuler(Quat q);
// Rotation that looks along `forward` (+Z forward, +Y up).
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

}  // namespace eng
