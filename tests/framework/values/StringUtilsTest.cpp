/*
 * Tests three text conversions: names to snake case, large numbers to a short form with a letter,
 * and struck-through text. They are called as plain functions without a runtime, so TEST is
 * enough. The first two are driven by tables of input and expected text, and the last test fixes
 * the constants that the number format builds on.
 */
#include "framework/values/StringUtils.h"

#include <limits>

#include "tests/framework/values/ValuesTestSupport.h"

namespace {

TEST(StringUtils, ToSnakeCase) {
    // A run of capitals stays together, and its last capital starts a new word when a small letter
    // follows: "ABTest" splits before the T, "HUD" not at all. Digits stay with the word before
    // them, as in "level10_screen", and a space turns into the separator.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"CommonGameScreen", "common_game_screen"},
        {"HUDScreen2", "hud_screen2"},
        {"", ""},
        {"ChestPopup", "chest_popup"},
        {"WinScreen", "win_screen"},
        {"HUD", "hud"},
        {"Level10Screen", "level10_screen"},
        {"ABTest", "ab_test"},
        {"shopScreen", "shop_screen"},
        {"X", "x"},
        {"Popup 42", "popup_42"},
        {"_Result", "_result"},  // not at position 0, so it gets the separator
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtils::ToSnakeCase(c.in), c.out) << c.in;
}

TEST(StringUtils, BigNumberToString) {
    // From the start value on, the number is divided by 1000 until it is below 1000: 1234567
    // becomes 1.234567 after two divisions, so "1.23M". One division shows one decimal, more show
    // two. The letter is settled before the rounding, so 999999 is 999.999 after one division and
    // prints as "1,000.0K", not "1.00M".
    const struct {
        float target;
        const char* text;
    } cases[] = {
        {999, "999"},           {1000, "1.0K"},        {12345, "12.3K"},     {999999, "1,000.0K"},
        {1000000, "1.00M"},     {1234567, "1.23M"},    {1e9f, "1.00B"},      {0, "0"},
        {12250, "12.3K"},       // a tie goes away from zero
        {1005000, "1.01M"},     // 1.005 read from its decimal digits
        {4e12f, "4.00T"},       {3e15f, "3.00Q"},      {5e18f, "5.00E"},     {6e21f, "6.00Z"},
        {7e24f, "7.00Y"},       {8e27f, "8.00G"},
        {1e33f, "1,000.00G"},   // nine or more divisions take "G"
        {1e12f, "1,000.00B"},   // 1e12f is 999999995904: below 1000 after three divisions
        {-5000, "-5,000"},      {999.6f, "1,000"},     // below the start value: grouped whole number
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtils::BigNumberToString(c.target, 1000), c.text) << c.text;
    EXPECT_EQ(StringUtils::BigNumberToString(1234567, 1000), "1.23M");
    // The second argument is the value where shortening starts; 50000 lies below 100000 and stays
    // a grouped whole number.
    EXPECT_EQ(StringUtils::BigNumberToString(50000, 100000), "50,000");
    EXPECT_EQ(StringUtils::BigNumberToString(2147483647, 1000), "2.15B");
}

TEST(StringUtils, StrikeThroughPerCodePoint) {
    // The bytes CC B6 are the combining stroke U+0336 in UTF-8. The literal is split before the b
    // because a hex escape takes in all hex digits that follow, and b is one.
    EXPECT_EQ(StringUtils::StrikeThrough("ab"), "a\xCC\xB6" "b\xCC\xB6");
    // A character of two bytes and one of three: the stroke must follow the last byte of each, or
    // the UTF-8 would be broken.
    EXPECT_EQ(StringUtils::StrikeThrough("\xC3\xA9\xE2\x82\xAC"), "\xC3\xA9\xCC\xB6\xE2\x82\xAC\xCC\xB6");
    EXPECT_EQ(StringUtils::StrikeThrough(""), "");
}

TEST(StringUtils, Constants) {
    EXPECT_EQ(StringUtils::SnakeCaseSeparator, "_");
    EXPECT_EQ(StringUtils::LowDecimalFormat, "N0");
    EXPECT_EQ(StringUtils::BigNumberStep, 1000.0);
    EXPECT_EQ(StringUtils::ShortNotations.size(), 10u);
    // The number of divisions is the index into this table, so the last index, 9, serves nine
    // divisions or more.
    EXPECT_EQ(StringUtils::ShortNotations[9], "G");
}

}  // namespace
