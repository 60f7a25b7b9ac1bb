/*
 * Reads an item's type, stack height and moving flag from named fields, and looks up its animator
 * at wake-up.
 */
#include "frame/ObjectType.h"

#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace fp {

void ObjectType::fields(eng::FieldVisitor& v) {
    v.field("type", type);
    v.field("objectHeight", objectHeight);
    v.field("isObjectMoving", isObjectMoving);
}

void ObjectType::wake() { anim = object().getInChildren<eng::Animator>(true); }

}  // namespace fp
