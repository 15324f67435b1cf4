/*
 * Turns numbers into text and back without consulting the locale. Fixed and grouped output goes
 * through DecimalDigits: a DigitsOf overload fills it, then Render rounds it with RoundToDecimals
 * and lays out sign, whole part and fraction. NaN and the infinities are caught before that step,
 * because DecimalDigits has no form for them. General text skips the digit form and comes straight
 * from std::to_chars. The parsers trim first, insist that the whole text is used up, and write to
 * `out` only on success.
 */
#include "engine/text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/text/StringHelpers.h"

namespace engine {
namespace {

constexpr int MaxDecimals = 30;

// A finite value as decimal digits: value = 0.d1 d2 d3 ... x 10^pointPos, so the first
// pointPos digits are the whole part. No digits means zero.
struct DecimalDigits {
    bool negative = false;
    // Trailing zeros may be missing, so a position past the end counts as '0': 1500.0 is held as
    // "15" with pointPos 4, while the integer 1500 keeps all of "1500".
    std::string digits;
    // Zero or negative when the value is below 1: 0.5 has pointPos 0, and 0.05 is "5" with
    // pointPos -1.
    int pointPos = 0;
};

// Reads the output of std::to_chars in scientific form ("-1.234500e+05").
DecimalDigits FromScientific(std::string_view text) {
    DecimalDigits result;
    std::size_t pos = 0;
    if (pos < text.size() && text[pos] == '-') {
        result.negative = true;
        ++pos;
    }
    int exponent = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c >= '0' && c <= '9') {
            result.digits.push_back(c);
        } else if (c == 'e' || c == 'E') {
            // std::from_chars does not accept a leading '+', so it is stepped over; a '-' is left
            // for it to read.
            std::from_chars(text.data() + pos + 1 + (text[pos + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
            break;
        }
    }
    const auto firstNonZero = result.digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) {
        result.digits.clear();
        result.pointPos = 0;
        return result;
    }
    // to_chars writes exactly one digit before the point, and it is non-zero for non-zero values.
    result.pointPos = exponent + 1;
    const auto lastNonZero = result.digits.find_last_not_of('0');
    result.digits.resize(lastNonZero + 1);
    return result;
}

DecimalDigits DigitsOf(float value) {
    char buffer[64];
    // Six digits after the point and one before it make the seven significant digits a float is
    // rounded from.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6).ptr;
    return FromScientific(std::string_view(buffer, end - buffer));
}

DecimalDigits DigitsOf(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    return FromScientific(std::string_view(buffer, end - buffer));
}

DecimalDigits DigitsOf(std::int64_t value) {
    DecimalDigits result;
    result.negative = value < 0;
    // Negated as unsigned because the lowest int64 has no positive counterpart; negating it as a
    // signed value would overflow.
    const std::uint64_t magnitude =
        result.negative ? std::uint64_t(0) - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (magnitude == 0) return result;
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
    result.digits.assign(buffer, end);
    result.pointPos = static_cast<int>(result.digits.size());
    return result;
}

// Half away from zero on the decimal digits: the sign is kept aside, so rounding the
// magnitude up is rounding away from zero.
void RoundToDecimals(DecimalDigits& number, int decimals) {
    // `keep` is how many stored digits survive. 999.999f is "999999" with pointPos 3, so two
    // decimals keep 5; the sixth digit, '9', rounds up, the carry runs through all five nines, and
    // the result is "100000" with pointPos 4, shown as 1000.00.
    const int keep = number.pointPos + decimals;
    if (keep >= static_cast<int>(number.digits.size())) return;
    // The value is below a tenth of the last place shown, so it cannot round up: 0.004 at one
    // decimal has keep -1. At keep 0 the first digit still decides, which is how 0.05 becomes 0.1.
    if (keep < 0) {
        number.digits.clear();
        return;
    }
    const bool roundUp = number.digits[keep] >= '5';
    number.digits.resize(keep);
    if (!roundUp) return;
    int i = keep - 1;
    while (i >= 0 && number.digits[i] == '9') number.digits[i--] = '0';
    // The carry ran off the front, so a new leading '1' is added and the point moves one place
    // right. This also covers keep 0, where no digits are left to raise.
    if (i < 0) {
        number.digits.insert(number.digits.begin(), '1');
        ++number.pointPos;
    } else {
        ++number.digits[i];
    }
}

std::string Render(DecimalDigits number, int decimals, bool grouped) {
    // Without the lower bound a negative count would make RoundToDecimals round away digits of the
    // whole part.
    decimals = std::clamp(decimals, 0, MaxDecimals);
    RoundToDecimals(number, decimals);
    // Taken after rounding, so that a small negative value loses its sign too: -0.004 at two
    // decimals is "0.00", not "-0.00".
    const bool isZero = number.digits.find_first_not_of('0') == std::string::npos;

    std::string whole;
    if (number.pointPos <= 0 || isZero) {
        whole = "0";
    } else {
        whole = number.digits.substr(0, std::min<std::size_t>(number.pointPos, number.digits.size()));
        // Puts back whole-part zeros that are not stored: "15" with pointPos 4 becomes "1500".
        whole.append(number.pointPos - whole.size(), '0');
    }

    std::string result;
    if (number.negative && !isZero) result.push_back('-');
    if (grouped) {
        for (std::size_t i = 0; i < whole.size(); ++i) {
            // A comma goes in wherever the number of digits still to write is a multiple of three:
            // "1234567" gets one before '2' and one before '5'.
            if (i > 0 && (whole.size() - i) % 3 == 0) result.push_back(',');
            result.push_back(whole[i]);
        }
    } else {
        result += whole;
    }
    if (decimals > 0) {
        result.push_back('.');
        for (int i = 0; i < decimals; ++i) {
            const int index = number.pointPos + i;
            // Places outside the stored digits are zeros. For 0.05 at three decimals the indexes
            // are -1, 0 and 1, giving "0.050".
            const bool inside = !isZero && index >= 0 && index < static_cast<int>(number.digits.size());
            result.push_back(inside ? number.digits[index] : '0');
        }
    }
    return result;
}

template <class F>
bool NonFiniteText(F value, std::string& out) {
    if (std::isnan(value)) {
        out = "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out = value > 0 ? "Infinity" : "-Infinity";
        return true;
    }
    return false;
}

template <class F>
std::string InvariantText(F value) {
    std::string special;
    if (NonFiniteText(value, special)) return special;
    // Negative zero also compares equal to 0; std::to_chars would write it as "-0".
    if (value == 0) return "0";
    // Sized for the fixed form of tiny doubles: 5e-324 alone takes 326 characters.
    char buffer[512];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    std::string scientific(buffer, end);
    const auto e = scientific.find('e');
    int exponent = 0;
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0), scientific.data() + scientific.size(), exponent);
    // Only large exponents switch to the "E" form; small values such as 1e-20 stay in plain
    // decimals however many zeros that takes.
    if (exponent >= 15) {
        scientific[e] = 'E';
        return scientific;
    }
    end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    return std::string(buffer, end);
}

template <class F>
std::string FixedText(F value, int decimals, bool grouped) {
    std::string special;
    if (NonFiniteText(value, special)) return special;
    return Render(DigitsOf(value), decimals, grouped);
}

// Narrower than IsWhiteSpace: a no-break space around a number is not trimmed and makes the parse
// fail.
bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimView(std::string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return ToLowerAscii(a) == ToLowerAscii(b); }

template <class I>
bool ParseInteger(std::string_view text, I& out) {
    text = TrimView(text);
    // std::from_chars refuses '+', so one is removed here. It stays in front of a '-', so that
    // "+-5" fails instead of reading as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return false;
    I value{};
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping before the end is a failure as well, so "12abc" does not read as 12.
    if (ec != std::errc{} || ptr != text.data() + text.size()) return false;
    out = value;
    return true;
}

template <class F>
bool ParseFloating(std::string_view text, F& out) {
    text = TrimView(text);
    // The named values are matched before the '+' is removed, and the character filter below stops
    // letters other than 'e' and 'E'. "+NaN" is therefore refused, while "+Infinity" has its own
    // match.
    if (EqualsIgnoreCase(text, "NaN")) {
        out = std::numeric_limits<F>::quiet_NaN();
        return true;
    }
    if (EqualsIgnoreCase(text, "Infinity") || EqualsIgnoreCase(text, "+Infinity")) {
        out = std::numeric_limits<F>::infinity();
        return true;
    }
    if (EqualsIgnoreCase(text, "-Infinity")) {
        out = -std::numeric_limits<F>::infinity();
        return true;
    }
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return false;
    // from_chars also reads "inf" and "nan(...)"; only the spellings above are accepted.
    for (char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!allowed) return false;
    }
    F value{};
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc{} || ptr != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace

std::string ToInvariantString(float value) { return InvariantText(value); }
std::string ToInvariantString(double value) { return InvariantText(value); }

std::string ToInvariantString(std::int32_t value) {
    char buffer[16];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string ToInvariantString(std::int64_t value) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The view points at a string literal, so it stays valid for the whole run.
std::string_view BoolText(bool value) { return value ? "True" : "False"; }

// The float overloads must pass the value on as a float: widened to double first, it would be
// rounded from the double's digits instead of its own seven.
std::string ToFixed(float value, int decimals) { return FixedText(value, decimals, false); }
std::string ToFixed(double value, int decimals) { return FixedText(value, decimals, false); }

std::string FormatNumberN(float value, int decimals) { return FixedText(value, decimals, true); }
std::string FormatNumberN(double value, int decimals) { return FixedText(value, decimals, true); }
std::string FormatNumberN(std::int32_t value, int decimals) { return Render(DigitsOf(std::int64_t{value}), decimals, true); }
std::string FormatNumberN(std::int64_t value, int decimals) { return Render(DigitsOf(value), decimals, true); }

bool TryParseInt(std::string_view text, std::int32_t& out) { return ParseInteger(text, out); }
bool TryParseInt64(std::string_view text, std::int64_t& out) { return ParseInteger(text, out); }
bool TryParseFloat(std::string_view text, float& out) { return ParseFloating(text, out); }
bool TryParseDouble(std::string_view text, double& out) { return ParseFloating(text, out); }

bool TryParseBool(std::string_view text, bool& out) {
    text = TrimView(text);
    if (EqualsIgnoreCase(text, "True")) {
        out = true;
        return true;
    }
    if (EqualsIgnoreCase(text, "False")) {
        out = false;
        return true;
    }
    return false;
}

}  // namespace engine
