/*
 * Draws, clamps and maps values over the range, with RatioByValue as the inverse of ValueByRatio.
 */
#include "framework/values/MinMaxFloat.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"
#include "engine/core/Random.h"

float MinMaxFloat::RandomValue() const { return engine::GlobalRandom().Range(Min, Max); }

float MinMaxFloat::Clamp(float value) const {
    if (value < Min) return Min;
    if (value > Max) return Max;
    return value;
}

float MinMaxFloat::RatioByValue(float value) const {
    // Past this check the division is defined: in the range 2 to 6, value 3 gives 0.25 and value 8
    // gives 1.5.
    if (Max == Min) {
#ifndef NDEBUG
        engine::LogWarning("MinMaxFloat.RatioByValue: the range is empty, returning 0");
#endif
        return 0;
    }
    return (value - Min) / (Max - Min);
}

void MinMaxFloat::DeclareFields(engine::FieldList<MinMaxFloat>& fields) {
    fields.Add("Min", &MinMaxFloat::Min).Add("Max", &MinMaxFloat::Max);
}
