/*
 * Writes one parameter value as plain text or as JSON. AppendJson treats texts, booleans and
 * doubles itself, because their JSON form can differ from Text(), and AppendJsonString does the
 * quoting and escaping.
 */
#include "ads/analytics/AnalyticsValue.h"

#include <cmath>

#include "engine/text/NumberText.h"
#include "engine/text/StringHelpers.h"

std::string AnalyticsValue::Text() const {
    struct Visitor {
        std::string operator()(std::int32_t value) const { return engine::ToInvariantString(value); }
        std::string operator()(std::int64_t value) const { return engine::ToInvariantString(value); }
        std::string operator()(double value) const { return engine::ToInvariantString(value); }
        std::string operator()(bool value) const { return std::string(engine::BoolText(value)); }
        std::string operator()(const std::string& value) const { return value; }
    };
    return std::visit(Visitor{}, _value);
}

void AnalyticsValue::AppendJson(std::string& out) const {
    if (const auto* text = std::get_if<std::string>(&_value)) {
        AppendJsonString(out, *text);
    } else if (const auto* flag = std::get_if<bool>(&_value)) {
        // Text() would give "True" or "False", which JSON does not accept.
        out += *flag ? "true" : "false";
    } else if (const auto* number = std::get_if<double>(&_value)) {
        // JSON has no NaN or infinity.
        out += std::isfinite(*number) ? engine::ToInvariantString(*number) : std::string("null");
    } else {
        // Only the two integer types get here, and their digits are already valid JSON.
        out += Text();
    }
}

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    // Plain runs go in whole: byte by byte this was a fifth of a three-file send.
    std::size_t run = 0;
    // The bytes from run up to pos are plain text not yet copied to out.
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Unsigned, because where char is signed, bytes from 0x80 up would be negative and be
        // taken for control characters.
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
            ++pos;
            continue;
        }
        out.append(text.data() + run, pos - run);
        // NextCodePoint has to move pos past what it reads, as nothing else in this branch does.
        if (byte >= 0x80) {
            // Whole code points, re-encoded, so a malformed sequence becomes U+FFFD rather than
            // a file no JSON reader accepts.
            engine::AppendUtf8(out, engine::NextCodePoint(text, pos));
        } else {
            ++pos;
            switch (byte) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    out += "\\u00";
                    out += Hex[byte >> 4];
                    out += Hex[byte & 0xF];
            }
        }
        // The next plain run starts after the bytes just handled.
        run = pos;
    }
    // Copies the plain tail, which is the whole text when nothing needed escaping.
    out.append(text.data() + run, pos - run);
    out += '"';
}
