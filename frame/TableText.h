#pragma once

// Small text helpers shared by the readers of the game's comma-separated content tables
// (the gift table, the customer tables). Free functions, no state.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
}

namespace fp {

// Pieces of `text` between `sep`s; n separators give n + 1 pieces (empty ones included).
std::vector<std::string_view> split(std::string_view text, char sep);

// `s` without the blanks (spaces and tabs) at either end.
std::string_view trimBlanks(std::string_view s);

// A decimal integer, blanks around it and a leading '+' allowed (as the table authoring tools
// leave them); nothing when the cell holds anything else or the number does not fit an int.
std::optional<int> parseInt(std::string_view s);

// `s` between double quotes, for error texts that name a cell or a column.
std::string quoted(std::string_view s);

// The content folder the tables come from (the source tree's content/ when none is configured).
std::filesystem::path contentFolder(eng::Engine& engine);

}  // namespace fp
