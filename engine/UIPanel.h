#pragma once
// UIPanel: a plain coloured rectangle filling its object's UIRect (backgrounds, dimmers).
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class UIPanel : public ComponentOf<UIPanel> {
public:
    Color color{1, 1, 1, 1};

    // "color"
    void fields(FieldVisitor& v) override;
};

}  // namespace eng
