#pragma once
// Integer arithmetic that stops at the ends of int instead of wrapping: money, counters and paid
// amounts are ints, and a sum past 2147483647 must read as 2147483647, never as a debt.
#include <climits>
#include <cstdint>

namespace eng {

// `v` clamped into int's range.
constexpr int saturatedInt(std::int64_t v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

// a + b, a − b and a × b, each clamped into int's range.
constexpr int saturatedAdd(int a, int b) { return saturatedInt(std::int64_t(a) + b); }
constexpr int saturatedSub(int a, int b) { return saturatedInt(std::int64_t(a) - b); }
constexpr int saturatedMul(int a, int b) { return saturatedInt(std::int64_t(a) * b); }

}  // namespace eng
