#pragma once
// Strict number parsing for command-line values and timeline lines: the whole text must be the
// number (no blanks, no trailing characters, no leading '+'), as decimal text in the C locale,
// whatever the machine's locale says. nullopt for anything else, out of range included.
#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

std::optional<int> parseInt(std::string_view text);
std::optional<std::uint64_t> parseUnsigned(std::string_view text);
// Finite values only: "inf" and "nan" are refused.
std::optional<float> parseFloat(std::string_view text);
std::optional<double> parseDouble(std::string_view text);

}  // namespace app
