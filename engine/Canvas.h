#pragma once
// Canvas: the root of one screen-space UI layer. Everything under it with a UIRect is placed in
// canvas pixels: origin at the bottom-left corner, +X right, +Y up, the canvas being
// referenceWidth × referenceHeight pixels on a screen of the reference shape.
//
// On another screen the canvas is scaled by one factor (no stretching): `matchWidthOrHeight`
// 0 fits the width, 1 the height, between them a blend in log space; the canvas then measures
// screen size ÷ factor in canvas pixels.
//
// Drawing order: canvases by sortOrder (higher on top, ties in scene order), inside a canvas in
// scene order (later siblings and children on top of earlier ones).
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class Canvas : public ComponentOf<Canvas> {
public:
    int sortOrder = 0;
    float referenceWidth = 1080;    // pixels, portrait by default
    float referenceHeight = 1920;   // pixels
    float matchWidthOrHeight = 0.5f;  // 0..1, see above

    // Screen pixels per canvas pixel on a screen of `screenSize` pixels.
    float scaleFactor(Vec2 screenSize) const;
    // The canvas size in canvas pixels on a screen of `screenSize` pixels.
    Vec2 canvasSize(Vec2 screenSize) const { return screenSize / scaleFactor(screenSize); }
    // The canvas size on a screen of the reference shape (headless).
    Vec2 referenceSize() const { return {referenceWidth, referenceHeight}; }

    // "sortOrder", "referenceWidth", "referenceHeight", "matchWidthOrHeight"
    void fields(FieldVisitor& v) override;
};

}  // namespace eng
