/*
 * Checks the engine's number writing and reading against the C++ standard library. ours and
 * standard turn the same value into two strings that must be equal, first over seeded random bit
 * patterns, then over chosen values and powers of two. The last test feeds written text back
 * through the reader, then runs a table of accepted and refused spellings with std::from_chars as
 * a second opinion.
 */
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace {

template <class F>
std::string ours(F v) {
    // The buffer has exactly kShortestTextMax characters, so that constant must cover the longest
    // text writeShortest produces for either type.
    char buf[eng::kShortestTextMax];
    return std::string(buf, eng::writeShortest(buf, v));
}

template <class F>
std::string standard(F v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// The text must be the standard library's wherever that has one, so that saves and dumps written
// before keep their bytes; random bit patterns reach every exponent and the awkward powers of two.
template <class F, class Bits>
void expectSameAsStandardOnRandomBits(std::uint64_t seed, int count) {
    std::mt19937_64 random(seed);
    int compared = 0;
    for (int i = 0; i < count; ++i) {
        // For float the cast keeps the low 32 of the 64 random bits, so sign, exponent and
        // fraction are all random.
        const auto bits = static_cast<Bits>(random());
        const F v = eng::bitCast<F>(bits);
        if (!std::isfinite(v)) continue;
        ++compared;
        ASSERT_EQ(ours(v), standard(v)) << "bits " << bits;
    }
    // Infinities and NaNs are skipped, about 1 in 256 floats and 1 in 2048 doubles, so a count
    // below half would mean the loop compared too little.
    EXPECT_GT(compared, count / 2);
}

TEST(NumberText, ShortestTextMatchesTheStandardLibraryOnRandomFloatsAndDoubles) {
    expectSameAsStandardOnRandomBits<float, std::uint32_t>(1, 200000);
    expectSameAsStandardOnRandomBits<double, std::uint64_t>(2, 200000);
}

TEST(NumberText, ShortestTextMatchesOnValuesTheGameWrites) {
    for (float v : {0.1f, 0.25f, 1.5f, 3.0f, 100.0f, 1e7f, 1.0e-4f, 0.001f, 123456.7f, 16777216.0f, -2.5f,
                    std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                    std::numeric_limits<float>::denorm_min(), 8.0f, 0.5f, 1024.0f, 1e-38f})
        EXPECT_EQ(ours(v), standard(v)) << v;
    for (double v : {1.0 / 60.0, 0.1, 600.0, 1e21, 1e-7, 2.0, 9007199254740993.0, 5e-324, 1.7976931348623157e308})
        EXPECT_EQ(ours(v), standard(v)) << v;
    for (int e = -140; e <= 127; ++e) EXPECT_EQ(ours(std::ldexp(1.0f, e)), standard(std::ldexp(1.0f, e))) << e;
    // Steps of 7 from -1070 land exactly on 1023, the largest power of two a double holds;
    // exponents below -1022 are subnormal.
    for (int e = -1070; e <= 1023; e += 7) EXPECT_EQ(ours(std::ldexp(1.0, e)), standard(std::ldexp(1.0, e))) << e;
    EXPECT_EQ(ours(0.0f), "0");
    EXPECT_EQ(ours(-0.0), "-0");
}

TEST(NumberText, ReadsWhatItWritesAndRefusesWhatIsNotADecimal) {
    std::mt19937 random(3);
    for (int i = 0; i < 20000; ++i) {
        const float v = eng::bitCast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(v)) continue;
        float back = 0;
        ASSERT_TRUE(eng::readDecimal(ours(v), back)) << ours(v);
        // Bits are compared because -0 == 0 would hide a lost sign.
        ASSERT_EQ(eng::bitCast<std::uint32_t>(back), eng::bitCast<std::uint32_t>(v)) << ours(v);
    }
    struct Case {
        std::string_view text;
        bool ok;
        double value;
    };
    for (const Case& c : {Case{"1", true, 1}, {"-1.5", true, -1.5}, {".5", true, 0.5}, {"5.", true, 5},
                          {"2e3", true, 2000}, {"2E-3", true, 0.002}, {"1e+2", true, 100}, {"0", true, 0},
                          {"", false, 0}, {"-", false, 0}, {".", false, 0}, {"+1", false, 0}, {" 1", false, 0},
                          {"1 ", false, 0}, {"1,5", false, 0}, {"1e", false, 0}, {"1e+", false, 0},
                          {"0x10", false, 0}, {"inf", false, 0}, {"nan", false, 0}, {"1e999", false, 0},
                          {"1e-999", false, 0}, {"1..2", false, 0}, {"--1", false, 0}}) {
        // No row expects -7, so a reader that returned true without storing a value would be
        // caught.
        double d = -7;
        EXPECT_EQ(eng::readDecimal(c.text, d), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(d, c.value) << c.text;
        }
        // The standard reader agrees wherever it accepts the whole text.
        double s = 0;
        // from_chars may stop early, as at the e of "1e", so the pointer check below is what
        // demands the whole text.
        const auto r = std::from_chars(c.text.data(), c.text.data() + c.text.size(), s);
        if (r.ec == std::errc() && r.ptr == c.text.data() + c.text.size() && std::isfinite(s)) {
            EXPECT_TRUE(c.ok && s == d) << c.text;
        }
    }
    float f = 0;
    EXPECT_FALSE(eng::readDecimal("1e39", f)) << "beyond a float's range";
}

}  // namespace
