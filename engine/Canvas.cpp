/*
 * Works out how much a canvas is enlarged or shrunk to suit a screen.
 */
#include "engine/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Fields.h"

namespace eng {

float Canvas::scaleFactor(Vec2 screenSize) const {
    // A size of zero or less gives 1, which keeps the logarithms and canvasSize()'s division
    // defined.
    if (referenceWidth <= 0 || referenceHeight <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(screenSize.x / referenceWidth);
    float logH = std::log2(screenSize.y / referenceHeight);
    // Twice the reference width at the reference height, with match 0.5, gives 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

void Canvas::fields(FieldVisitor& v) {
    v.field("sortOrder", sortOrder);
    v.field("referenceWidth", referenceWidth);
    v.field("referenceHeight", referenceHeight);
    v.field("matchWidthOrHeight", matchWidthOrHeight);
}

}  // namespace eng
