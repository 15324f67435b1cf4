#pragma once
// Composite formatting: "{0}", "{1,-6}", "{0:N2}", "{0:F5}", "{0:0.}", with "{{" and "}}" as
// literal braces. Formats are content (and may come from translators), so a malformed format
// or a placeholder beyond the arguments never throws: it logs one error line and the format
// text is returned as it is. Player text must only ever be an argument, never the format.
// Numbers follow engine/text/NumberText.h (invariant digits, en-CA grouping for N).
// Format parts: N<d> grouped, F<d> fixed, D<d> zero-padded integers, "0", "0.", "0.00"
// whole-digit patterns; a format part on a string or bool argument is ignored.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class FormatArg {
public:
    using Value = std::variant<std::string, std::int32_t, std::int64_t, float, double, bool>;

    FormatArg(const char* text) : _value(std::string(text ? text : "")) {}
    FormatArg(std::string_view text) : _value(std::string(text)) {}
    FormatArg(const std::string& text) : _value(text) {}
    FormatArg(std::string&& text) : _value(std::move(text)) {}
    FormatArg(float value) : _value(value) {}
    FormatArg(double value) : _value(value) {}
    template <std::integral T>
    FormatArg(T value) {
        if constexpr (std::same_as<T, bool>) {
            _value = value;
        } else if constexpr (std::same_as<T, char>) {
            _value = std::string(1, value);
        } else if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
            _value = static_cast<std::int32_t>(value);
        } else {
            _value = static_cast<std::int64_t>(value);
        }
    }

    const Value& Get() const { return _value; }

private:
    Value _value;
};

std::string Format(std::string_view format, std::initializer_list<FormatArg> args = {});

template <class... Args>
    requires(sizeof...(Args) > 0)
std::string Format(std::string_view format, const Args&... args) {
    return Format(format, {FormatArg(args)...});
}

}  // namespace engine
