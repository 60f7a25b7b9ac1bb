/*
 * Puts the input's steering hint into an optional text, then checks each frame for a held stick
 * and hides its object.
 */
#include "player/MoveHint.h"

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/UIText.h"

namespace fp {

void MoveHint::fields(eng::FieldVisitor& v) { v.field("text", text); }

void MoveHint::start() {
    if (eng::UIText* t = text.get()) t->setText(engine().input().steerHint());
}

void MoveHint::update() {
    if (engine().input().held()) object().setActive(false);
}

}  // namespace fp
