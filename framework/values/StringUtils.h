#pragma once
// Text helpers for names and numbers shown to the player. Numbers are written in the en-CA
// form ("," groups, "." decimals) whatever the process locale.
#include <array>
#include <string>
#include <string_view>

class StringUtils {
public:
    inline static const std::string SnakeCaseSeparator = "_";
    inline static const std::string LowDecimalFormat = "N0";
    static constexpr double BigNumberStep = 1000.0;
    inline static const std::array<std::string, 10> ShortNotations = {"", "K", "M", "B", "T", "Q", "E", "Z", "Y", "G"};

    // "CommonGameScreen" -> "common_game_screen", "HUDScreen2" -> "hud_screen2".
    static std::string ToSnakeCase(std::string_view text);
    // Below startValue: a grouped whole number ("N0"). Otherwise divided by 1000 until below
    // 1000 and written with one decimal after one division, two after more, plus the suffix
    // of the division count ("12.3K", "1.23M"). NaN and infinities are written as such.
    static std::string BigNumberToString(float target, float startValue);
    static std::string BigNumberToString(int target, float startValue);
    // Each code point followed by U+0336 (combining long stroke overlay).
    static std::string StrikeThrough(std::string_view text);
};
