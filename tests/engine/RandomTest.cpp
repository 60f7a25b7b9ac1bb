/*
 * Checks eng::Random from both sides: equal seeds must repeat the same mixed sequence and the raw
 * output must match fixed numbers, while ranges, rotations and circle points must keep their
 * bounds and spread evenly. Each test seeds its own generator with a constant, so the statistical
 * checks see the same numbers on a repeat run of the same build.
 */
#include "engine/Random.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

using eng::Random;

TEST(Random, SameSeedGivesTheSameSequenceOfEveryKindOfDraw) {
    Random a(42), b(7);
    // Reseeding a generator built with 7 shows that seed() fully replaces the state the
    // constructor set.
    b.seed(42);
    // The kinds of draw are interleaved, so one that used up a different amount of state in a and
    // b would also part the draws after it.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
        ASSERT_EQ(a.range(-3.0f, 9.0f), b.range(-3.0f, 9.0f));
        ASSERT_EQ(a.rotationUniform(), b.rotationUniform());
        ASSERT_EQ(a.insideUnitCircle(), b.insideUnitCircle());
    }
}

TEST(Random, DifferentSeedsGiveDifferentSequences) {
    Random a(1), b(2);
    int same = 0;
    for (int i = 0; i < 100; ++i) same += a.nextUInt() == b.nextUInt();
    EXPECT_LT(same, 3);
}

TEST(Random, SeedZeroStillProducesVariedOutput) {
    Random r(0);
    const std::uint32_t first = r.nextUInt();
    bool varied = false;
    for (int i = 0; i < 10; ++i) varied |= r.nextUInt() != first;
    EXPECT_TRUE(varied);
}

// The generator is fixed by name so that saved replays keep their meaning on every machine:
// a change of algorithm or seeding shows up here.
TEST(Random, FirstOutputsOfSeedOneMatchXoshiro128StarStarSeededBySplitmix64) {
    Random r(1);
    std::vector<std::uint32_t> got;
    for (int i = 0; i < 4; ++i) got.push_back(r.nextUInt());
    // Worked out apart from this code, from the published reference algorithms.
    EXPECT_EQ(got, (std::vector<std::uint32_t>{1695105466u, 1423115009u, 634581793u, 1068227753u}));
}

TEST(Random, IntegerRangeExcludesTheUpperEndAndHitsEveryValue) {
    Random r(3);
    int counts[5] = {};
    for (int i = 0; i < 5000; ++i) {
        const int v = r.range(10, 15);
        ASSERT_GE(v, 10);
        ASSERT_LT(v, 15);
        // The assertions above return from the test first, so the index stays within 0 to 4.
        ++counts[v - 10];
    }
    for (int c : counts) {
        EXPECT_GT(c, 850);  // 1000 expected each; this bound is many standard deviations out
        EXPECT_LT(c, 1150);
    }
}

TEST(Random, IntegerRangeGivesTheMinimumWhenEmptyOrReversed) {
    Random r(4);
    // {7, 8} holds one value because the top is excluded; {0, -10} must give 0, the first
    // argument, not the smaller one.
    struct Case { int min, max; } cases[] = {{5, 5}, {5, 4}, {0, -10}, {7, 8}};
    for (auto [min, max] : cases)
        for (int i = 0; i < 20; ++i) EXPECT_EQ(r.range(min, max), min) << min << ".." << max;
}

TEST(Random, IntegerRangeCoversTheWholeIntSpanWithoutOverflow) {
    Random r(5);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The width here is 4294967295, which does not fit in an int.
        const int v = r.range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    Random r(6);
    EXPECT_EQ(r.range(1.0f, 1.0f), 1.0f);
    EXPECT_EQ(r.range(-2.5f, -2.5f), -2.5f);
    for (int i = 0; i < 10000; ++i) {
        const float v = r.range(0.1f, 0.3f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.3f);
        // Reversed float ends still span the interval, unlike reversed integer ends, which give
        // the first argument.
        const float reversed = r.range(0.3f, 0.1f);
        ASSERT_GE(reversed, 0.1f);
        ASSERT_LE(reversed, 0.3f);
    }
}

TEST(Random, FloatDrawsSpreadEvenlyOverTheRange) {
    Random r(8);
    int buckets[10] = {};
    double sum = 0;
    const int n = 10000;
    for (int i = 0; i < n; ++i) {
        const float v = r.value();
        sum += v;
        // 0.37 lands in bucket 3; a draw of exactly 1.0 would give 10, which min keeps inside the
        // array.
        ++buckets[std::min(9, static_cast<int>(v * 10))];
    }
    EXPECT_NEAR(sum / n, 0.5, 0.02);
    for (int b : buckets) {
        EXPECT_GT(b, 850);
        EXPECT_LT(b, 1150);
    }
}

TEST(Random, RotationsAreUnitAndSpreadOverAllDirections) {
    Random r(9);
    glm::vec3 meanForward(0);
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        const glm::quat q = r.rotationUniform();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        meanForward += q * glm::vec3(0, 0, 1);
    }
    // For 4000 random unit vectors the mean has a length of about 0.016.
    meanForward /= static_cast<float>(n);
    // A uniform rotation sends +Z anywhere on the sphere: the mean direction is near the centre.
    EXPECT_LT(glm::length(meanForward), 0.05f);
}

TEST(Random, PointsInsideTheUnitCircleFillItEvenly) {
    Random r(10);
    int inner = 0;
    const int n = 8000;
    glm::vec2 mean(0);
    for (int i = 0; i < n; ++i) {
        const glm::vec2 p = r.insideUnitCircle();
        ASSERT_LE(glm::dot(p, p), 1.0f);
        // A radius drawn uniformly would put half the points here.
        inner += glm::dot(p, p) <= 0.25f;  // radius 0.5 holds a quarter of the area
        mean += p;
    }
    EXPECT_NEAR(static_cast<double>(inner) / n, 0.25, 0.025);
    EXPECT_LT(glm::length(mean / static_cast<float>(n)), 0.03f);
}
