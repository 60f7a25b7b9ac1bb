/*
 * Passes the label's six members to a visitor, each under a string key matching its member name.
 */
#include "engine/TextLabel.h"

#include "engine/Fields.h"

namespace eng {

void TextLabel::fields(FieldVisitor& v) {
    v.field("text", text);
    v.field("fontSize", fontSize);
    v.field("color", color);
    v.field("outlineWidth", outlineWidth);
    v.field("outlineColor", outlineColor);
    v.field("billboard", billboard);
}

}  // namespace eng
