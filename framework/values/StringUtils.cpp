#include "framework/values/StringUtils.h"

#include <algorithm>
#include <cmath>
// g++ 12 reports a false -Wmaybe-uninitialized inside libstdc++'s regex compiler when it is
// inlined here with optimisation on (a known false positive of that release).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop

#include "engine/text/NumberText.h"
#include "engine/text/StringHelpers.h"

std::string StringUtils::ToSnakeCase(std::string_view text) {
    // Compiled once: building a std::regex costs far more than matching a screen name.
    // The words are [A-Z]{2,}(?=[A-Z][a-z]+[0-9]*|\b)|[A-Z]?[a-z]+[0-9]*|[A-Z]|[0-9]+ ; the \b is
    // written outside the look-ahead because libstdc++ (g++ 12) evaluates \b inside a look-ahead
    // as if the text started there ("HUDScreen2" would give "huds_creen2"). Same language.
    static const std::regex words(R"([A-Z]{2,}(?:(?=[A-Z][a-z]+[0-9]*)|\b)|[A-Z]?[a-z]+[0-9]*|[A-Z]|[0-9]+)",
                                  std::regex::ECMAScript | std::regex::optimize);
    const std::string input(text);
    std::string result;
    for (auto it = std::sregex_iterator(input.begin(), input.end(), words); it != std::sregex_iterator(); ++it) {
        if (it->position() != 0) result += SnakeCaseSeparator;
        result += engine::ToLowerAscii(it->str());
    }
    return result;
}

std::string StringUtils::BigNumberToString(float target, float startValue) {
    // An infinity would never fall below the step; NaN would never compare.
    if (!std::isfinite(target)) return engine::FormatNumberN(target, 0);
    if (target < startValue) return engine::FormatNumberN(target, 0);
    double quotient = target / BigNumberStep;
    std::size_t divisions = 1;
    while (quotient >= BigNumberStep) {
        quotient /= BigNumberStep;
        ++divisions;
    }
    // Written from the quotient's float digits, as the target itself was a float.
    const std::string number = engine::FormatNumberN(static_cast<float>(quotient), divisions == 1 ? 1 : 2);
    return number + ShortNotations[std::min(divisions, ShortNotations.size() - 1)];
}

std::string StringUtils::BigNumberToString(int target, float startValue) {
    return BigNumberToString(static_cast<float>(target), startValue);
}

std::string StringUtils::StrikeThrough(std::string_view text) {
    std::string result;
    result.reserve(text.size() * 3);
    for (std::size_t pos = 0; pos < text.size();) {
        engine::AppendUtf8(result, engine::NextCodePoint(text, pos));
        engine::AppendUtf8(result, U'\u0336');
    }
    return result;
}
