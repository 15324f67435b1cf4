/*
 * Cleans text for log lines in one forward pass that decodes a character at a time and either
 * copies its bytes or puts '?' in their place. Printable does the work; Excerpt adds the quotes,
 * and ExceptionText drops the library's tag before handing the message over.
 */
#include "engine/text/Excerpt.h"

#include "engine/text/StringHelpers.h"

namespace engine {

namespace {
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }
}  // namespace

std::string Printable(std::string_view text, std::size_t limit) {
    std::string printable;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        const char32_t c = NextCodePoint(text, at);
        // Tested after decoding, so a character that would cross the limit is undone whole.
        // Putting `at` back also makes the check after the loop add the dots: "abcé" is five
        // bytes, and limit 4 gives "abc...".
        if (at > limit) {
            at = start;
            break;
        }
        const std::string_view bytes = text.substr(start, at - start);
        // A malformed sequence decodes to U+FFFD one byte at a time; a real U+FFFD is three.
        const bool malformed = c == ReplacementCharacter && bytes != "\xEF\xBF\xBD";
        if (malformed || IsControl(c)) {
            printable += '?';
        } else {
            printable += bytes;
        }
    }
    if (at < text.size()) printable += "...";
    return printable;
}

std::string Excerpt(std::string_view text, std::size_t limit) { return "'" + Printable(text, limit) + "'"; }

std::string ExceptionText(const std::exception& error) {
    std::string_view message = error.what();
    if (const std::size_t tag = message.find("] "); message.starts_with("[json.exception.") && tag != std::string_view::npos)
        message.remove_prefix(tag + 2);
    return Printable(message, 200);
}

}  // namespace engine
