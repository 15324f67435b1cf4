/*
 * Reads and writes UTF-8 held in plain byte strings. NextCodePoint is the one decoder: DecodeUtf8,
 * CodePointCount and Trim loop over it, and since it moves `pos` on by at least one byte, those
 * loops end on any input. AppendUtf8 is its counterpart and EncodeUtf8 loops over that. The
 * remaining functions look only for ASCII bytes or whole substrings, so they work on bytes without
 * decoding.
 */
#include "engine/text/StringHelpers.h"

namespace engine {

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    // Plain char may be signed; the cast keeps bytes from 0x80 up positive for the masks and
    // comparisons below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // The lead byte gives the length and the top bits, and `minimum` is the smallest value that
    // needs that length. C3 A9 starts with 3 and ends as (3 << 6) | 0x29 = 0xE9.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte without a lead (0x80 to 0xBF), or 0xF8 and above, which starts
        // nothing.
        ++pos;
        return ReplacementCharacter;
    }
    if (pos + length > text.size()) {
        ++pos;
        return ReplacementCharacter;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so a good character right after a broken one
            // survives: E2 41 gives U+FFFD and then 'A'.
            ++pos;
            return ReplacementCharacter;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Shape alone is not enough: C0 80 has the right bits but decodes to 0, below its minimum of
    // 0x80, and ED A0 80 gives the surrogate 0xD800.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return ReplacementCharacter;
    }
    pos += length;
    return value;
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> result;
    // An upper bound, as each code point takes at least one byte.
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) result.push_back(NextCodePoint(text, pos));
    return result;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    // Since broken bytes decode to U+FFFD, decoding and encoding again does not give malformed
    // text back unchanged.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = ReplacementCharacter;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        // U+20AC is cut into 4, 6 and 6 bits: 2, 2 and 0x2C, written as E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::string EncodeUtf8(const std::vector<char32_t>& codePoints) {
    std::string result;
    result.reserve(codePoints.size());
    for (char32_t codePoint : codePoints) AppendUtf8(result, codePoint);
    return result;
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) NextCodePoint(text, pos);
    return count;
}

std::string ToLowerAscii(std::string_view text) {
    std::string result(text);
    // Bytes of multi-byte characters lie outside 'A' to 'Z', so they pass through and the length
    // stays the same.
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

std::string ToUpperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

bool IsWhiteSpace(char32_t c) {
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool seenContent = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        if (!IsWhiteSpace(NextCodePoint(text, pos))) {
            if (!seenContent) begin = start;
            seenContent = true;
            // Moves past each character that is not white space, so the last one fixes the end
            // without decoding backwards. "  a b " ends with begin 2 and end 5.
            end = pos;
        }
    }
    return seenContent ? std::string(text.substr(begin, end - begin)) : std::string();
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would match at `pos` without moving it, and the loop would never end.
    if (from.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t pos = 0;
    // The search continues in `text` behind the match, so inserted text is not searched again:
    // replacing "aa" with "b" in "aaa" gives "ba".
    for (std::size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
        result.append(text.substr(pos, hit - pos));
        result.append(to);
    }
    result.append(text.substr(pos));
    return result;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lines.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // Added even when empty, so there is at least one piece: "" gives one empty line, and "a\n"
    // gives "a" and "".
    lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace engine
