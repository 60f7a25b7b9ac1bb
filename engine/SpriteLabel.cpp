/*
 * Lists the label's fields under the names that scene files use as keys for them.
 */
#include "engine/SpriteLabel.h"

#include "engine/Fields.h"

namespace eng {

void SpriteLabel::fields(FieldVisitor& v) {
    v.field("sprite", sprite);
    v.field("color", color);
    v.field("size", size);
    v.field("fillAmount", fillAmount);
    v.field("fillMethod", fillMethod);
    v.field("billboard", billboard);
}

}  // namespace eng
