#pragma once
// One event parameter value: a 32- or 64-bit integer, a double, a bool or a text. Built from
// any of those (floats widen to double, other integers by size), so callers write plain values.
// Text() is the value's text form as the cloud SDK receives it: integers in digits, doubles in
// their shortest invariant digits, booleans "True"/"False", texts as they are.
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <string>
#include <string_view>
#include <variant>

class AnalyticsValue {
public:
    using Variant = std::variant<std::int32_t, std::int64_t, double, bool, std::string>;

    AnalyticsValue() : _value(std::string()) {}
    AnalyticsValue(const char* text) : _value(std::string(text != nullptr ? text : "")) {}
    AnalyticsValue(std::string_view text) : _value(std::string(text)) {}
    AnalyticsValue(const std::string& text) : _value(text) {}
    AnalyticsValue(std::string&& text) : _value(std::move(text)) {}
    AnalyticsValue(float value) : _value(static_cast<double>(value)) {}
    AnalyticsValue(double value) : _value(value) {}
    template <std::integral T>
    AnalyticsValue(T value) {
        if constexpr (std::same_as<T, bool>) {
            _value = value;
        } else if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
            _value = static_cast<std::int32_t>(value);
        } else if constexpr (std::is_unsigned_v<T> && sizeof(T) < 4) {
            _value = static_cast<std::int32_t>(value);
        } else if constexpr (std::is_unsigned_v<T>) {
            // Beyond the int64 range an unsigned count saturates rather than turning negative.
            constexpr auto max = static_cast<std::uint64_t>(INT64_MAX);
            _value = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) > max ? max : static_cast<std::uint64_t>(value));
        } else {
            _value = static_cast<std::int64_t>(value);
        }
    }

    const Variant& Value() const { return _value; }
    std::string Text() const;
    // Appends the value as JSON (a non-finite double as null, texts escaped, bad UTF-8 replaced).
    void AppendJson(std::string& out) const;

    friend bool operator==(const AnalyticsValue&, const AnalyticsValue&) = default;

private:
    Variant _value;
};

// Appends `text` as a JSON string: quotes, backslashes and control characters escaped, malformed
// UTF-8 written as U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);
