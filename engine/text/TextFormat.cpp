/*
 * Fills "{index,alignment:format}" placeholders in a template from a list of typed arguments.
 * Format walks the template once and copies literal text; at a brace, ReadPlaceholder parses the
 * parts, FormatOne turns the argument into text and AppendAligned pads it. For numbers, ReadSpec
 * first reduces the format part to a NumberSpec, which FormatInteger or FormatFloating carries out
 * with the NumberText functions. The helpers report trouble as nullopt, and Format then gives up
 * through Fail, so a caller gets either the full result or the untouched template.
 */
#include "engine/text/TextFormat.h"

#include <algorithm>
#include <optional>

#include "engine/log/Log.h"
#include "engine/text/NumberText.h"
#include "engine/text/StringHelpers.h"

namespace engine {
namespace {

struct Placeholder {
    std::size_t index = 0;
    // Minimum width in characters: positive pads on the left, negative on the right, and 0 not at
    // all.
    int alignment = 0;
    // A view into the template, so it is valid only as long as the template's text is.
    std::string_view formatPart;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of decimal digits, capped so that absurd widths or indexes cannot overflow.
std::optional<std::size_t> ReadNumber(std::string_view text, std::size_t& pos) {
    if (pos >= text.size() || !IsDigit(text[pos])) return std::nullopt;
    std::size_t value = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        value = value * 10 + static_cast<std::size_t>(text[pos] - '0');
        // Checked after each digit, so `value` is at most 1000000 before the next multiplication
        // and cannot wrap. On failure `pos` stays inside the number, which is harmless because the
        // caller gives up on the template.
        if (value > 1000000) return std::nullopt;
    }
    return value;
}

void SkipSpaces(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
}

// Reads "index[,alignment][:formatPart]}" starting just after the opening brace.
std::optional<Placeholder> ReadPlaceholder(std::string_view format, std::size_t& pos) {
    Placeholder placeholder;
    // No spaces are skipped before the index, so "{ 0}" is malformed, whereas "{0 , -5 :N2}" is
    // accepted.
    const auto index = ReadNumber(format, pos);
    if (!index) return std::nullopt;
    placeholder.index = *index;
    SkipSpaces(format, pos);
    if (pos < format.size() && format[pos] == ',') {
        ++pos;
        SkipSpaces(format, pos);
        const bool left = pos < format.size() && format[pos] == '-';
        if (left) ++pos;
        const auto width = ReadNumber(format, pos);
        // Bounds the padding one placeholder can add, and keeps the value well inside int for the
        // cast and the negation.
        if (!width || *width > 1000) return std::nullopt;
        placeholder.alignment = left ? -static_cast<int>(*width) : static_cast<int>(*width);
        SkipSpaces(format, pos);
    }
    if (pos < format.size() && format[pos] == ':') {
        // Spaces after the colon belong to the format part. The scan also stops at '{', so a
        // nested "{0:{1}}" fails the closing-brace test below instead of being half read.
        const std::size_t start = ++pos;
        while (pos < format.size() && format[pos] != '}' && format[pos] != '{') ++pos;
        placeholder.formatPart = format.substr(start, pos - start);
    }
    if (pos >= format.size() || format[pos] != '}') return std::nullopt;
    ++pos;
    return placeholder;
}

enum class SpecKind { Default, Grouped, Fixed, Padded, Pattern };

struct NumberSpec {
    SpecKind kind = SpecKind::Default;
    int decimals = 0;
    // Counts whole-number digits only, without the sign, the point or the decimals.
    int minDigits = 1;
};

std::optional<NumberSpec> ReadSpec(std::string_view formatPart) {
    NumberSpec result;
    if (formatPart.empty()) return result;
    const char letter = formatPart.front();
    if (letter == 'N' || letter == 'n' || letter == 'F' || letter == 'f' || letter == 'D' || letter == 'd') {
        std::string_view digits = formatPart.substr(1);
        // The count used when none is given: "N" and "F" mean two decimals, "D" means at least one
        // digit.
        int count = (letter == 'D' || letter == 'd') ? 1 : 2;
        if (!digits.empty()) {
            // With one or two plain digits guaranteed here, and the empty case left out above,
            // std::stoi cannot throw.
            if (digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
            count = std::stoi(std::string(digits));
        }
        if (letter == 'N' || letter == 'n') result.kind = SpecKind::Grouped, result.decimals = count;
        if (letter == 'F' || letter == 'f') result.kind = SpecKind::Fixed, result.decimals = count;
        if (letter == 'D' || letter == 'd') result.kind = SpecKind::Padded, result.minDigits = count;
        return result;
    }
    // Digit patterns: zeros, then optionally a point and zeros ("0.", "0.00", "000").
    const std::size_t point = formatPart.find('.');
    // With no point, `point` is npos and substr takes the whole part.
    const std::string_view whole = formatPart.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : formatPart.substr(point + 1);
    const auto isZero = [](char c) { return c == '0'; };
    // all_of is true for an empty range, so either side of the point may be missing: ".00" means
    // two decimals and "0." means none. Any character other than '0' makes the format unsupported.
    if (!std::all_of(whole.begin(), whole.end(), isZero) || !std::all_of(fraction.begin(), fraction.end(), isZero))
        return std::nullopt;
    // The same bound that ToFixed clamps its decimals to.
    if (whole.size() > 30 || fraction.size() > 30) return std::nullopt;
    result.kind = SpecKind::Pattern;
    // At least one digit, so that ".00" still shows a 0 before the point.
    result.minDigits = std::max<int>(1, static_cast<int>(whole.size()));
    result.decimals = static_cast<int>(fraction.size());
    return result;
}

// Pads the whole-number digits of `text` (after an optional sign) to `minDigits`.
std::string PadWholeDigits(std::string text, int minDigits) {
    const std::size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
    std::size_t end = text.find('.');
    if (end == std::string::npos) end = text.size();
    const int have = static_cast<int>(end - start);
    // Zeros go in behind the sign: "-5" at three digits becomes "-005".
    if (have < minDigits) text.insert(start, static_cast<std::size_t>(minDigits - have), '0');
    return text;
}

template <class I>
std::optional<std::string> FormatInteger(I value, const NumberSpec& formatPart) {
    switch (formatPart.kind) {
        case SpecKind::Default: return ToInvariantString(value);
        case SpecKind::Grouped: return FormatNumberN(value, formatPart.decimals);
        case SpecKind::Fixed: {
            // An integer has nothing to round, so its exact text gets a point and zeros.
            std::string text = ToInvariantString(value);
            if (formatPart.decimals > 0) text += "." + std::string(static_cast<std::size_t>(formatPart.decimals), '0');
            return text;
        }
        case SpecKind::Padded: return PadWholeDigits(ToInvariantString(value), formatPart.minDigits);
        case SpecKind::Pattern: {
            std::string text = ToInvariantString(value);
            if (formatPart.decimals > 0) text += "." + std::string(static_cast<std::size_t>(formatPart.decimals), '0');
            // The decimals are added first because padding counts only up to the point: 7 with
            // "000.00" goes from "7.00" to "007.00".
            return PadWholeDigits(std::move(text), formatPart.minDigits);
        }
    }
    return std::nullopt;
}

template <class F>
std::optional<std::string> FormatFloating(F value, const NumberSpec& formatPart) {
    switch (formatPart.kind) {
        case SpecKind::Default: return ToInvariantString(value);
        case SpecKind::Grouped: return FormatNumberN(value, formatPart.decimals);
        case SpecKind::Fixed: return ToFixed(value, formatPart.decimals);
        // The D format is for integers only; nullopt here makes the whole Format call fail.
        case SpecKind::Padded: return std::nullopt;
        case SpecKind::Pattern: return PadWholeDigits(ToFixed(value, formatPart.decimals), formatPart.minDigits);
    }
    return std::nullopt;
}

// nullopt when the formatPart does not apply to the argument.
std::optional<std::string> FormatOne(const FormatArg& arg, std::string_view specText) {
    const auto& value = arg.Get();
    // Text and bools return before the format part is read, so whatever stands after the colon is
    // ignored for them and cannot fail.
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* flag = std::get_if<bool>(&value)) return std::string(BoolText(*flag));
    const auto formatPart = ReadSpec(specText);
    if (!formatPart) return std::nullopt;
    if (const auto* i = std::get_if<std::int32_t>(&value)) return FormatInteger(*i, *formatPart);
    if (const auto* l = std::get_if<std::int64_t>(&value)) return FormatInteger(*l, *formatPart);
    if (const auto* f = std::get_if<float>(&value)) return FormatFloating(*f, *formatPart);
    if (const auto* d = std::get_if<double>(&value)) return FormatFloating(*d, *formatPart);
    return std::nullopt;
}

void AppendAligned(std::string& out, const std::string& text, int alignment) {
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    // Counted in code points, not bytes, so that "é", two bytes long, takes up one place of the
    // width. Text longer than the width is not cut.
    const std::size_t length = CodePointCount(text);
    const std::size_t padding = length < width ? width - length : 0;
    if (alignment > 0) out.append(padding, ' ');
    out += text;
    if (alignment < 0) out.append(padding, ' ');
}

std::string Fail(std::string_view format, const std::string& reason) {
    LogError("Format error in \"" + std::string(format) + "\": " + reason);
    // The template comes back with its braces as written, and whatever was already built is
    // dropped.
    return std::string(format);
}

}  // namespace

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t pos = 0;
    while (pos < format.size()) {
        const char c = format[pos];
        // Outside a placeholder a '}' must be doubled; a single one is an error, not literal text.
        if (c == '}') {
            if (pos + 1 < format.size() && format[pos + 1] == '}') {
                out.push_back('}');
                pos += 2;
                continue;
            }
            return Fail(format, "unmatched '}' at position " + ToInvariantString(static_cast<std::int64_t>(pos)));
        }
        if (c != '{') {
            // Copying byte by byte keeps UTF-8 intact, as the bytes of a multi-byte character
            // never equal a brace.
            out.push_back(c);
            ++pos;
            continue;
        }
        if (pos + 1 < format.size() && format[pos + 1] == '{') {
            out.push_back('{');
            pos += 2;
            continue;
        }
        // Kept for the error message, since ReadPlaceholder moves `pos` even when it fails.
        const std::size_t start = pos;
        ++pos;
        const auto placeholder = ReadPlaceholder(format, pos);
        if (!placeholder)
            return Fail(format, "malformed placeholder at position " + ToInvariantString(static_cast<std::int64_t>(start)));
        // Guards the indexing below. The reverse is not checked: arguments that no placeholder
        // names are ignored, and one argument may be used several times.
        if (placeholder->index >= args.size())
            return Fail(format, "placeholder {" + ToInvariantString(static_cast<std::int64_t>(placeholder->index)) +
                                    "} has no argument (" + ToInvariantString(static_cast<std::int64_t>(args.size())) +
                                    " given)");
        const auto text = FormatOne(args.begin()[placeholder->index], placeholder->formatPart);
        if (!text) return Fail(format, "unsupported format \"" + std::string(placeholder->formatPart) + "\"");
        // The argument's text goes straight to the output and is not scanned, so braces inside it
        // stay as they are. The double 1234.5 with "{0,8:N1}" becomes "1,234.5", seven characters,
        // and gets one space in front.
        AppendAligned(out, *text, placeholder->alignment);
    }
    return out;
}

}  // namespace engine
