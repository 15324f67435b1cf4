/*
 * Reads single fields out of a JSON record into typed variables, and builds the JSON form of texts
 * and floats. Each Read finds the field, checks its type and range, and writes the target only
 * once the value has passed. Otherwise the target stays as the caller set it and a note is
 * appended, so callers fill in defaults first and can chain calls on one problems string.
 */
#include "framework/statistics/SavedRecordFields.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace SavedRecordFields {
namespace {

// Returns a pointer into the record, valid only while the record lives unchanged; null stands for
// a missing field or a record that is not an object.
const nlohmann::json* Find(const nlohmann::json& record, const char* name) {
    if (!record.is_object()) return nullptr;
    const auto it = record.find(name);
    return it == record.end() ? nullptr : &*it;
}

// Two bad fields give a text such as "'Time' is not a number, 'IsWin' is not true or false".
void Note(std::string& problems, const char* name, const char* what) {
    if (!problems.empty()) problems += ", ";
    problems += "'";
    problems += name;
    problems += "' ";
    problems += what;
}

}  // namespace

void Read(const nlohmann::json& record, const char* name, int& out, std::string& problems) {
    const nlohmann::json* value = Find(record, name);
    if (value == nullptr) return;
    // Tested first because is_number_integer is also true for unsigned values, and one above the
    // signed 64-bit range would turn negative when read as int64.
    if (value->is_number_unsigned()) {
        const auto whole = value->get<std::uint64_t>();
        if (whole <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            out = static_cast<int>(whole);
            return;
        }
    } else if (value->is_number_integer()) {
        const auto whole = value->get<std::int64_t>();
        if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(whole);
            return;
        }
    } else if (value->is_number_float()) {
        // 12.5 is refused, and so is 3e9, which is whole but larger than an int can hold.
        const double real = value->get<double>();
        // A writer that stored 12 as 12.0 still means a whole number.
        if (std::isfinite(real) && real == std::floor(real) && real >= std::numeric_limits<int>::min() &&
            real <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(real);
            return;
        }
        Note(problems, name, "is not a whole 32-bit number");
        return;
    } else {
        Note(problems, name, "is not a number");
        return;
    }
    // Reached only from the two integer branches when the value does not fit, for example
    // 3000000000.
    Note(problems, name, "is beyond 32 bits");
}

void Read(const nlohmann::json& record, const char* name, float& out, std::string& problems) {
    const nlohmann::json* value = Find(record, name);
    if (value == nullptr) return;
    if (!value->is_number()) {
        Note(problems, name, "is not a number");
        return;
    }
    const double real = value->get<double>();
    constexpr double largest = std::numeric_limits<float>::max();
    // Decimals written for the largest float read back a little above it and still round to
    // it; from half a step beyond (2^103) they would round to infinity.
    const double roundsToInfinity = largest + 0x1p103;
    if (!std::isfinite(real) || std::abs(real) >= roundsToInfinity) {
        Note(problems, name, "is not a finite number");
        return;
    }
    // Values between the largest float and the rounding limit are set to the largest float with
    // their sign, because converting a double outside the float range is undefined.
    out = std::abs(real) > largest ? static_cast<float>(std::copysign(largest, real)) : static_cast<float>(real);
}

void Read(const nlohmann::json& record, const char* name, bool& out, std::string& problems) {
    const nlohmann::json* value = Find(record, name);
    if (value == nullptr) return;
    if (!value->is_boolean()) {
        Note(problems, name, "is not true or false");
        return;
    }
    out = value->get<bool>();
}

void Read(const nlohmann::json& record, const char* name, std::optional<std::string>& out, std::string& problems) {
    const nlohmann::json* value = Find(record, name);
    if (value == nullptr) return;
    // An explicit null clears a text the target already had, while a missing field leaves it
    // alone.
    if (value->is_null()) {
        out.reset();
        return;
    }
    if (!value->is_string()) {
        Note(problems, name, "is not a text");
        return;
    }
    out = value->get<std::string>();
}

nlohmann::json Text(const std::optional<std::string>& text) { return text ? nlohmann::json(*text) : nlohmann::json(nullptr); }

nlohmann::json Number(float value) {
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    // Starts as the widened float, so there is a usable value even if formatting fails.
    double shortest = value;
    // For 0.3f the digits are "0.3", parsed here as the double 0.3; widening the float directly
    // would give about 0.3000000119.
    if (written.ec == std::errc{}) std::from_chars(digits, written.ptr, shortest);
    // Near a rounding boundary the decimal could read back as the neighbouring float.
    return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

}  // namespace SavedRecordFields
