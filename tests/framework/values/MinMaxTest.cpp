/*
 * Covers integer and float ranges: membership, clamping, conversion between a value and its ratio,
 * and random values. The two conversions are linear and do not limit their result to the range;
 * the integer ones also take a rounding mode. Random tests either script the draw or repeat it
 * often enough to see the whole range.
 */
#include <set>

#include "framework/values/MinMaxFloat.h"
#include "framework/values/MinMaxInt.h"
#include "tests/framework/values/ValuesTestSupport.h"

namespace {

using MinMaxTest = ValuesTest;

TEST_F(MinMaxTest, IntRandomValueIncludesBothEnds) {
    const MinMaxInt range{2, 5};
    std::set<int> seen;
    // With four possible values, 200 draws leave practically no chance of missing one, so an end
    // that is left out would show.
    for (int i = 0; i < 200; ++i) seen.insert(range.RandomValue());
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
}

TEST_F(MinMaxTest, BoundsAreNeitherInsideNorOutside) {
    const MinMaxInt ints{2, 5};
    // Both comparisons are strict. On a bound such as 2 both answers are false, so one must not be
    // used as the negation of the other.
    EXPECT_FALSE(ints.IsInside(2));
    EXPECT_FALSE(ints.IsOutside(2));
    EXPECT_TRUE(ints.IsInside(3));
    EXPECT_TRUE(ints.IsOutside(6));
    const MinMaxFloat floats{1.0f, 2.0f};
    EXPECT_FALSE(floats.IsInside(2.0f));
    EXPECT_FALSE(floats.IsOutside(2.0f));
    EXPECT_TRUE(floats.IsOutside(0.99f));
    EXPECT_EQ(floats.Clamp(5.0f), 2.0f);
    EXPECT_EQ(floats.Clamp(-5.0f), 1.0f);
    EXPECT_EQ(ints.Clamp(4), 4);
    EXPECT_EQ(MinMaxInt::One, (MinMaxInt{1, 1}));
}

TEST_F(MinMaxTest, IntRatiosRoundAsAsked) {
    const MinMaxInt range{0, 10};
    EXPECT_EQ(range.ValueByRatio(0.25f, ValueRoundType::Round), 2);  // 2.5 ties to even
    EXPECT_EQ(range.ValueByRatio(0.25f, ValueRoundType::RoundUp), 3);
    EXPECT_EQ(range.ValueByRatio(0.35f, ValueRoundType::RoundDown), 3);
    // From the lower bound: -4 + 1.5 * 8 = 8.
    EXPECT_EQ((MinMaxInt{-4, 4}).ValueByRatio(1.5f, ValueRoundType::Round), 8);  // not clamped
    // The quotient is taken in floating point: 5 / 10 rounds up to 1, integer division would give 0.
    EXPECT_EQ(range.RatioByValue(5, ValueRoundType::RoundUp), 1.0f);
    // The rounding mode works on the ratio itself: 15 / 10 = 1.5 goes down to 1.
    EXPECT_EQ(range.RatioByValue(15, ValueRoundType::RoundDown), 1.0f);
}

TEST_F(MinMaxTest, FloatRatios) {
    const MinMaxFloat range{10.0f, 20.0f};
    EXPECT_EQ(range.ValueByRatio(0.5f), 15.0f);
    // 10 + (-1) * 10 = 0, below the range; in the other direction (25 - 10) / 10 = 1.5.
    EXPECT_EQ(range.ValueByRatio(-1.0f), 0.0f);
    EXPECT_EQ(range.RatioByValue(25.0f), 1.5f);
}

TEST_F(MinMaxTest, EmptyRangeRatioIsZero) {
    // Equal bounds would mean dividing by a width of 0; the ratio is defined as 0 instead, and
    // this is not counted as an error.
    EXPECT_EQ((MinMaxFloat{3.0f, 3.0f}).RatioByValue(7.0f), 0.0f);
    EXPECT_EQ((MinMaxInt{3, 3}).RatioByValue(7, ValueRoundType::Round), 0.0f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MinMaxTest, RandomValuesUseTheRuntimeGenerator) {
    Rng().ScriptFloats({12.5f});
    Rng().ScriptInts({4});
    EXPECT_EQ((MinMaxFloat{10.0f, 20.0f}).RandomValue(), 12.5f);
    EXPECT_EQ((MinMaxInt{2, 5}).RandomValue(), 4);
    for (int i = 0; i < 100; ++i) {
        const float value = (MinMaxFloat{-1.0f, 1.0f}).RandomValue();
        EXPECT_GE(value, -1.0f);
        EXPECT_LE(value, 1.0f);
    }
}

}  // namespace
