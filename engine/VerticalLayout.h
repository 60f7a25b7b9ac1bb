#pragma once
// VerticalLayout: stacks the UIRects of its active children top to bottom, in child order,
// centred across its own rect: the first row's top edge lies `padding` pixels below the top of
// this object's rect, each next row `spacing` pixels below the one before. Rows are laid out
// when one is added and again every late frame, so activating, hiding or resizing a row
// re-flows the list. Children without a UIRect are left where they are.
//
// A row's anchor, pivot and offset are owned by the layout; its size, scale and content are not.
#include "engine/Component.h"

namespace eng {

class Object;

class VerticalLayout : public ComponentOf<VerticalLayout> {
public:
    float spacing = 0;         // pixels between rows
    float padding = 0;         // pixels above the first row
    bool fitContent = false;   // set this object's UIRect height to the rows' total height

    // Copies `rowTemplate` (with its current values and active flag) as the last child of this
    // object and lays the rows out. Returns the new row.
    Object& addRowFrom(const Object& rowTemplate);
    // Places the rows now.
    void layout();
    // Height of the laid-out rows with padding and spacing, pixels.
    float contentHeight() const;

    // "spacing", "padding", "fitContent"
    void fields(FieldVisitor& v) override;
    void lateUpdate() override { layout(); }
};

}  // namespace eng
