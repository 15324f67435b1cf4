#include "engine/text/Excerpt.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Excerpt, UntrustedTextBecomesOneBoundedPrintableLine) {
    const struct {
        std::string text;
        std::size_t limit;
        const char* printable;
    } cases[] = {
        {"level_3", 40, "level_3"},
        {"a\nb\rc\td", 40, "a?b?c?d"},
        {std::string("nul\0end", 7), 40, "nul?end"},
        {"del\x7F c1\xC2\x85 ls\xE2\x80\xA8", 40, "del? c1? ls?"},
        // Bytes that are no UTF-8: a lone continuation, a cut sequence, an overlong form.
        {"x\x80y\xE2\x82z\xC0\xAF", 40, "x?y??z??"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE \xEF\xBF\xBD", 40, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE \xEF\xBF\xBD"},
        {"0123456789", 10, "0123456789"},
        {"0123456789A", 10, "0123456789..."},
        // A cut never splits a character: the euro sign (3 bytes) would end at byte 4.
        {"ab\xE2\x82\xAC", 3, "ab..."},
        {"", 40, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Printable(c.text, c.limit), c.printable) << c.printable;
        EXPECT_EQ(Excerpt(c.text, c.limit), "'" + std::string(c.printable) + "'") << c.printable;
    }
}

TEST(Excerpt, ExceptionTextDropsTheJsonTagAndQuotesNoRawBytes) {
    EXPECT_EQ(ExceptionText(std::runtime_error("[json.exception.parse_error.101] parse error; last read: '\x01\xFF'")),
              "parse error; last read: '??'");
    EXPECT_EQ(ExceptionText(std::runtime_error("plain [json.exception.x] message")), "plain [json.exception.x] message");
    const std::string text = ExceptionText(std::runtime_error(std::string(500, 'e')));
    EXPECT_EQ(text, std::string(200, 'e') + "...");
}

}  // namespace
}  // namespace engine
