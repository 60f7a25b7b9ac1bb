#pragma once
// Names for the cases of parameterised tests. Every INSTANTIATE_TEST_SUITE_P passes a name
// generator, so that each case is listed (gtest, ctest) under a readable name that is the same in
// every run; without one, gtest numbers the cases and ctest would show the printed parameter
// (for a struct, a byte dump holding heap addresses).
//
// gtest accepts letters, digits and '_' only, and a name must be unique within its suite (a
// duplicate stops the test program at start-up, so a clash cannot go unnoticed).

#include <cctype>
#include <string>
#include <string_view>

namespace fptest {

// A phrase as one name: its words capitalised and joined ("level 1, default cohort" ->
// "Level1DefaultCohort"). A minus that starts a number reads "Minus" ("--seed=-1" ->
// "SeedMinus1"); two numbers that would run together keep a '_' between them ("1 0 0" ->
// "1_0_0", "0.5" -> "0_5"). A phrase of numbers only reads "Only..." ("1" -> "Only1"), so that no
// name looks like gtest's own numbering. A phrase without a letter or digit gives `empty`.
inline std::string caseName(std::string_view phrase, std::string_view empty = "Empty") {
    std::string out;
    bool wordStart = true;
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(phrase[i]);
        const bool nextIsDigit = i + 1 < phrase.size() && std::isdigit(static_cast<unsigned char>(phrase[i + 1]));
        if (ch == '-' && wordStart && nextIsDigit) {
            out += "Minus";
            wordStart = false;
            continue;
        }
        if (ch == '\'') continue;  // "the manager's flags" -> "TheManagersFlags"
        if (!std::isalnum(ch)) {
            wordStart = true;
            continue;
        }
        if (wordStart && std::isdigit(ch) && !out.empty() && std::isdigit(static_cast<unsigned char>(out.back())))
            out += '_';
        out += wordStart ? static_cast<char>(std::toupper(ch)) : static_cast<char>(ch);
        wordStart = false;
    }
    if (out.empty()) return std::string(empty);
    if (out.find_first_not_of("0123456789_") == std::string::npos) return "Only" + out;
    return out;
}

}  // namespace fptest
