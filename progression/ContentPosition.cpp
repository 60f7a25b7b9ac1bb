/*
 * Turns a row number into the vertical offset of a scroll view: row 3 gives 630.
 */
#include "progression/ContentPosition.h"

#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/UIScroll.h"

namespace fp {

void ContentPosition::fields(eng::FieldVisitor& v) { v.field("content", content); }

void ContentPosition::wake() {
    if (!content) content = get<eng::UIScroll>();
}

void ContentPosition::SetRectTransform(int currentLine) {
    // Looks the view up again for a call that comes before wake.
    eng::UIScroll* s = content ? content.get() : get<eng::UIScroll>();
    if (!s) return;
    s->offset.y = static_cast<float>(currentLine) * kRowStep;
}

}  // namespace fp
