/*
 * Exposes the text, its size, colour and alignment to a FieldVisitor.
 */
#include "engine/UIText.h"

#include "engine/Fields.h"

namespace eng {

void UIText::fields(FieldVisitor& v) {
    v.field("text", text);
    v.field("fontSize", fontSize);
    v.field("color", color);
    v.field("alignment", alignment);
}

}  // namespace eng
