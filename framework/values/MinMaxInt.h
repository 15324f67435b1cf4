#pragma once
// An integer range edited as two numbers, both ends included. Min <= Max is the caller's
// promise; an empty range (Min == Max) gives a ratio of 0 instead of dividing by zero.
#include "engine/core/ClassInfo.h"
#include "framework/values/ValueRoundType.h"

class MinMaxInt {
public:
    int Min = 0;
    int Max = 0;

    constexpr MinMaxInt() = default;
    constexpr MinMaxInt(int min, int max) : Min(min), Max(max) {}

    static const MinMaxInt One;

    // Uniform from Min to Max, both included (the runtime's random source).
    int RandomValue() const;
    int Clamp(int value) const;
    bool IsOutside(int value) const { return value < Min || value > Max; }
    // Strict: the bounds themselves are neither inside nor outside.
    bool IsInside(int value) const { return Min < value && value < Max; }
    int ValueByRatio(float ratio, ValueRoundType roundType) const;
    // The rounded ratio, a whole number returned as a float; computed in floating point so
    // the rounding mode decides, not integer division.
    float RatioByValue(int value, ValueRoundType roundType) const;

    friend constexpr bool operator==(const MinMaxInt&, const MinMaxInt&) = default;

    static void DeclareFields(engine::FieldList<MinMaxInt>& fields);
};

inline constexpr MinMaxInt MinMaxInt::One{1, 1};
