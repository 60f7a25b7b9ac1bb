#pragma once
// ContentPosition: scrolls a page of the rewards window so that a given row is at the top. Rows
// are kRowStep canvas pixels apart (the page layouts are built for rows of that height), so row k
// is at the top when the content is shifted up by k × kRowStep; the horizontal shift is kept.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class UIScroll;
}

namespace fp {

class ContentPosition : public eng::ComponentOf<ContentPosition> {
public:
    static constexpr float kRowStep = 210.0f;  // canvas pixels from one row's top to the next

    eng::Ref<eng::UIScroll> content;           // the page's scrolled view (scene; default: on this object)

    // "content"
    void fields(eng::FieldVisitor& v) override;
    void wake() override;

    // Row `currentLine` (0-based) at the top of the page.
    void SetRectTransform(int currentLine);
};

}  // namespace fp
