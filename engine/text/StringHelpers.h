#pragma once
// Byte-string helpers for UTF-8 text. Everything here is culture-independent: case mapping is
// ASCII only (identifiers, keys, snake case) and comparisons are ordinal. Per-character work
// goes by code point, never by byte; malformed UTF-8 decodes to U+FFFD so no input can make a
// loop skip or overrun. Pure functions, callable from any thread.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// Decodes the code point at `pos` and advances `pos` past it (by one byte for a malformed
// sequence). Returns U+FFFD for malformed, overlong, surrogate or out-of-range sequences.
// Requires pos < text.size().
char32_t NextCodePoint(std::string_view text, std::size_t& pos);
std::vector<char32_t> DecodeUtf8(std::string_view text);
// Surrogates and values above U+10FFFF are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(const std::vector<char32_t>& codePoints);
std::size_t CodePointCount(std::string_view text);

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);

// White space as Unicode defines it (ASCII space and controls \t..\r, U+0085, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
bool IsWhiteSpace(char32_t codePoint);
std::string Trim(std::string_view text);

// Every non-overlapping occurrence, left to right; an empty `from` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

inline bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
inline bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }
inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Cuts at every LF and at every CR, so "a\r\nb" gives "a", "", "b". Empty pieces are kept;
// callers that skip blank lines filter them.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace engine
