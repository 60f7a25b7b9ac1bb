#include "engine/Random.h"

#include <cmath>

namespace eng {

namespace {

std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

constexpr float kTwoPi = 6.28318530717958647692f;

}  // namespace

Random::Random(std::uint64_t seedValue) { seed(seedValue); }

void Random::seed(std::uint64_t seedValue) {
    std::uint64_t sm = seedValue;
    std::uint64_t a = splitmix64(sm);
    std::uint64_t b = splitmix64(sm);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    // xoshiro must never hold an all-zero state: it would output zeros for ever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::nextUInt() {
    const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span can reach 2^32 - 1 (INT_MIN..INT_MAX), so it is worked out in 64 bits.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: the high word of x * span is uniform in [0, span) once the
    // low words that would favour some results are thrown back.
    std::uint64_t m = static_cast<std::uint64_t>(nextUInt()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(nextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(m >> 32));
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 (not 2^24) lets 1 come out.
    return static_cast<float>(nextUInt() >> 8) / 16777215.0f;
}

float Random::range(float min, float max) {
    // std::lerp returns exactly `max` at t = 1 and stays between the ends.
    return std::lerp(min, max, value());
}

glm::quat Random::rotationUniform() {
    // Shoemake's subgroup algorithm: uniform over the 3-sphere of unit quaternions.
    const float u1 = value();
    const float u2 = value() * kTwoPi;
    const float u3 = value() * kTwoPi;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    glm::quat q(a * std::cos(u2), a * std::sin(u2), b * std::cos(u3), b * std::sin(u3));  // (w, x, y, z)
    return glm::normalize(q);
}

glm::vec2 Random::insideUnitCircle() {
    // Rejection from the enclosing square: no trigonometry, so every libm gives the same points.
    for (;;) {
        const float x = range(-1.0f, 1.0f);
        const float y = range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

}  // namespace eng
