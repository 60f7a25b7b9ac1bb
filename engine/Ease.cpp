/*
 * Computes easing curves and translates between curves and their names. applyEase handles the ends
 * and hands the open range between 0 and 1 to the formulas, which may therefore rely on it. The
 * name table is indexed by the enum's values, so both must keep the same order.
 */
#include "engine/Ease.h"

#include <array>
#include <cmath>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;            // Penner's overshoot: about 10 % past the end
// Each half of the in-out curve covers half the range, so it must overshoot by about 20 % of
// itself to reach 10 % of the whole.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2 * kPi / 3;      // one period every 0.3 of the tween
constexpr float kElasticInOut = 2 * kPi / 4.5f;

// Four parabolas that meet at height 1, at 1/2.75, 2/2.75 and 2.5/2.75; the added constants are
// the low points of the later three. At 0.5 the second one gives 0.765625.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float curve(Ease e, float t) {
    using std::cos, std::sin, std::pow, std::sqrt;
    // An Out curve is its In curve turned round, 1 - f(1 - t): OutQuad at 0.25 is 1 - 0.5625 =
    // 0.4375.
    const float u = 1 - t;  // time left, for the Out curves
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - cos(t * kPi / 2);
        case Ease::OutSine: return sin(t * kPi / 2);
        case Ease::InOutSine: return -(cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - u * u;
        // Each half is the plain curve at double speed and half height, (2t)^2 / 2 = 2t^2, and
        // both give 0.5 in the middle. The higher powers get 4, 8 and 16 the same way.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - u * u * u;
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - u * u * u * u;
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1 - u * u * u * u * u;
        case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - 16 * u * u * u * u * u;
        case Ease::InExpo: return pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - pow(2.0f, -10 * t);
        case Ease::InOutExpo: return t < 0.5f ? pow(2.0f, 20 * t - 10) / 2 : (2 - pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - sqrt(1 - t * t);
        case Ease::OutCirc: return sqrt(1 - u * u);
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - sqrt(1 - 4 * t * t)) / 2 : (sqrt(1 - 4 * u * u) + 1) / 2;
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: return 1 - (kBack + 1) * u * u * u + kBack * u * u;
        case Ease::InOutBack:
            return t < 0.5f ? (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                            : (4 * u * u * ((kBackInOut + 1) * (-2 * u) + kBackInOut) + 2) / 2;
        // The phase offsets put the sine at -1 where the curve must meet its end value: at t = 1,
        // -0.75 * kElastic is -pi/2.
        case Ease::InElastic: return -pow(2.0f, 10 * t - 10) * sin((t * 10 - 10.75f) * kElastic);
        case Ease::OutElastic: return pow(2.0f, -10 * t) * sin((t * 10 - 0.75f) * kElastic) + 1;
        case Ease::InOutElastic:
            return t < 0.5f ? -(pow(2.0f, 20 * t - 10) * sin((20 * t - 11.125f) * kElasticInOut)) / 2
                            : (pow(2.0f, -20 * t + 10) * sin((20 * t - 11.125f) * kElasticInOut)) / 2 + 1;
        case Ease::InBounce: return 1 - outBounce(u);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    // Reached for a value outside the enum, which eases as Linear; easeName falls back to the same
    // curve.
    return t;
}

constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

float applyEase(Ease e, float t) {
    // The ends are pinned rather than computed: the exponential and elastic curves only approach
    // them, and a tween must land exactly on its end value. NaN reads as the start.
    if (!(t > 0)) return 0;
    // OutExpo would give 1 - 2^-10, about 0.999, at this point.
    if (t >= 1) return 1;
    return curve(e, t);
}

std::string_view easeName(Ease e) {
    const int i = static_cast<int>(e);
    return i >= 0 && i < kEaseCount ? kNames[static_cast<std::size_t>(i)] : std::string_view("Linear");
}

std::optional<Ease> easeFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace eng
