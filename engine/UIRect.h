#pragma once
// UIRect: where a UI element sits on its parent rect (or on the canvas), in canvas pixels with +Y
// up (see Canvas). Panels, images, texts, buttons and sliders draw into the UIRect of their own
// object; an object without one fills its parent.
//
// Placement, as a sentence: the pivot point of this rect (pivot 0..1 across its size) sits at
// the anchor point of the parent (anchor 0..1 across the parent's size) moved by `offset`; the
// rect turns by `rotation` and scales by `scale` about its pivot. With `stretch` the rect fills
// its parent instead: `size` then adds to the parent's size ((0, 0) is exactly the parent) and the
// pivot sits at the parent's matching point, moved by `offset`.
//
// The object's own local transform applies on top (local position x, y adds pixels to `offset`,
// local scale x, y multiplies `scale`, local rotation about Z adds degrees), so the ordinary
// transform tweens move, punch and turn UI too. A UIScroll parent shifts its children by its
// offset.
#include <glm/mat3x3.hpp>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class Canvas;
class Object;

// A rect resolved in canvas pixels: `toCanvas` maps the rect's own pixels (origin at its
// bottom-left corner, +Y up, before rotation and scale) to canvas pixels.
struct UIFrame {
    glm::mat3 toCanvas{1};
    Vec2 size{0};  // unscaled, pixels

    Vec2 toCanvasPoint(Vec2 local) const;
    // The rect's centre in canvas pixels.
    Vec2 center() const { return toCanvasPoint(size * 0.5f); }
    // True when the canvas point lies on the rect (a click on a turned or scaled button too).
    bool contains(Vec2 canvasPoint) const;
};

class UIRect : public ComponentOf<UIRect> {
public:
    Vec2 anchor{0.5f, 0.5f};  // 0..1 on the parent: (0, 0) bottom-left, (1, 1) top-right
    Vec2 pivot{0.5f, 0.5f};   // 0..1 on this rect
    Vec2 offset{0, 0};        // pixels from the anchor point to the pivot
    Vec2 size{100, 100};      // pixels (with stretch: added to the parent's size)
    Vec2 scale{1, 1};         // factor about the pivot
    float rotation = 0;       // degrees, counter-clockwise, about the pivot
    bool stretch = false;     // fill the parent (see above)

    // Setters and getters for value tweens and timed sequences.
    void setOffset(Vec2 px) { offset = px; }
    Vec2 getOffset() const { return offset; }
    void setScale(Vec2 factor) { scale = factor; }
    void setScale(float factor) { scale = Vec2(factor); }
    Vec2 getScale() const { return scale; }
    void setRotation(float degrees) { rotation = degrees; }
    float getRotation() const { return rotation; }
    void setSize(Vec2 px) { size = px; }

    // The canvas this rect is drawn on (this object or the nearest ancestor with one), or nullptr.
    Canvas* canvas() const;
    // This rect in canvas pixels for a canvas of `canvasSize` pixels (Canvas::canvasSize, or the
    // reference size headless).
    UIFrame frame(Vec2 canvasSize) const;
    // The frame of any object under a canvas: its UIRect's, or its parent's when it has none;
    // the canvas object itself (and an object under no canvas) is the whole canvas.
    static UIFrame frameOf(const Object& o, Vec2 canvasSize);

    // "anchor", "pivot", "offset", "size", "scale", "rotation", "stretch"
    void fields(FieldVisitor& v) override;
};

}  // namespace eng
