/*
 * Converts text to numbers, giving nullopt instead of a partial or default result. The four public
 * functions only fix the type: integers go through parseWhole, floating-point values through
 * parseFinite.
 */
#include "app/headless/TextNumbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/NumberText.h"

namespace app {

namespace {

template <class T>
std::optional<T> parseWhole(std::string_view text) {
    if (text.empty()) return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use and still reports success: "12x"
    // yields 12 with ptr at the x, so only the comparison with end rejects it.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

template <class T>
std::optional<T> parseFinite(std::string_view text) {
    T v{};
    if (!eng::readDecimal(text, v)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<int> parseInt(std::string_view text) { return parseWhole<int>(text); }

std::optional<std::uint64_t> parseUnsigned(std::string_view text) {
    // from_chars would read "-1" as an error anyway; refuse the sign explicitly for a clear rule.
    if (!text.empty() && text.front() == '-') return std::nullopt;
    return parseWhole<std::uint64_t>(text);
}

std::optional<float> parseFloat(std::string_view text) { return parseFinite<float>(text); }

std::optional<double> parseDouble(std::string_view text) { return parseFinite<double>(text); }

}  // namespace app
