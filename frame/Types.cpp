/*
 * Maps item kinds to names and back through one table indexed by the enum value.
 */
#include "frame/Types.h"

#include <array>

namespace fp {

namespace {
// In enum order, because name() indexes by value: BOX is 5, so it must be the sixth string.
constexpr std::array<std::string_view, Types::kCount> kNames = {
    "DEFLATED_pink", "DEFLATED_blue", "SINGLERING", "MULTIPLERING", "Money",
    "BOX",           "TRIPLERING",    "QUADROLING", "UNICORN",
};
}  // namespace

std::string_view Types::name(Type t) {
    const int i = static_cast<int>(t);
    return (i >= 0 && i < kCount) ? kNames[static_cast<std::size_t>(i)] : std::string_view{};
}

std::optional<Types::Type> Types::fromName(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<Type>(i);
    return std::nullopt;
}

}  // namespace fp
