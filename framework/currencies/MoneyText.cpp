#include "framework/currencies/MoneyText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/text/NumberText.h"

std::string MoneyText(float value) {
    if (!std::isfinite(value)) return engine::ToInvariantString(value);
    if (value == 0.0f) return "0";
    // Scientific form gives the shortest round-trip digits and their exponent; they are then
    // placed around the decimal point by hand.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc{}) return engine::ToInvariantString(value);
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    for (const char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.') digits += c;
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    // The decimal point stands after `pointAt` digits (negative: zeros come first).
    const int pointAt = exponent + 1;
    std::string result = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    if (pointAt <= 0) {
        result += "0.";
        result.append(static_cast<std::size_t>(-pointAt), '0');
        result += digits;
    } else if (pointAt >= count) {
        result += digits;
        result.append(static_cast<std::size_t>(pointAt - count), '0');
    } else {
        result += digits.substr(0, static_cast<std::size_t>(pointAt));
        result += '.';
        result += digits.substr(static_cast<std::size_t>(pointAt));
    }
    return result;
}
