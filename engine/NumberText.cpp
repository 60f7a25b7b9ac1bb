#include "engine/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace eng {

namespace {

// A decimal as its significant digits (no leading or trailing zeros) and the power of ten of its
// first digit: 123.4 is {"1234", 2}.
struct Decimal {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

template <class F>
F readBack(const char* text) {
    if constexpr (std::is_same_v<F, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// Splits printf's "%.*e" text ("-1.2340e+05") into digits and exponent, trailing zeros dropped.
Decimal splitScientific(const char* text) {
    Decimal d;
    const char* p = text;
    if (*p == '-') ++p;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') d.digits[d.count++] = *p;
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    return d;
}

// The next decimal up with the same number of digits (9.99e2 -> 1e3).
Decimal nextUp(Decimal d, int precision) {
    for (int i = d.count; i < precision; ++i) d.digits[i] = '0';
    d.count = precision;
    int i = precision - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
        ++d.digits[i];
    } else {
        d.digits[0] = '1';
        ++d.exponent;
    }
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    return d;
}

template <class F>
bool readsBackAs(const Decimal& d, bool negative, F v) {
    char text[48];
    std::snprintf(text, sizeof text, "%s0.%.*se%d", negative ? "-" : "", d.count, d.digits, d.exponent + 1);
    return readBack<F>(text) == v;
}

// The fewest digits that read back as `v`; of several such, the nearest to `v`. printf rounds
// correctly, so at each length its digits are the nearest; only just above a power of two, where
// the values below are closer together, can the nearest miss while the next one up reads back.
template <class F>
Decimal shortestDigits(F v) {
    constexpr int kMaxDigits = std::numeric_limits<F>::max_digits10;
    const bool negative = std::signbit(v);
    Decimal best;
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        char text[48];
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(v));
        Decimal d = splitScientific(text);
        if (readsBackAs(d, negative, v)) return d;
        const Decimal up = nextUp(d, precision);
        if (readsBackAs(up, negative, v)) return up;
        best = d;
    }
    return best;
}

template <class F>
char* writeDecimal(char* out, F v, const Decimal& d) {
    const bool negative = std::signbit(v);
    if (negative) *out++ = '-';
    const int n = d.count, x = d.exponent;
    const int absX = x < 0 ? -x : x;
    const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + (absX >= 100 ? 3 : 2);
    const int fixedLength = x >= 0 ? (n <= x + 1 ? x + 1 : n + 1) : n + 1 - x;
    if (fixedLength <= scientificLength) {
        if (x < 0) {
            *out++ = '0';
            *out++ = '.';
            for (int i = 0; i < -x - 1; ++i) *out++ = '0';
            for (int i = 0; i < n; ++i) *out++ = d.digits[i];
        } else if (n <= x + 1) {
            // A whole number written out: every digit counts, so of the texts of that length the
            // nearest is its exact value.
            char text[48];
            const int length = std::snprintf(text, sizeof text, "%.0f", std::fabs(static_cast<double>(v)));
            for (int i = 0; i < length; ++i) *out++ = text[i];
        } else {
            for (int i = 0; i < n; ++i) {
                if (i == x + 1) *out++ = '.';
                *out++ = d.digits[i];
            }
        }
        return out;
    }
    *out++ = d.digits[0];
    if (n > 1) {
        *out++ = '.';
        for (int i = 1; i < n; ++i) *out++ = d.digits[i];
    }
    *out++ = 'e';
    *out++ = x < 0 ? '-' : '+';
    if (absX >= 100) *out++ = static_cast<char>('0' + absX / 100);
    *out++ = static_cast<char>('0' + absX / 10 % 10);
    *out++ = static_cast<char>('0' + absX % 10);
    return out;
}

template <class F>
char* writeShortestOf(char* out, F v) {
    const bool negative = std::signbit(v);
    auto put = [&](const char* text) {
        while (*text) *out++ = *text++;
        return out;
    };
    if (std::isnan(v)) return put(negative ? "-nan" : "nan");
    if (std::isinf(v)) return put(negative ? "-inf" : "inf");
    if (v == 0) return put(negative ? "-0" : "0");
    return writeDecimal(out, v, shortestDigits(v));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True when all of `text` is a decimal number of the accepted form.
bool wellFormed(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && text[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < n && isDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < n && isDigit(text[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == n;
}

template <class F>
bool readDecimalOf(std::string_view text, F& out) {
    // Numbers in our files are short; a longer text is not one of ours.
    char buf[128];
    if (text.size() >= sizeof buf || !wellFormed(text)) return false;
    std::memcpy(buf, text.data(), text.size());
    buf[text.size()] = '\0';
    // The game never sets LC_NUMERIC, so strtod reads the point as the C locale does.
    errno = 0;
    const F v = readBack<F>(buf);
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return false;
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

char* writeShortest(char* first, float v) { return writeShortestOf(first, v); }
char* writeShortest(char* first, double v) { return writeShortestOf(first, v); }

bool readDecimal(std::string_view text, float& out) { return readDecimalOf(text, out); }
bool readDecimal(std::string_view text, double& out) { return readDecimalOf(text, out); }

}  // namespace eng
