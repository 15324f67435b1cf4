/*
 * Checks the float comparison, the boxes, the rectangles and the colour blend of the math library
 * against values worked out by hand. The cases sit mostly on edges: tolerances, borders and blend
 * factors outside 0 to 1.
 */
#include <limits>

#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rect.h"

namespace engine {
namespace {

TEST(Mathf, ApproximatelyScalesWithTheOperands) {
    // Beside zero the tolerance is only a few of the smallest floats: 7 pass and 8 fail. Away from
    // zero it grows with the operands, so a gap of 0.5 passes at a million.
    const float tiny = std::numeric_limits<float>::denorm_min();
    const struct {
        float a, b;
        bool equal;
    } cases[] = {
        {1.0f, 1.0f + 5e-7f, true},   {1.0f, 1.000002f, false},     {1000000.0f, 1000000.5f, true},
        {1000000.0f, 1000002.0f, false}, {0.0f, 7 * tiny, true},     {0.0f, 8 * tiny, false},
        {0.0f, 1e-30f, false},        {-1.0f, 1.0f, false},         {0.1f + 0.2f, 0.3f, true},
    };
    for (const auto& c : cases) EXPECT_EQ(MathfApproximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

TEST(Bounds, CentreSizeMinMaxContainsClosestPoint) {
    // The second argument is the full size, so the box reaches 1, 2 and 3 to each side of its
    // centre and starts at zero.
    const Bounds box(Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(box.Size(), Vector3(2, 4, 6));
    EXPECT_EQ(box.Min(), Vector3(0, 0, 0));
    EXPECT_EQ(box.Max(), Vector3(2, 4, 6));
    // The maximum corner belongs to the box, unlike the maximum edge of a Rect below.
    EXPECT_TRUE(box.Contains(Vector3(2, 4, 6)));
    EXPECT_TRUE(box.Contains(Vector3(1, 1, 1)));
    EXPECT_FALSE(box.Contains(Vector3(2.01f, 1, 1)));
    EXPECT_EQ(box.ClosestPoint(Vector3(1, 1, 1)), Vector3(1, 1, 1));
    // Each axis is clamped by itself: -5 rises to 0, 10 drops to 4, and 3 stays.
    EXPECT_EQ(box.ClosestPoint(Vector3(-5, 10, 3)), Vector3(0, 4, 3));
    EXPECT_EQ(Bounds::FromMinMax(Vector3(-1, -1, -1), Vector3(3, 1, 1)).center, Vector3(1, 0, 0));
}

TEST(Rect, OriginBottomLeft) {
    const Rect r(10, 20, 100, 50);
    EXPECT_EQ(r.Min(), Vector2(10, 20));
    EXPECT_EQ(r.Max(), Vector2(110, 70));
    EXPECT_EQ(r.Center(), Vector2(60, 45));
    EXPECT_TRUE(r.Contains(Vector2(10, 20)));
    // x = 110 is 10 + 100, the right edge, which is already outside.
    EXPECT_FALSE(r.Contains(Vector2(110, 45)));
    EXPECT_EQ(Rect::MinMax(0, 0, 4, 2), Rect(0, 0, 4, 2));
}

TEST(Color, LerpClampsT) {
    const Color from(0, 0, 0, 0), to(1, 0.5f, 0.25f, 1);
    EXPECT_EQ(Color::Lerp(from, to, 0.5f), Color(0.5f, 0.25f, 0.125f, 0.5f));
    EXPECT_EQ(Color::Lerp(from, to, 3.0f), to);
    EXPECT_EQ(Color(), Color::Clear());
}

}  // namespace
}  // namespace engine
