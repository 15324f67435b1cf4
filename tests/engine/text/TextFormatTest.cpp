/*
 * Checks how Format fills numbered placeholders, applies width and number formats, and reports
 * mistakes. The fixture captures the runtime's log, so a test can check both the returned text and
 * the number of errors logged. A format that cannot be applied comes back as written, with one
 * error.
 */
#include "engine/text/TextFormat.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

class TextFormatTest : public ::testing::Test {
protected:
    // The capture must be attached before a test calls Format, or the error counts would stay at
    // zero.
    void SetUp() override { _runtime.GetLog().AddSink(_log); }

    Runtime _runtime;
    std::shared_ptr<LogCapture> _log = std::make_shared<LogCapture>();
};

TEST_F(TextFormatTest, SubstitutesEachArgumentKind) {
    EXPECT_EQ(Format("Day {0}", 3), "Day 3");
    EXPECT_EQ(Format("{1}-{0}-{1}", "a", "b"), "b-a-b");
    EXPECT_EQ(Format("{0} {1} {2} {3}", 12.5f, 0.1, true, std::int64_t{5000000000}), "12.5 0.1 True 5000000000");
    EXPECT_EQ(Format("Get money\n{0}", std::string("100")), "Get money\n100");
    EXPECT_EQ(Format("{0}", 'x'), "x");
    EXPECT_EQ(Format("no placeholders"), "no placeholders");
    EXPECT_EQ(_log->Count(LogLevel::Error), 0);
}

TEST_F(TextFormatTest, FormatParts) {
    const struct {
        const char* format;
        FormatArg arg;
        const char* text;
    } cases[] = {
        {"{0:N0}", 1234567, "1,234,567"},
        {"{0:N2}", 1234.5f, "1,234.50"},
        {"{0:N1}", 999.999f, "1,000.0"},
        {"{0:N}", 2.0, "2.00"},
        {"{0:F5}", 1.5, "1.50000"},
        {"{0:F2}", 7, "7.00"},
        {"{0:0.} fps", 59.5f, "60 fps"},
        {"{0:0.}", -2.5, "-3"},
        {"{0:0.0}", 1.25f, "1.3"},
        {"{0:00}", 5, "05"},
        {"{0:D3}", -7, "-007"},
        {"{0:N2}", "text", "text"},  // strings ignore the format part
        {"{0,5}|", 42, "   42|"},
        {"{0,-5}|", 42, "42   |"},
        {"{{{0}}}", 1, "{1}"},
        {"}}{{", 0, "}{"},
    };
    // The rows cover rounding away from zero (-2.5 gives -3), zero padding that leaves out the
    // sign (-7 with D3 gives -007) and doubled braces that stand for one.
    for (const auto& c : cases) EXPECT_EQ(Format(c.format, {c.arg}), c.text) << c.format;
    EXPECT_EQ(_log->Count(LogLevel::Error), 0);
}

TEST_F(TextFormatTest, MalformedFormatLogsOnceAndShowsTheFormatAsWritten) {
    const char* bad[] = {"{0", "{", "}", "a } b", "{x}", "{-1}", "{0:N2", "{0,}", "{ 0}", "{0:Q}", "{0:D2}"};
    for (const char* format : bad) {
        _log->Clear();
        // D2 is valid for an integer, so only this format gets 1.5 to make it fail.
        const FormatArg arg = std::string_view(format) == "{0:D2}" ? FormatArg(1.5) : FormatArg(1);
        EXPECT_EQ(Format(format, {arg}), format);
        EXPECT_EQ(_log->Count(LogLevel::Error), 1) << format;
        // Counts entries of every level, so an extra warning beside the error would fail too.
        EXPECT_EQ(_log->Entries().size(), 1u) << format;
    }
}

TEST_F(TextFormatTest, PlaceholderBeyondTheArgumentsIsAnError) {
    EXPECT_EQ(Format("Reward {1}", 5), "Reward {1}");
    ASSERT_EQ(_log->Count(LogLevel::Error), 1);
    EXPECT_TRUE(_log->Contains("Reward {1}"));
    EXPECT_EQ(Format("{0}"), "{0}");
    // The log is not cleared in between, so this is the total of both calls.
    EXPECT_EQ(_log->Count(LogLevel::Error), 2);
}

TEST_F(TextFormatTest, ArgumentTextIsNeverReadAsAFormat) {
    // A player name full of braces is inserted as it is.
    EXPECT_EQ(Format("Hi {0}!", "{1}{0:N2}}{"), "Hi {1}{0:N2}}{!");
    EXPECT_EQ(_log->Count(LogLevel::Error), 0);
}

TEST_F(TextFormatTest, AlignmentCountsCodePoints) {
    // The letter takes two bytes in UTF-8 but counts as one, so width 4 adds three spaces;
    // counting bytes would add two.
    EXPECT_EQ(Format("[{0,4}]", "é"), "[   é]");
}

}  // namespace
}  // namespace engine
