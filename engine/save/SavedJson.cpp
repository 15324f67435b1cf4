/*
 * Decides whether JSON may be saved, answering an empty string to accept it or a phrase saying why
 * not. TextRefusal() judges text by nesting and UTF-8, with TextDepth() and IsValidUtf8() as its
 * exact checks; ValueRefusal() judges a value in memory by nesting and by what JSON can express.
 * Both use the same MaxDepth, and neither checks syntax.
 */
#include "engine/save/SavedJson.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace engine::savedjson {

// Brackets inside strings do not count: [{"a":"[["}] gives 2. An escape covers one character, so
// an escaped quote does not end the string.
int TextDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        std::uint32_t point = 0;
        if ((*p & 0xE0) == 0xC0) {
            extra = 1;
            point = *p & 0x1Fu;
        } else if ((*p & 0xF0) == 0xE0) {
            extra = 2;
            point = *p & 0x0Fu;
        } else if ((*p & 0xF8) == 0xF0) {
            extra = 3;
            point = *p & 0x07u;
        } else {
            return false;
        }
        // Refuses a sequence cut off by the end of the text and keeps p[i] in bounds: with extra
        // 2, three bytes must remain.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            point = (point << 6) | (p[i] & 0x3Fu);
        }
        // Each length has a least code point, so overlong forms are refused: C0 80 decodes to 0,
        // which is below 0x80.
        const std::uint32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        p += extra + 1;
    }
    return true;
}

std::string TextRefusal(std::string_view text) {
    // The exact checks cost more than the rest of a save of a long text, so they run only when
    // a bound that vectorises says they might fail: no deeper than the number of '[' and '{',
    // and valid whenever every byte is ASCII.
    unsigned opens = 0;
    unsigned char bits = 0;
    for (const char c : text) {
        opens += static_cast<unsigned>((c == '[') | (c == '{'));
        bits |= static_cast<unsigned char>(c);
    }
    // The count of opens includes siblings and brackets in strings, so only TextDepth() may
    // refuse: [[],[]] has 3 opens but depth 2.
    if (opens > MaxDepth && TextDepth(text) > MaxDepth) return "it is nested deeper than " + std::to_string(MaxDepth) + " levels";
    if ((bits & 0x80) != 0 && !IsValidUtf8(text)) return "it is not valid UTF-8";
    return {};
}

std::string ValueRefusal(const nlohmann::json& value) {
    // Iterative: the value may be nested far deeper than a recursive walk can go.
    std::vector<std::pair<const nlohmann::json*, int>> stack{{&value, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (node->is_structured()) {
            // The root is at depth 0, so MaxDepth nested containers pass and one more is refused,
            // the same limit as for text.
            if (depth >= MaxDepth) return "it is nested deeper than " + std::to_string(MaxDepth) + " levels";
            for (const nlohmann::json& child : *node) stack.emplace_back(&child, depth + 1);
        } else if (node->is_number_float() && !std::isfinite(node->get<double>())) {
            // The JSON library writes such a number as null, so saving it would lose the value
            // without an error.
            return "it holds a non-finite number";
        } else if (node->is_binary() || node->is_discarded()) {
            return "it holds a value that JSON text cannot carry";
        }
    }
    return {};
}

}  // namespace engine::savedjson
