#pragma once
// Numbers as text, the same on every build: the shortest decimal that reads back as the same
// value, written like C++17's plain std::to_chars (fixed or scientific, whichever is shorter; fixed
// on a tie), and strict reading of decimal text. Saves, state dumps and event logs are compared
// byte for byte across builds, and not every standard library the game is built with has
// floating-point to_chars/from_chars, so the engine does it itself.
#include <cstring>
#include <string_view>
#include <type_traits>

namespace eng {

// Longest text writeShortest produces, sign included ("-1.2345678901234567e-308").
inline constexpr std::size_t kShortestTextMax = 32;

// Writes `v` into [first, first + kShortestTextMax) and returns the end. "inf", "-inf" and "nan"
// for values that are not finite; "0" and "-0" for zeros.
char* writeShortest(char* first, float v);
char* writeShortest(char* first, double v);

// Reads all of `text` as a finite decimal number: an optional '-', digits with an optional point
// ("1", "1.5", ".5", "5."), an optional exponent ("e-3", "E+07"). No spaces, no '+' in front, no
// hexadecimal, no inf/nan; a value out of range fails. Correctly rounded; the point is always '.'.
bool readDecimal(std::string_view text, float& out);
bool readDecimal(std::string_view text, double& out);

// The bits of a value as another type of the same size.
template <class To, class From>
To bitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace eng
