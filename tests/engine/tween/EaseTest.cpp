/*
 * Checks the ease curves as functions of a position from 0 to 1. A table gives each listed kind
 * its value at the midpoint, and one loop tests the ends, the middle and the points just inside
 * the ends for every row. The other tests cover kinds outside the list and positions outside the
 * range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;

struct EaseCase {
    Ease ease;
    float middle;  // the value at t = 0.5
};

// In and out kinds are mirror images, so a swapped formula shows at the middle.
const EaseCase Cases[] = {
    {Ease::Linear, 0.5f},       {Ease::InSine, 0.292893f},    {Ease::OutSine, 0.707107f},  {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},      {Ease::OutQuad, 0.75f},       {Ease::InOutQuad, 0.5f},     {Ease::InCubic, 0.125f},
    {Ease::OutCubic, 0.875f},   {Ease::InOutCubic, 0.5f},     {Ease::InQuart, 0.0625f},    {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},    {Ease::OutQuint, 0.96875f},  {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},   {Ease::OutExpo, 0.96875f},    {Ease::InOutExpo, 0.5f},     {Ease::InCirc, 0.133975f},
    {Ease::OutCirc, 0.866025f}, {Ease::InOutCirc, 0.5f},      {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBack, -0.0876975f},  {Ease::OutBack, 1.0876975f}, {Ease::InOutBack, 0.5f},
    {Ease::InBounce, 0.234375f}, {Ease::OutBounce, 0.765625f}, {Ease::InOutBounce, 0.5f},
};

TEST(EaseTest, EveryKindRunsFromZeroToOneWithItsOwnShape) {
    for (const EaseCase& c : Cases) {
        SCOPED_TRACE("ease " + std::to_string(static_cast<int>(c.ease)));
        EXPECT_EQ(engine::EvaluateEase(c.ease, 0), 0.0f);
        EXPECT_EQ(engine::EvaluateEase(c.ease, 1), 1.0f);
        EXPECT_NEAR(engine::EvaluateEase(c.ease, 0.5f), c.middle, 1e-5f);
        // No jump at either end: the formulas meet the clamped ends.
        EXPECT_NEAR(engine::EvaluateEase(c.ease, 1e-4f), 0.0f, 0.02f);
        // The tolerance has to admit the steepest curves: a circular ease, 1e-4 away from its
        // steep end, is already sqrt(2e-4), about 0.014, off the end value.
        EXPECT_NEAR(engine::EvaluateEase(c.ease, 1 - 1e-4f), 1.0f, 0.02f);
    }
}

TEST(EaseTest, UnsetAndUnknownKindsUseTheQuadraticEaseOutDefault) {
    EXPECT_EQ(engine::DefaultEase, Ease::OutQuad);
    // OutQuad at the middle is 1 - 0.5 x 0.5 = 0.75, so this result shows that the default's curve
    // was used.
    EXPECT_FLOAT_EQ(engine::EvaluateEase(Ease::Unset, 0.5f), 0.75f);
    EXPECT_FALSE(engine::IsKnownEase(static_cast<Ease>(99)));
    EXPECT_FLOAT_EQ(engine::EvaluateEase(static_cast<Ease>(99), 0.5f), 0.75f);
    EXPECT_FALSE(engine::IsKnownEase(static_cast<Ease>(-1)));
}

TEST(EaseTest, PositionsOutsideTheRangeAreClamped) {
    // Only the position is clamped, not the result: OutBack still gives about 1.088 at 0.5. An
    // unclamped position would land far from either end.
    EXPECT_EQ(engine::EvaluateEase(Ease::OutBack, -2), 0.0f);
    EXPECT_EQ(engine::EvaluateEase(Ease::InBack, 3), 1.0f);
}

}  // namespace
