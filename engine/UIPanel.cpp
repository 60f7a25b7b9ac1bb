/*
 * Exposes the panel's colour to a FieldVisitor by name.
 */
#include "engine/UIPanel.h"

#include "engine/Fields.h"

namespace eng {

void UIPanel::fields(FieldVisitor& v) { v.field("color", color); }

}  // namespace eng
