#pragma once
// SpriteLabel: a flat picture in the world (mood bubbles, icons over zones), centred on the object.
// It faces the camera unless `billboard` is off, when it lies in the object's local XY plane.
#include <string>

#include "engine/Component.h"
#include "engine/FillMethod.h"
#include "engine/Math.h"

namespace eng {

class SpriteLabel : public ComponentOf<SpriteLabel> {
public:
    std::string sprite;                          // sprite name; swap it to change the picture
    Color color;                                 // tint
    Vec2 size{1, 1};                             // world units, before the object's scale
    float fillAmount = 1;                        // 0..1, how much shows (see fillMethod)
    FillMethod fillMethod = FillMethod::None;    // written as its number in scenes
    bool billboard = true;                       // turned toward the camera by the renderer

    // "sprite", "color", "size", "fillAmount", "fillMethod", "billboard"
    void fields(FieldVisitor& v) override;
};

}  // namespace eng
