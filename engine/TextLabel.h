#pragma once
// TextLabel: text in the world (price labels, counters over piles), centred on the object.
// It faces the camera unless `billboard` is off, when it lies in the object's local XY plane and
// reads from its -Z side (looking along +Z).
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class TextLabel : public ComponentOf<TextLabel> {
public:
    std::string text;                 // UTF-8, any character; "\n" breaks the line
    float fontSize = 1;               // world units per line (fractional), before the object's scale
    Color color;
    float outlineWidth = 0;           // outline thickness as a fraction of fontSize; 0: none
    Color outlineColor{0, 0, 0, 1};
    bool billboard = true;            // turned toward the camera by the renderer

    // "text", "fontSize", "color", "outlineWidth", "outlineColor", "billboard"
    void fields(FieldVisitor& v) override;
};

}  // namespace eng
