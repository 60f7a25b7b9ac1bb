#include "engine/VerticalLayout.h"

#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/UIRect.h"
#include "engine/World.h"

namespace eng {

namespace {

// Walks the rows (active children with a UIRect) in order, telling `place` each row's top edge in
// pixels below the layout's top; returns the total height.
template <class Place>
float stackRows(const Object& layout, float padding, float spacing, Place place) {
    float y = padding;
    bool first = true;
    for (Object* child : layout.children()) {
        if (!child->activeSelf()) continue;
        UIRect* r = child->get<UIRect>();
        if (!r) continue;
        if (!first) y += spacing;
        first = false;
        place(*r, y);
        y += r->size.y;
    }
    return y;
}

}  // namespace

Object& VerticalLayout::addRowFrom(const Object& rowTemplate) {
    Object& row = world().instantiate(rowTemplate, &object());
    layout();
    return row;
}

void VerticalLayout::layout() {
    float total = stackRows(object(), padding, spacing, [](UIRect& r, float top) {
        r.stretch = false;
        r.anchor = Vec2(0.5f, 1);
        r.pivot = Vec2(0.5f, 1);
        r.offset = Vec2(0, -top);
    });
    if (fitContent)
        if (UIRect* own = object().get<UIRect>()) own->size.y = total;
}

float VerticalLayout::contentHeight() const {
    return stackRows(object(), padding, spacing, [](UIRect&, float) {});
}

void VerticalLayout::fields(FieldVisitor& v) {
    v.field("spacing", spacing);
    v.field("padding", padding);
    v.field("fitContent", fitContent);
}

}  // namespace eng
