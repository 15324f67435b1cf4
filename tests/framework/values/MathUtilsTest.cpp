/*
 * Checks the conversion of floats to integers, rounding to a multiple of a step, and random points
 * inside a box. The rounding tests compare the returned value together with the number of logged
 * errors, because input that an int cannot hold is answered with a limit or zero and reported, not
 * thrown. The random test scripts its floats, which shows how many draws a point costs.
 */
#include <climits>
#include <cmath>
#include <limits>

#include "framework/values/MathUtils.h"
#include "tests/framework/values/ValuesTestSupport.h"

namespace {

using MathUtilsTest = ValuesTest;

TEST_F(MathUtilsTest, RoundToIntModes) {
    // Round takes ties to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. RoundUp
    // and RoundDown follow the number line, not the distance from zero, so -2.1 becomes -2 and -3.
    // A float cannot hold 16777217 (2^24 + 1); the literal is already 16777216 before the call.
    const struct {
        float value;
        ValueRoundType type;
        int result;
    } cases[] = {
        {0.5f, ValueRoundType::Round, 0},        {1.5f, ValueRoundType::Round, 2},
        {2.5f, ValueRoundType::Round, 2},        {-0.5f, ValueRoundType::Round, 0},
        {-1.5f, ValueRoundType::Round, -2},      {2.5001f, ValueRoundType::Round, 3},
        {-2.7f, ValueRoundType::Round, -3},      {2.1f, ValueRoundType::RoundUp, 3},
        {-2.1f, ValueRoundType::RoundUp, -2},    {2.9f, ValueRoundType::RoundDown, 2},
        {-2.1f, ValueRoundType::RoundDown, -3},  {16777217.0f, ValueRoundType::Round, 16777216},
        {2147483520.0f, ValueRoundType::Round, 2147483520},  // the largest float below 2^31
    };
    for (const auto& c : cases) EXPECT_EQ(MathUtils::RoundToInt(c.value, c.type), c.result) << c.value;
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MathUtilsTest, RoundToIntSaturatesAndMapsNaNToZeroWithAnError) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        int result;
    } cases[] = {{std::nanf(""), 0}, {inf, INT_MAX}, {-inf, INT_MIN}, {3e9f, INT_MAX}, {-3e9f, INT_MIN}, {2147483648.0f, INT_MAX}};
    for (const auto& c : cases) {
        // Cleared for each case, so that a count of 1 belongs to this value alone.
        _log->Clear();
        EXPECT_EQ(MathUtils::RoundToInt(c.value, ValueRoundType::Round), c.result) << c.value;
        EXPECT_EQ(Errors(), 1) << c.value;
    }
    _log->Clear();
    // The int range is lopsided: 2^31 is one too large and is limited with an error above, but
    // -2^31 is exactly INT_MIN and passes silently.
    EXPECT_EQ(MathUtils::RoundToInt(-2147483648.0f, ValueRoundType::RoundDown), INT_MIN);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MathUtilsTest, RoundToNearestDigit) {
    // Goes up to the next multiple of the step: 101 / 50 = 2.02 becomes 3 steps, 150, while -101 /
    // 50 = -2.02 becomes -2 steps, -100.
    EXPECT_EQ(MathUtils::RoundToNearestDigit(101, 50), 150);
    EXPECT_EQ(MathUtils::RoundToNearestDigit(100, 50), 100);
    EXPECT_EQ(MathUtils::RoundToNearestDigit(0.5f, 10), 10);
    EXPECT_EQ(MathUtils::RoundToNearestDigit(-101, 50), -100);
    EXPECT_EQ(Errors(), 0);
    // A step of 0 has no multiples, so the value comes back unchanged with an error.
    EXPECT_EQ(MathUtils::RoundToNearestDigit(120, 0), 120);
    EXPECT_EQ(Errors(), 1);
    // Three steps would be 3000000000, beyond int, so the result stops at INT_MAX.
    EXPECT_EQ(MathUtils::RoundToNearestDigit(2.1e9f, 1000000000), INT_MAX);
}

TEST_F(MathUtilsTest, RandomPointDrawsAllThreeAxesInOrder) {
    const engine::Bounds box(engine::Vector3(0, 10, 0), engine::Vector3(2, 2, 2));
    // Three floats for each of the two scripted calls. The second call leaves Y out but still uses
    // up the 11.0, so that 0.25 lands on Z; skipping that draw would put 11.0 there.
    Rng().ScriptFloats({0.5f, 9.5f, -0.75f, 1.0f, 11.0f, 0.25f});
    EXPECT_EQ(MathUtils::GetRandomPoint(box, VectorAxis::All), engine::Vector3(0.5f, 9.5f, -0.75f));
    const auto drawsBefore = Rng().DrawCount();
    EXPECT_EQ(MathUtils::GetRandomPoint(box, VectorAxis::X | VectorAxis::Z), engine::Vector3(1.0f, 0, 0.25f));
    EXPECT_EQ(Rng().DrawCount() - drawsBefore, 3u);
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(box.Contains(MathUtils::GetRandomPoint(box, VectorAxis::All)));
    EXPECT_EQ(MathUtils::GetRandomPoint(box, VectorAxis::None), engine::Vector3::Zero());
}

}  // namespace
