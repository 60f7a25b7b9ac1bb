#pragma once
// The seeded random source. Every draw the game makes goes through one of these, so a run with
// the same seed and the same input replays exactly, on any standard library: the generator is
// xoshiro128** (32-bit outputs) seeded through splitmix64, and every mapping to a range below is
// written out here rather than left to <random>'s distributions, whose outputs differ between
// library vendors.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 1);  // same seed, same sequence

    void seed(std::uint64_t seed);  // restart the sequence of `seed`

    // A whole number in [minInclusive, maxExclusive), unbiased; minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // A number between min and max, both ends included; also when max < min (then in [max, min]).
    float range(float min, float max);
    // A number in [0, 1], both ends included, in steps of 1 / (2^24 - 1).
    float value();
    // A rotation drawn uniformly over all rotations (unit quaternion).
    glm::quat rotationUniform();
    // A point drawn uniformly inside the circle of radius 1 about the origin (edge included).
    glm::vec2 insideUnitCircle();

    std::uint32_t nextUInt();  // the raw 32-bit output the draws above are built from

private:
    std::uint32_t s_[4];
};

}  // namespace eng
