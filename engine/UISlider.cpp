/*
 * Keeps a slider's value in range and converts it to a fraction.
 */
#include "engine/UISlider.h"

#include <algorithm>

#include "engine/Fields.h"

namespace eng {

void UISlider::setValue(float v) {
    // The ends may be given in reverse, while std::clamp needs lo <= hi.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value = std::clamp(v, lo, hi);
}

float UISlider::normalizedValue() const {
    // Works for a reversed range too: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
    float range = maxValue - minValue;
    if (range == 0) return 0;
    return std::clamp((value - minValue) / range, 0.0f, 1.0f);
}

void UISlider::fields(FieldVisitor& v) {
    v.field("minValue", minValue);
    v.field("maxValue", maxValue);
    v.field("value", value);
    v.field("fillColor", fillColor);
    v.field("backgroundColor", backgroundColor);
}

}  // namespace eng
