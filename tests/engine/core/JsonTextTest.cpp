/*
 * Compares the text that JsonText appends for numbers, truth values and strings with what
 * nlohmann::json's dump() gives for the same value, so the library serves as the reference. Two
 * helpers start from an empty string and return what was appended. Fixed tables cover chosen edge
 * values, and random loops with constant seeds cover the rest while repeating the same inputs on
 * each run.
 */
#include "engine/core/JsonText.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>

namespace {

using engine::JsonText;

std::string number(double d) {
    std::string out;
    JsonText::appendNumber(out, d);
    return out;
}

std::string escapedText(const std::string& s) {
    std::string out;
    JsonText::appendString(out, s);
    return out;
}

} // namespace

TEST(JsonText, NumbersArePrintedAsTheLibraryPrintsThem) {
    // Widened floats keep their float error, so double(0.1f) prints as 0.10000000149011612 and not
    // 0.1. The small and large powers of ten probe the choice between plain and exponent notation.
    // JSON has no NaN or infinity, and the library writes null for them.
    const double cases[] = {0.0,
                            -0.0,
                            0.5,
                            1.94,
                            double(0.1f),
                            double(1.5f),
                            1e-5,
                            1e-4,
                            123456789012345678.0,
                            1e15,
                            1e16,
                            1e17,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(),
                            double(std::numeric_limits<float>::max()),
                            double(std::numeric_limits<float>::denorm_min()),
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (double d : cases)
        EXPECT_EQ(number(d), nlohmann::json(d).dump()) << d;
    EXPECT_EQ(number(std::numeric_limits<double>::quiet_NaN()), "null");
}

TEST(JsonText, RandomFloatsAndDoublesArePrintedAsTheLibraryPrintsThem) {
    std::mt19937_64 rng(1);
    for (int i = 0; i < 100000; ++i) {
        // Reinterpreting random bits reaches every kind of value, including subnormals, infinities
        // and NaNs, which a uniform range of numbers would hardly touch. The float takes the low
        // 32 bits, and a failure prints the pattern needed to reproduce it.
        const std::uint64_t bits = rng();
        const double d = std::bit_cast<double>(bits);
        const float f = std::bit_cast<float>(std::uint32_t(bits));
        ASSERT_EQ(number(d), nlohmann::json(d).dump()) << bits;
        ASSERT_EQ(number(f), nlohmann::json(f).dump()) << bits;
    }
}

TEST(JsonText, IntegersAndTruthValues) {
    // The lowest 64-bit value has no positive counterpart in its type, so printing it by negating
    // first would overflow.
    for (std::int64_t v :
         {std::int64_t(0), std::int64_t(-1), std::int64_t(42),
          std::int64_t(std::numeric_limits<int>::min()), std::numeric_limits<std::int64_t>::min(),
          std::numeric_limits<std::int64_t>::max()}) {
        std::string out;
        JsonText::appendInt(out, v);
        EXPECT_EQ(out, nlohmann::json(v).dump());
    }
    // Both calls share one string to show that text is added to the end and nothing is replaced.
    std::string out;
    JsonText::appendBool(out, true);
    JsonText::appendBool(out, false);
    EXPECT_EQ(out, "truefalse");
}

TEST(JsonText, TextsAreEscapedAsTheLibraryEscapesThem) {
    // The explicit length 4 is needed because that text begins with a NUL, where a plain C string
    // would end.
    const std::string cases[] = {"",
                                 "plain",
                                 "templates/enemies/enemy_3",
                                 "a \"quoted\" \\ word",
                                 "\b\f\n\r\t",
                                 std::string("\0\x01\x1f\x7f", 4),
                                 "é 波 😀",
                                 R"({"_keys":[0,9],"Name":"Level 1"})"};
    for (const std::string& s : cases)
        EXPECT_EQ(escapedText(s), nlohmann::json(s).dump()) << s;
}

TEST(JsonText, RandomBytesAreEscapedOrRefusedAsTheLibraryDoes) {
    std::mt19937 rng(3);
    for (int i = 0; i < 20000; ++i) {
        // Lengths run from 0 to 11. Odd rounds use bytes below 0x80, which are always valid UTF-8;
        // even rounds use arbitrary bytes, which are often invalid and make dump() throw.
        std::string s(rng() % 12, '\0');
        for (char& c : s)
            c = char(i % 2 ? rng() % 0x80 : rng()); // half of them pure ASCII
        std::string expected;
        bool refused = false;
        try {
            expected = nlohmann::json(s).dump();
        } catch (const nlohmann::json::type_error&) {
            // Only noted here, so that escapedText runs outside the try block and its own
            // type_error cannot be mistaken for the library's.
            refused = true;
        }
        if (refused) {
            EXPECT_THROW(escapedText(s), nlohmann::json::type_error);
        } else {
            ASSERT_EQ(escapedText(s), expected);
        }
    }
}
