#pragma once
// UIImage: a sprite (or, without one, a plain colour) drawn into its object's UIRect, tinted by
// `color`, showing `fillAmount` of itself (progress bars, radial timers).
#include <string>

#include "engine/Component.h"
#include "engine/FillMethod.h"
#include "engine/Math.h"

namespace eng {

class UIImage : public ComponentOf<UIImage> {
public:
    Color color{1, 1, 1, 1};                     // tint
    std::string sprite;                          // sprite name; empty: a plain rectangle
    float fillAmount = 1;                        // 0..1 (see fillMethod); clamped when drawn
    FillMethod fillMethod = FillMethod::None;    // written as its number in scenes
    bool preserveAspect = false;                 // fit the sprite inside the rect, keeping its shape

    // Setters for value and colour tweens.
    void setFillAmount(float f) { fillAmount = f; }
    void setColor(Color c) { color = c; }

    // "color", "sprite", "fillAmount", "fillMethod", "preserveAspect"
    void fields(FieldVisitor& v) override;
};

}  // namespace eng
