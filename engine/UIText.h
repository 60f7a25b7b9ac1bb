#pragma once
// UIText: text drawn into its object's UIRect. Lines break only at "\n"; a line wider than the
// rect overflows it rather than wrapping.
#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

// Where the block of lines sits in the rect; written as its number in scenes.
enum class TextAlignment {
    TopLeft = 0, Top = 1, TopRight = 2,
    Left = 3, Center = 4, Right = 5,
    BottomLeft = 6, Bottom = 7, BottomRight = 8,
};

class UIText : public ComponentOf<UIText> {
public:
    std::string text;                              // UTF-8, any character; "\n" breaks the line
    float fontSize = 36;                           // canvas pixels per line, fractional
    Color color{1, 1, 1, 1};
    TextAlignment alignment = TextAlignment::Center;

    void setText(std::string t) { text = std::move(t); }

    // "text", "fontSize", "color", "alignment"
    void fields(FieldVisitor& v) override;
};

}  // namespace eng
