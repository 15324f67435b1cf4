#pragma once
// Printable forms of untrusted text (save keys and values, content, the JSON library's
// messages, which quote the input they stopped at) for log lines: one line, bounded, and valid
// UTF-8 whatever the input. A control character (C0, DEL, C1, the line and paragraph
// separators) shows as '?', and so does each byte that is not part of valid UTF-8; a cut is
// marked "...". Pure functions, callable from any thread.
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace engine {

// At most `limit` bytes of `text` (never half a character), made printable.
std::string Printable(std::string_view text, std::size_t limit = 40);
// The same in single quotes: 'text' or 'text...'.
std::string Excerpt(std::string_view text, std::size_t limit = 40);
// An exception's message, printable and at most 200 bytes, without the JSON library's
// "[json.exception.x.n] " tag.
std::string ExceptionText(const std::exception& error);

}  // namespace engine
