#pragma once
// BotTask: one entry of a wish list, the demand record that customer groups, customers and slides
// pass around. A group's wish list is a list of these; its slide shows the same list in its
// bubble, and each customer holds a one-entry list of its own.
#include "engine/Fields.h"
#include "frame/Types.h"

namespace fp {

struct BotTask {
    Types::Type type = Types::DEFLATED_pink;  // the float kind wanted
    int total = 0;                            // floats of that kind still wanted
    int reward = 0;                           // money attached to the demand; 0 from the tables, the VIP reward for a VIP demand

    // "type" (the kind's integer value), "total", "reward"
    void fields(eng::FieldVisitor& v) {
        v.field("type", type);
        v.field("total", total);
        v.field("reward", reward);
    }
    bool operator==(const BotTask&) const = default;
};

}  // namespace fp
