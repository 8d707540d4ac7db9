#pragma once
// Whole-number arithmetic that stops at the ends of the int range instead of overflowing.
// Counters that a tampered save record or a long run can push to the limits (gold, score,
// rewards, escapes, kills) are changed through these:
//
//     gold = engine::saturatingAdd(gold, reward);   // INT_MAX + 5 stays INT_MAX

#include <cstdint>
#include <limits>

namespace engine {

/// `v` held within the int range.
constexpr int clampToInt(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}

/// a + b, held within the int range.
constexpr int saturatingAdd(int a, int b) {
    return clampToInt(std::int64_t{a} + std::int64_t{b});
}

/// a - b, held within the int range.
constexpr int saturatingSub(int a, int b) {
    return clampToInt(std::int64_t{a} - std::int64_t{b});
}

/// a * b, held within the int range (the product of two ints always fits 64 bits).
constexpr int saturatingMul(int a, int b) {
    return clampToInt(std::int64_t{a} * std::int64_t{b});
}

} // namespace engine
