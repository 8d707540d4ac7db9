/*
 * Runs one table of operand pairs through saturating add, subtract and multiply, and checks that a
 * result beyond the int range stops at INT_MIN or INT_MAX instead of wrapping.
 */
#include "engine/core/Saturating.h"

#include <gtest/gtest.h>

#include <climits>

TEST(Saturating, SumsDifferencesAndProductsStopAtTheEndsOfTheIntRange) {
    struct Case {
        char op;
        int a, b, expected;
    };
    // INT_MIN has no positive counterpart in int, so 0 - INT_MIN and -3 * INT_MIN must both stop
    // at INT_MAX.
    const Case cases[] = {
        {'+', 2, 3, 5},
        {'+', INT_MAX, 1, INT_MAX},
        {'+', INT_MAX, INT_MAX, INT_MAX},
        {'+', INT_MIN, -1, INT_MIN},
        {'+', INT_MIN, INT_MAX, -1},
        {'-', 10, 4, 6},
        {'-', INT_MIN, 1, INT_MIN},
        {'-', 3, INT_MIN, INT_MAX},
        {'-', 0, INT_MIN, INT_MAX},
        {'*', 3, 20, 60},
        {'*', 3, INT_MIN, INT_MIN},
        {'*', -3, INT_MIN, INT_MAX},
        {'*', INT_MAX, INT_MAX, INT_MAX},
        {'*', 0, INT_MIN, 0},
    };
    for (const Case& c : cases) {
        const int got = c.op == '+'   ? engine::saturatingAdd(c.a, c.b)
                        : c.op == '-' ? engine::saturatingSub(c.a, c.b)
                                      : engine::saturatingMul(c.a, c.b);
        EXPECT_EQ(got, c.expected) << c.a << ' ' << c.op << ' ' << c.b;
    }
}
