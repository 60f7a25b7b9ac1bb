#pragma once
// Easing curves: the standard Penner set, each mapping a tween's time fraction to its value fraction.
//
// Every curve returns exactly 0 at 0 and exactly 1 at 1, so a tween lands on its end value. The Back
// and Elastic curves leave 0..1 in between (overshoot); the others stay inside it.
#include <optional>
#include <string_view>

namespace eng {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Number of curves, for tables that list them all.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The value fraction at time fraction `t`; t is clamped to 0..1.
float applyEase(Ease e, float t);

// The curve's name as scenes write it ("OutQuad").
std::string_view easeName(Ease e);
// The curve of that name (case-sensitive), or none for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace eng
