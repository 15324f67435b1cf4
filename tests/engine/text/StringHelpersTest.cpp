/*
 * Checks the UTF-8 and plain string helpers on literal inputs, above all where bytes and
 * characters differ, at the edges of the encoding and on empty input.
 */
#include "engine/text/StringHelpers.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Each byte that belongs to no valid sequence yields its own U+FFFD, and decoding resumes at the
// next byte: E2 82 before "a" gives two replacements, then the letter.
TEST(StringHelpers, DecodesUtf8AndReplacesMalformedBytes) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::vector<char32_t>{U'a', 0xE9, 0x20AC, 0x1F600}));
    const struct {
        const char* bytes;
        std::vector<char32_t> codePoints;
    } malformed[] = {
        {"\xFF", {0xFFFD}},                        // never a lead byte
        {"\x80" "a", {0xFFFD, U'a'}},              // stray continuation
        {"\xC3", {0xFFFD}},                        // truncated at the end
        {"\xE2\x82" "a", {0xFFFD, 0xFFFD, U'a'}},  // truncated in the middle
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},            // overlong "/"
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // above U+10FFFF
    };
    for (const auto& c : malformed) EXPECT_EQ(DecodeUtf8(c.bytes), c.codePoints);
}

TEST(StringHelpers, EncodeRoundTripsAndRejectsSurrogates) {
    // These values sit where the encoded length changes: 0x7FF is the last two-byte code point,
    // 0x800 and 0xFFFF bound the three-byte range, and 0x10000 starts the four-byte one.
    const std::vector<char32_t> text{U'x', 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF};
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
    EXPECT_EQ(EncodeUtf8({0xD800}), "\xEF\xBF\xBD");
    EXPECT_EQ(CodePointCount("h\xC3\xA9llo"), 5u);
}

TEST(StringHelpers, CaseTrimReplaceSplit) {
    EXPECT_EQ(ToLowerAscii("HUDScreen \xC3\x89"), "hudscreen \xC3\x89");
    EXPECT_EQ(ToUpperAscii("abc1"), "ABC1");
    EXPECT_EQ(Trim(" \t\xC2\xA0 Level (Clone)\xE3\x80\x80\n"), "Level (Clone)");
    EXPECT_EQ(Trim("   "), "");
    // A trailing byte of a multi-byte letter is not white space.
    EXPECT_EQ(Trim("\xC3\xA0"), "\xC3\xA0");
    EXPECT_EQ(ReplaceAll("Enemy(Clone)(Clone)", "(Clone)", ""), "Enemy");
    // The scan runs left to right and matches do not overlap: the first two letters become b and
    // the last stays.
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    // CR and LF each end a line on their own, so a CR LF pair leaves an empty line between them.
    EXPECT_EQ(SplitLines("a\r\nb\nc\r"), (std::vector<std::string>{"a", "", "b", "c", ""}));
    EXPECT_EQ(SplitLines(""), (std::vector<std::string>{""}));
    EXPECT_TRUE(Contains("Resources/Prefabs/x.prefab", ".prefab"));
    EXPECT_TRUE(StartsWith("Resources/x", "Resources/"));
    EXPECT_TRUE(EndsWith("x.prefab", ".prefab"));
}

}  // namespace
}  // namespace engine
