/*
 * Builds keys from a colour's four channels. Hash joins the channel numbers with underscores,
 * while HashInt runs them together and parses the digits as one number.
 */
#include "framework/helpers/ColorUtils.h"

#include <charconv>

#include "engine/log/Log.h"
#include "engine/text/TextFormat.h"
#include "framework/values/MathUtils.h"

namespace {

// A channel of 0.5 becomes 127.5 and is rounded up to 128.
int Channel(float value) { return ColorUtils::ToHashValue(value * 255.0f); }

}  // namespace

std::string ColorUtils::Hash(const engine::Color& color) {
    return engine::Format("{0}_{1}_{2}_{3}", Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
}

std::uint64_t ColorUtils::HashInt(const engine::Color& color) {
    const int channels[] = {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    std::string digits;
    for (int channel : channels) {
        // A minus sign among the digits would break the parse below, so negatives are turned away
        // first.
        if (channel < 0) {
            engine::LogError("ColorUtils.HashInt: colour " + Hash(color) + " has a negative channel; using 0");
            return 0;
        }
        digits += std::to_string(channel);
    }
    std::uint64_t result = 0;
    // from_chars reports a number too large for the result as an error instead of wrapping, and
    // the end check demands that every digit was read.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        engine::LogError("ColorUtils.HashInt: colour " + Hash(color) + " gives a number beyond 64 bits; using 0");
        return 0;
    }
    return result;
}

int ColorUtils::ToHashValue(float value) { return MathUtils::RoundToInt(value, ValueRoundType::RoundUp); }
