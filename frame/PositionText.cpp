/*
 * Formats world positions as text with one decimal per coordinate, put together from the rounded
 * number of tenths.
 */
#include "frame/PositionText.h"

#include <cmath>
#include <cstdio>

#include "engine/Object.h"

namespace fp {

std::string coordinateText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // A float times ten is exact in a double (24 + 4 bits), so rounding it rounds the exact value.
    const double tenths = std::round(static_cast<double>(v) * 10.0);
    // Catches negative zero as well: -0.04 becomes -0.4 tenths and rounds to -0, which compares
    // equal to 0 and so loses its sign.
    if (tenths == 0) return "0.0";
    if (std::fabs(tenths) >= 1e15) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
        return buf;
    }
    const long long t = static_cast<long long>(tenths);
    // The sign is written separately because integer division would drop it: for -0.3, t is -3,
    // and 3 / 10 = 0 and 3 % 10 = 3 give the digits.
    const unsigned long long a = static_cast<unsigned long long>(t < 0 ? -t : t);
    std::string s;
    if (t < 0) s += '-';
    s += std::to_string(a / 10);
    s += '.';
    s += static_cast<char>('0' + a % 10);
    return s;
}

std::string positionText(eng::Vec3 p) {
    std::string s;
    s.reserve(24);
    s += '(';
    s += coordinateText(p.x);
    s += ", ";
    s += coordinateText(p.y);
    s += ", ";
    s += coordinateText(p.z);
    s += ')';
    return s;
}

std::string positionText(const eng::Object& o) { return positionText(o.position()); }

}  // namespace fp
