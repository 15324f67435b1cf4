// Number and text parsing (engine/text) on untrusted text: the input is parsed as each number
// type and as a bool, used as a composite format with arguments of every kind, and run through
// the UTF-8 helpers. Beyond "no crash, no undefined behaviour" it checks what the headers
// promise, so a wrong answer stops the run as a crash would:
// - a parsed number, written with ToInvariantString, reads back as the same value;
// - ToFixed of a finite value reads back as a number;
// - decoding the encoding of decoded text gives the same code points, and the count agrees;
// - Trim is idempotent, ASCII case mapping keeps the length, SplitLines cuts at every LF and
//   CR, and replacing a piece by itself changes nothing.
// The functions are pure: one quiet runtime for the whole process only keeps error lines of
// malformed formats off standard error.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/text/NumberText.h"
#include "engine/text/StringHelpers.h"
#include "engine/text/TextFormat.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr std::array<int, 8> Decimals = {-1, 0, 1, 2, 7, 15, 30, 31};

template <class T, class Parse>
void CheckRoundTrip(std::string_view text, Parse parse, const char* what) {
    T value{};
    if (!parse(text, value)) return;
    const std::string written = engine::ToInvariantString(value);
    T again{};
    if (!parse(written, again)) fuzz::Fail(what, "written as '" + written + "', which does not parse");
    bool same = value == again;
    if constexpr (std::is_floating_point_v<T>) same = same || (std::isnan(value) && std::isnan(again));
    if (!same) fuzz::Fail(what, "'" + written + "' reads back differently");
}

template <class T>
void CheckFormatsOf(T value) {
    for (const int decimals : Decimals) {
        engine::FormatNumberN(value, decimals);
        const std::string fixed = engine::ToFixed(value, decimals);
        double again = 0;
        if (std::isfinite(value))
            if (!engine::TryParseDouble(fixed, again)) fuzz::Fail("ToFixed", "'" + fixed + "' does not parse as a number");
    }
}

void CheckNumbers(std::string_view text) {
    CheckRoundTrip<std::int32_t>(text, engine::TryParseInt, "int round trip");
    CheckRoundTrip<std::int64_t>(text, engine::TryParseInt64, "int64 round trip");
    CheckRoundTrip<float>(text, engine::TryParseFloat, "float round trip");
    CheckRoundTrip<double>(text, engine::TryParseDouble, "double round trip");
    bool flag = false;
    if (engine::TryParseBool(text, flag)) {
        bool again = !flag;
        if (!engine::TryParseBool(engine::BoolText(flag), again) || again != flag) fuzz::Fail("bool round trip", text);
    }
    double real = 0;
    if (engine::TryParseDouble(text, real)) {
        CheckFormatsOf(real);
        CheckFormatsOf(static_cast<float>(std::clamp(real, -3.4e38, 3.4e38)));
    }
    std::int64_t whole = 0;
    if (engine::TryParseInt64(text, whole))
        for (const int decimals : Decimals) engine::FormatNumberN(whole, decimals);
}

void CheckFormat(std::string_view format) {
    double real = 1234.5678;
    engine::TryParseDouble(format, real);
    engine::Format(format);
    engine::Format(format, {engine::FormatArg("text"), engine::FormatArg(std::int32_t{-7}),
                            engine::FormatArg(std::numeric_limits<std::int64_t>::min()), engine::FormatArg(999.999f),
                            engine::FormatArg(real), engine::FormatArg(true), engine::FormatArg(std::string(format))});
}

void CheckUtf8(std::string_view text) {
    const std::vector<char32_t> decoded = engine::DecodeUtf8(text);
    if (engine::CodePointCount(text) != decoded.size()) fuzz::Fail("CodePointCount", "differs from the decoded length");
    if (engine::DecodeUtf8(engine::EncodeUtf8(decoded)) != decoded) fuzz::Fail("UTF-8 round trip", "re-decoding differs");
    for (const char32_t codePoint : decoded) engine::IsWhiteSpace(codePoint);

    const std::string trimmed = engine::Trim(text);
    if (engine::Trim(trimmed) != trimmed) fuzz::Fail("Trim", "trimming twice differs from once");
    if (engine::ToLowerAscii(text).size() != text.size() || engine::ToUpperAscii(text).size() != text.size())
        fuzz::Fail("ASCII case mapping", "changed the length");

    const auto cuts = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r'));
    if (engine::SplitLines(text).size() != cuts + 1) fuzz::Fail("SplitLines", "not one piece more than LF and CR bytes");

    const std::string_view piece = text.substr(0, std::min<std::size_t>(2, text.size()));
    if (engine::ReplaceAll(text, piece, piece) != text) fuzz::Fail("ReplaceAll", "replacing a piece by itself changed the text");
    engine::ReplaceAll(text, piece, "\xEF\xBF\xBD<>");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > fuzz::MaxInputBytes) return -1;
    fuzz::UseQuietRuntime();
    const std::string_view text = fuzz::AsText(data, size);
    CheckNumbers(text);
    CheckFormat(text);
    CheckUtf8(text);
    return 0;
}
