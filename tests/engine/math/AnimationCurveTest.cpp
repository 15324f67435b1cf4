/*
 * Evaluates curves built from keys and checks values on the keys, between them and outside their
 * range. Linear and EaseInOut build two-key curves, while the other cases pass keys with explicit
 * tangents or add them one by one.
 */
#include "engine/math/AnimationCurve.h"

#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimationCurve, LinearIsAStraightLineClampedOutside) {
    // The slope is 5 per unit, so 1.5 gives 12.5; before 1 and after 3 the end values hold.
    const AnimationCurve curve = AnimationCurve::Linear(1, 10, 3, 20);
    const struct {
        float t, v;
    } cases[] = {{0, 10}, {1, 10}, {1.5f, 12.5f}, {2, 15}, {2.9f, 19.5f}, {3, 20}, {9, 20}};
    for (const auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.v, 1e-4f) << c.t;
}

TEST(AnimationCurve, HermiteSegmentsUseTheTangents) {
    // Flat ends: the classic smoothstep, 0.5 at the middle, 0.15625 at a quarter.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
    // A ping-pong shape through three keys.
    const AnimationCurve pingPong({Keyframe{1, 0, 0, 0}, Keyframe{0, 0, 0, 0}, Keyframe{0.5f, 1, 0, 0}});
    // The keys were passed with times 1, 0 and 0.5, so the constructor has to sort them.
    ASSERT_EQ(pingPong.Keys().front().time, 0.0f);
    EXPECT_NEAR(pingPong.Evaluate(0.5f), 1.0f, 1e-6f);
    EXPECT_NEAR(pingPong.Evaluate(0.75f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, EdgeShapes) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    // Both ends share time 2, and the first value is the one kept.
    EXPECT_EQ(AnimationCurve::Linear(2, 5, 2, 9).Evaluate(7), 5.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // Infinite tangents turn the segment into a step that holds 1 until the next key is reached.
    const AnimationCurve step({Keyframe{0, 1, 0, inf}, Keyframe{1, 2, inf, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 2.0f);
    EXPECT_EQ(step.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.0f);
    AnimationCurve added;
    added.AddKey(Keyframe{1, 1, 0, 0});
    EXPECT_EQ(added.AddKey(Keyframe{0, 0, 0, 0}), 0);
    // A key at a time already taken is kept too, and goes after the existing one.
    EXPECT_EQ(added.AddKey(Keyframe{1, 3, 0, 0}), 2);
}

}  // namespace
}  // namespace engine
