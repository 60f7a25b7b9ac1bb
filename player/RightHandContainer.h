#pragma once
// RightHandContainer: marks the right hand of a player skin model. The capacity boost's dumbbell is
// moved here when the model is shown, and `item` is what the model holds in that hand (hidden while
// the dumbbells show).
#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class RightHandContainer : public eng::ComponentOf<RightHandContainer> {
public:
    bool hasItem = false;          // the model holds `item` in this hand (scene)
    eng::Ref<eng::Object> item;    // the held object (scene)

    // "hasItem", "item"
    void fields(eng::FieldVisitor& v) override;
};

}  // namespace fp
