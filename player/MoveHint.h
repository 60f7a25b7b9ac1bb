#pragma once
// MoveHint: tells a new player how to move, until they do. At start its text reads the front
// end's steering hint (eng::Input::steerHint: "Drag to move" on a touch screen, the window adds its
// keys); the first frame the joystick is held, the hint's object is switched off for the rest of
// the level.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class UIText;
}

namespace fp {

class MoveHint : public eng::ComponentOf<MoveHint> {
public:
    eng::Ref<eng::UIText> text;  // optional: the line that shows the hint (scene)

    void fields(eng::FieldVisitor& v) override;  // "text"
    void start() override;   // the hint's words
    void update() override;  // gone at the first move
};

}  // namespace fp
