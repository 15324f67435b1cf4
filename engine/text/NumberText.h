#pragma once
// Number <-> text in one fixed culture, whatever the process locale: invariant digits with a
// "." decimal point for general text and parsing, and the "en-CA" group form ("," every three
// digits) for the N formats. Rounding to a number of decimals is done on the decimal digits,
// half away from zero. A 32-bit float is rounded from its 7 significant digits (so 999.999f
// is 999.9990, not 999.99896...), a double from its shortest round-trip digits.
// Pure functions; never throw; no locale or printf-family call is involved.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Shortest digits that read back to the same value; plain decimal notation below 1e15 in
// magnitude, "1E+15" style above. NaN -> "NaN", infinities -> "Infinity" / "-Infinity";
// negative zero -> "0".
std::string ToInvariantString(float value);
std::string ToInvariantString(double value);
std::string ToInvariantString(std::int32_t value);
std::string ToInvariantString(std::int64_t value);
std::string_view BoolText(bool value);

// Fixed decimals with a point, no grouping ("F5"). decimals is clamped to 0..30.
std::string ToFixed(float value, int decimals);
std::string ToFixed(double value, int decimals);

// "N<decimals>" in en-CA: "1,234.50". decimals is clamped to 0..30.
std::string FormatNumberN(float value, int decimals);
std::string FormatNumberN(double value, int decimals);
std::string FormatNumberN(std::int32_t value, int decimals);
std::string FormatNumberN(std::int64_t value, int decimals);

// Invariant parsing of the whole text (surrounding white space allowed, nothing else).
bool TryParseInt(std::string_view text, std::int32_t& out);
bool TryParseInt64(std::string_view text, std::int64_t& out);
// Accepts decimal and exponent forms and "NaN", "Infinity", "-Infinity"; out-of-range is a failure.
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);
// "True" / "False", case-insensitive.
bool TryParseBool(std::string_view text, bool& out);

}  // namespace engine
