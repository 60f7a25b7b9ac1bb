/*
 * Hands the image's settings to a FieldVisitor under the names that identify them.
 */
#include "engine/UIImage.h"

#include "engine/Fields.h"

namespace eng {

void UIImage::fields(FieldVisitor& v) {
    v.field("color", color);
    v.field("sprite", sprite);
    v.field("fillAmount", fillAmount);
    v.field("fillMethod", fillMethod);
    v.field("preserveAspect", preserveAspect);
}

}  // namespace eng
