#pragma once
// MoneySaver: the money box's capacity holder. The money box upgrade (MoneyBoxUpgrade) loads and
// sets its level and capacity and hands the capacity on to the deposit; the label reads
// "BOX CAPACITY " and the capacity.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class TextLabel;
}

namespace fp {

class MoneySaver : public eng::ComponentOf<MoneySaver> {
public:
    int level = 0;                          // money box upgrade level (set by the upgrade)
    int capacity = 0;                       // coins the box takes (set by the upgrade)
    int maxLevel = 0;                       // highest upgrade level (scene)
    eng::Ref<eng::TextLabel> capacityText;  // the capacity label (scene)

    // "level", "capacity", "maxLevel", "capacityText"
    void fields(eng::FieldVisitor& v) override;

    // Shows "BOX CAPACITY " + capacity.
    void UpdateCapacityText();
};

}  // namespace fp
