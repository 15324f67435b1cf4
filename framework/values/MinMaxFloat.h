#pragma once
// A float range edited as two numbers. Min <= Max is the caller's promise; an empty range
// (Min == Max) gives a ratio of 0 instead of dividing by zero.
#include "engine/core/ClassInfo.h"

class MinMaxFloat {
public:
    float Min = 0;
    float Max = 0;

    constexpr MinMaxFloat() = default;
    constexpr MinMaxFloat(float min, float max) : Min(min), Max(max) {}

    // Uniform between Min and Max, both ends possible (the runtime's random source).
    float RandomValue() const;
    float Clamp(float value) const;
    // Not clamped: ratios outside 0..1 extrapolate.
    float ValueByRatio(float ratio) const { return Min + (Max - Min) * ratio; }
    float RatioByValue(float value) const;
    bool IsOutside(float value) const { return value < Min || value > Max; }
    // Strict: the bounds themselves are neither inside nor outside.
    bool IsInside(float value) const { return Min < value && value < Max; }

    friend constexpr bool operator==(const MinMaxFloat&, const MinMaxFloat&) = default;

    static void DeclareFields(engine::FieldList<MinMaxFloat>& fields);
};
