/*
 * Exposes the scroll offset and clip flag to a FieldVisitor.
 */
#include "engine/UIScroll.h"

#include "engine/Fields.h"

namespace eng {

void UIScroll::fields(FieldVisitor& v) {
    v.field("offset", offset);
    v.field("clip", clip);
}

}  // namespace eng
