#pragma once
// Item kinds: what a carried, piled or handed-over object is. The integer values are compared
// (never stored); the names are the ones the state dump writes.
#include <optional>
#include <string_view>

namespace fp {

struct Types {
    // Unscoped inside the struct so that both Types::BOX and Types::Type::BOX read.
    enum Type : int {
        DEFLATED_pink = 0,  // a deflated float, pink
        DEFLATED_blue = 1,  // a deflated float, blue
        SINGLERING = 2,     // inflated float, single ring
        MULTIPLERING = 3,   // inflated float, multiple ring
        Money = 4,          // a money item
        BOX = 5,            // a supply box; pumps turn boxes into floats
        TRIPLERING = 6,     // inflated float, triple ring
        QUADROLING = 7,     // inflated float, four rings
        UNICORN = 8,        // the unicorn float VIP customers ask for
    };
    static constexpr int kCount = 9;

    // "BOX", "SINGLERING", ...; "" for a value outside the enumeration.
    static std::string_view name(Type t);
    // The kind named `name` exactly, or nullopt.
    static std::optional<Type> fromName(std::string_view name);
};

}  // namespace fp
