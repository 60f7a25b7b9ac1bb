#pragma once
// ObjectType: what kind of item an object is, and how tall it stands in a stack. Every item the
// player, workers and machines carry, pile and hand over has one.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "frame/Types.h"

namespace eng {
class Animator;
}

namespace fp {

class ObjectType : public eng::ComponentOf<ObjectType> {
public:
    Types::Type type = Types::BOX;  // set on the item's template
    float objectHeight = 0;         // world units the item takes in a stack; set on the template
    bool isObjectMoving = false;    // flying between holders; holders skip such items
    eng::Ref<eng::Animator> anim;   // among the item's children, found at wake-up (floats animate through it)

    void fields(eng::FieldVisitor& v) override;  // "type", "objectHeight", "isObjectMoving"
    void wake() override;
};

}  // namespace fp
