/*
 * Checks the text that numbers and booleans turn into, and the text that parses back into them.
 * Tables or single calls pair each input with its expected result, and the last test joins both
 * directions by sending floats through ToInvariantString and back through TryParseFloat. The tests
 * share only the two constants below, so a case can be added to one without affecting another.
 */
#include "engine/text/NumberText.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr float FloatNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float FloatInf = std::numeric_limits<float>::infinity();

// Shortest round trip means the fewest digits that still read back as the same float: 0.1f needs
// one decimal, while 16777216 keeps all eight digits. Negative zero loses its sign, and the
// largest float is expected with an exponent.
TEST(NumberText, InvariantFloatTextIsShortestRoundTripWithoutExponent) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {25.0f, "25"},          {12.5f, "12.5"},      {7.5f, "7.5"},         {0.1f, "0.1"},
        {-0.0f, "0"},           {-3.25f, "-3.25"},    {1e-7f, "0.0000001"}, {123456.7f, "123456.7"},
        {16777216.0f, "16777216"}, {3.4028235e38f, "3.4028235E+38"},     {FloatNaN, "NaN"},
        {FloatInf, "Infinity"}, {-FloatInf, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToInvariantString(c.value), c.text) << c.text;
}

TEST(NumberText, InvariantDoubleTextSwitchesToExponentAt1e15) {
    EXPECT_EQ(ToInvariantString(0.1), "0.1");
    EXPECT_EQ(ToInvariantString(999999999999999.0), "999999999999999");
    EXPECT_EQ(ToInvariantString(1e15), "1E+15");
    EXPECT_EQ(ToInvariantString(-2.5e20), "-2.5E+20");
    // This is the double just above 0.3, so it needs 17 digits; the text 0.3 would read back as a
    // different value.
    EXPECT_EQ(ToInvariantString(0.30000000000000004), "0.30000000000000004");
}

TEST(NumberText, IntegerAndBoolText) {
    EXPECT_EQ(ToInvariantString(std::int32_t{-2147483647 - 1}), "-2147483648");
    // 2^53 + 1 has no exact double, so a detour through double would end in 992 instead of 993.
    EXPECT_EQ(ToInvariantString(std::int64_t{9007199254740993}), "9007199254740993");
    EXPECT_EQ(BoolText(true), "True");
    EXPECT_EQ(BoolText(false), "False");
}

TEST(NumberText, GroupedFormatRoundsHalfAwayFromZeroOnDecimalDigits) {
    const struct {
        float value;
        int decimals;
        const char* text;
    } floats[] = {
        {999.999f, 1, "1,000.0"},  // 7 significant digits: 999.9990, not 999.9989...
        {12.25f, 1, "12.3"},       // a tie goes away from zero, not to even
        {-12.25f, 1, "-12.3"},
        {0.5f, 0, "1"},
        {2.5f, 0, "3"},
        {-0.4f, 0, "0"},           // no "-0"
        {1.005f, 2, "1.01"},       // binary 1.00499999 but decimal digits 1.005000
        {1234567.0f, 2, "1,234,567.00"},
        {123.0f, 0, "123"},
        {999.0f, 0, "999"},
        {1000.0f, 0, "1,000"},
        {0.0f, 2, "0.00"},
        {123456789.0f, 0, "123,456,800"},  // a float has 7 significant digits
        {FloatNaN, 1, "NaN"},
    };
    for (const auto& c : floats) EXPECT_EQ(FormatNumberN(c.value, c.decimals), c.text) << c.text;

    // The stored double lies just below 1.005, but its shortest decimal digits are a tie, which
    // goes away from zero to 1.01.
    EXPECT_EQ(FormatNumberN(1.005, 2), "1.01");
    EXPECT_EQ(FormatNumberN(-1234567.891, 1), "-1,234,567.9");
    EXPECT_EQ(FormatNumberN(std::int32_t{1234567}, 0), "1,234,567");
    EXPECT_EQ(FormatNumberN(std::int32_t{-100}, 2), "-100.00");
    // The smallest 64-bit value has no positive counterpart, so the formatter cannot simply negate
    // it before grouping the digits.
    EXPECT_EQ(FormatNumberN(std::int64_t{-9223372036854775807 - 1}, 0), "-9,223,372,036,854,775,808");
}

TEST(NumberText, FixedDecimals) {
    EXPECT_EQ(ToFixed(1.23456789, 5), "1.23457");
    EXPECT_EQ(ToFixed(0.000001, 5), "0.00000");
    // A negative value that rounds to zero loses its minus sign.
    EXPECT_EQ(ToFixed(-0.000004, 5), "0.00000");
    EXPECT_EQ(ToFixed(1234567.0, 1), "1234567.0");
    EXPECT_EQ(ToFixed(0.125f, 2), "0.13");
    EXPECT_EQ(ToFixed(99.996f, 2), "100.00");
    EXPECT_EQ(ToFixed(3.0, 0), "3");
}

TEST(NumberText, ParsingIsInvariantAndWhole) {
    std::int32_t i = 7;
    EXPECT_TRUE(TryParseInt(" 42 ", i));
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(TryParseInt("+5", i));
    EXPECT_EQ(i, 5);
    EXPECT_TRUE(TryParseInt("-2147483648", i));
    EXPECT_EQ(i, -2147483647 - 1);
    for (const char* bad : {"", " ", "2147483648", "12a", "1,000", "1.0", "--1", "+-1"}) {
        // Set again for each text, so that a value written by one failed parse cannot hide or
        // cause a failure in the next.
        i = 7;
        EXPECT_FALSE(TryParseInt(bad, i)) << bad;
        EXPECT_EQ(i, 7) << "a failed parse leaves the output alone: " << bad;
    }

    float f = 0;
    EXPECT_TRUE(TryParseFloat("12.5", f));
    EXPECT_EQ(f, 12.5f);
    EXPECT_TRUE(TryParseFloat("-1e3", f));
    EXPECT_EQ(f, -1000.0f);
    EXPECT_TRUE(TryParseFloat(".5", f));
    EXPECT_EQ(f, 0.5f);
    EXPECT_TRUE(TryParseFloat("Infinity", f));
    EXPECT_TRUE(std::isinf(f));
    EXPECT_TRUE(TryParseFloat("NaN", f));
    EXPECT_TRUE(std::isnan(f));
    // 1e99 exceeds the float range. The C function strtof accepts inf, nan(1) and 0x10, so a
    // parser built on it must refuse them itself.
    for (const char* bad : {"", "12,5", "inf", "nan(1)", "1e99", "0x10", "1.2.3", "abc"}) EXPECT_FALSE(TryParseFloat(bad, f)) << bad;

    bool b = false;
    EXPECT_TRUE(TryParseBool("true", b));
    EXPECT_TRUE(b);
    // b is true at this point, so the next check also proves that false was written.
    EXPECT_TRUE(TryParseBool("FALSE", b));
    EXPECT_FALSE(b);
    EXPECT_FALSE(TryParseBool("1", b));
    EXPECT_FALSE(TryParseBool("yes", b));
}

TEST(NumberText, TextReadsBackToTheSameFloat) {
    for (float value : {0.1f, 1.0f / 3.0f, 123.456f, 1e-30f, 7e14f, -2.75e-5f, 16777215.0f}) {
        float back = 0;
        ASSERT_TRUE(TryParseFloat(ToInvariantString(value), back)) << ToInvariantString(value);
        EXPECT_EQ(back, value) << ToInvariantString(value);
    }
}

}  // namespace
}  // namespace engine
