/*
 * Offers the level, capacity and label to the field visitor and rewrites the label on request; a
 * changed capacity shows only after UpdateCapacityText runs.
 */
#include "economy/MoneySaver.h"

#include <string>

#include "engine/Fields.h"
#include "engine/TextLabel.h"

namespace fp {

void MoneySaver::fields(eng::FieldVisitor& v) {
    v.field("level", level);
    v.field("capacity", capacity);
    v.field("maxLevel", maxLevel);
    v.field("capacityText", capacityText);
}

void MoneySaver::UpdateCapacityText() {
    if (eng::TextLabel* t = capacityText.get()) t->text = "BOX CAPACITY " + std::to_string(capacity);
}

}  // namespace fp
