// Money texts are reward ids and analytics values: pinned digit for digit, whatever the size.
#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include "framework/currencies/MoneyText.h"

namespace {

struct TextCase {
    float value;
    const char* text;
};

TEST(MoneyTextTest, WholeNumbersInFullFractionsInTheirShortestDigitsNeverAnExponent) {
    for (const TextCase c : {TextCase{0, "0"}, TextCase{-0.0f, "0"}, TextCase{10, "10"}, TextCase{-12.75f, "-12.75"},
                             TextCase{2.5f, "2.5"}, TextCase{0.1f, "0.1"}, TextCase{1e-7f, "0.0000001"},
                             TextCase{1234567, "1234567"}, TextCase{1e7f, "10000000"}, TextCase{16777217.0f, "16777216"},
                             TextCase{3e9f, "3000000000"}, TextCase{1e15f, "1000000000000000"},
                             TextCase{1e20f, "100000000000000000000"}, TextCase{123456789.0f, "123456790"},
                             TextCase{std::numeric_limits<float>::infinity(), "Infinity"},
                             TextCase{std::numeric_limits<float>::quiet_NaN(), "NaN"}}) {
        EXPECT_EQ(MoneyText(c.value), c.text) << c.text;
    }
}

TEST(MoneyTextTest, TheProcessLocaleDoesNotChangeTheText) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // A comma-decimal locale when the machine has one; the text must not change either way.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"}) {
        if (std::setlocale(LC_ALL, name) == nullptr) continue;
        EXPECT_EQ(MoneyText(1234.5f), "1234.5") << name;
    }
    std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
