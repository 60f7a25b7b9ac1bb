/*
 * Hands hasItem and item to the field visitor under those names.
 */
#include "player/LeftHandContainer.h"

#include "engine/Fields.h"

namespace fp {

void LeftHandContainer::fields(eng::FieldVisitor& v) {
    v.field("hasItem", hasItem);
    v.field("item", item);
}

}  // namespace fp
