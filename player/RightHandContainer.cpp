/*
 * Hands the right hand's item flag and item to the visitor.
 */
#include "player/RightHandContainer.h"

#include "engine/Fields.h"

namespace fp {

void RightHandContainer::fields(eng::FieldVisitor& v) {
    v.field("hasItem", hasItem);
    v.field("item", item);
}

}  // namespace fp
