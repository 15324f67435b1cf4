/*
 * Integer counterpart of the float range: both ratio conversions work in float and leave the final
 * rounding to MathUtils::RoundToInt.
 */
#include "framework/values/MinMaxInt.h"

#include "engine/core/FieldCodec.h"
#include <cstdint>

#include "engine/log/Log.h"
#include "engine/core/Random.h"
#include "framework/values/MathUtils.h"

int MinMaxInt::RandomValue() const { return engine::GlobalRandom().RangeInclusive(Min, Max); }

int MinMaxInt::Clamp(int value) const {
    if (value < Min) return Min;
    if (value > Max) return Max;
    return value;
}

int MinMaxInt::ValueByRatio(float ratio, ValueRoundType roundType) const {
    // Widened before subtracting, since Max - Min can exceed int when the ends have opposite
    // signs. For 1 to 4 and ratio 0.5 the sum is 2.5: 2 rounded down, 3 rounded up.
    const auto span = static_cast<float>(static_cast<std::int64_t>(Max) - Min);
    return MathUtils::RoundToInt(span * ratio + static_cast<float>(Min), roundType);
}

float MinMaxInt::RatioByValue(int value, ValueRoundType roundType) const {
    if (Max == Min) {
#ifndef NDEBUG
        engine::LogWarning("MinMaxInt.RatioByValue: the range is empty, returning 0");
#endif
        return 0;
    }
    const auto offset = static_cast<float>(static_cast<std::int64_t>(value) - Min);
    const auto span = static_cast<float>(static_cast<std::int64_t>(Max) - Min);
    // In the range 0 to 10, value 4 has ratio 0.4, which becomes 1 with RoundUp and 0 with the
    // other modes.
    return static_cast<float>(MathUtils::RoundToInt(offset / span, roundType));
}

void MinMaxInt::DeclareFields(engine::FieldList<MinMaxInt>& fields) {
    fields.Add("Min", &MinMaxInt::Min).Add("Max", &MinMaxInt::Max);
}
