#pragma once
// UISlider: a bar showing `value` between `minValue` and `maxValue` (progress bars, level
// progress). The filled part runs from the left edge of its object's UIRect.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class UISlider : public ComponentOf<UISlider> {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;                            // kept inside the range by setValue
    Color fillColor{0.3f, 0.8f, 0.3f, 1};
    Color backgroundColor{0.2f, 0.2f, 0.2f, 0.8f};

    // Sets the value, clamped to [minValue, maxValue] (for tweens too).
    void setValue(float v);
    float getValue() const { return value; }
    // 0..1 across the range; 0 when the range is empty.
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

    // "minValue", "maxValue", "value", "fillColor", "backgroundColor"
    void fields(FieldVisitor& v) override;
};

}  // namespace eng
