/*
 * Checks vector normalizing, products, lengths and blending on small inputs whose results can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
namespace {

TEST(Vector, NormalizedGivesZeroBelowTheThreshold) {
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
    // A length of 9e-6 still counts as zero, while 2e-5 below is scaled to a unit vector, so the
    // threshold lies between them.
    EXPECT_EQ(Vector2(0, 9e-6f).Normalized(), Vector2::Zero());
    EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).Normalized(), Vector4::Zero());
    EXPECT_TRUE(Vector3::NearlyEqual(Vector3(0, 2e-5f, 0).Normalized(), Vector3::Up()));
    EXPECT_TRUE(Vector3::NearlyEqual(Vector3(3, 0, 4).Normalized(), Vector3(0.6f, 0, 0.8f)));
}

TEST(Vector, CrossIsTheComponentFormula) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    // By components: 1*0 - 1*0 = 0, 1*1 - 1*0 = 1 and 1*0 - 1*1 = -1. Swapping the operands would
    // flip the signs.
    EXPECT_EQ(Vector3::Cross(Vector3(1, 1, 1), Vector3(1, 0, 0)), Vector3(0, 1, -1));
    EXPECT_EQ(Vector3::Cross(Vector3(2, 3, 4), Vector3(2, 3, 4)), Vector3::Zero());
}

TEST(Vector, ArithmeticAndMetrics) {
    EXPECT_EQ(Vector3(1, 2, 3) + Vector3(1, 1, 1) * 2.0f - Vector3(0, 0, 5), Vector3(3, 4, 0));
    EXPECT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
    // The difference is 0, 3, 4, which gives a length of 5.
    EXPECT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
    EXPECT_EQ(Vector2(3, 4).Magnitude(), 5.0f);
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 0, -1)), Vector3(2, 0, -3));
}

TEST(Vector, LerpClampsAndLerpUnclampedExtrapolates) {
    const Vector3 a(0, 0, 0), b(10, -10, 2);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(5, -5, 1));
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    // The same factor 2 that Lerp clamps to b goes twice as far here.
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(20, -20, 4));
    EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(2, 4), 0.25f), Vector2(0.5f, 1));
}

}  // namespace
}  // namespace engine
