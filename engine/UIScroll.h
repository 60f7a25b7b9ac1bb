#pragma once
// UIScroll: a scrolled view. Its children (the content) are shifted by `offset` canvas pixels
// and drawn clipped to its object's UIRect: a positive y moves the content up, showing what lies
// further down a list.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class UIScroll : public ComponentOf<UIScroll> {
public:
    Vec2 offset{0, 0};  // canvas pixels
    bool clip = true;   // hide the content outside the rect

    void setOffset(Vec2 px) { offset = px; }
    Vec2 getOffset() const { return offset; }

    // "offset", "clip"
    void fields(FieldVisitor& v) override;
};

}  // namespace eng
