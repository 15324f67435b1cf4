/*
 * Checks sampling and debug drawing of a quadratic Bezier curve. Expected points come from the
 * Bernstein form, so they do not share the calculation being tested. The tests cover single
 * points, evenly stepped samples over all or part of the curve, inputs that give no samples,
 * curves defined by transforms, and the lines drawn for debugging.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DebugDraw.h"
#include "framework/helpers/BezierUtils.h"
#include "tests/framework/helpers/HelpersFixture.h"

namespace helperstest {
namespace {

using engine::Vector3;

const Vector3 P1{0, 0, 0};
const Vector3 P2{1, 2, 0};
const Vector3 P3{2, 0, 4};

// The Bernstein form, independent of the nested lerps under test.
Vector3 Bernstein(float t) { return P1 * ((1 - t) * (1 - t)) + P2 * (2 * (1 - t) * t) + P3 * (t * t); }

void ExpectSamples(const std::vector<Vector3>& points, const std::vector<float>& ts) {
    // Guards the indexing below. A failed ASSERT returns from this helper only, and the calling
    // test carries on.
    ASSERT_EQ(points.size(), ts.size());
    for (std::size_t i = 0; i < ts.size(); ++i)
        EXPECT_TRUE(Vector3::NearlyEqual(points[i], Bernstein(ts[i]), 1e-4f)) << "sample " << i << " should be at t = " << ts[i];
}

TEST(BezierUtilsTest, PointFollowsTheQuadraticCurveWithClampedParameter) {
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f})
        EXPECT_TRUE(Vector3::NearlyEqual(BezierUtils::GetPoint(P1, P2, P3, t), Bernstein(t), 1e-5f)) << t;
    // Values outside 0 to 1 are clamped, so these give exactly the first and the last point.
    EXPECT_EQ(BezierUtils::GetPoint(P1, P2, P3, -3.0f), P1);
    EXPECT_EQ(BezierUtils::GetPoint(P1, P2, P3, 7.0f), P3);
}

TEST(BezierUtilsTest, FullCurveSamplesStepFromOneHundredthAndEndOnTheLastPoint) {
    // Ten samples are 0.1 apart, starting at 0.01. The tenth would fall at 0.91 but is replaced by
    // the end of the curve.
    const std::vector<Vector3> points = BezierUtils::GetBezierPoints(P1, P2, P3, 10, 1.0f);
    ExpectSamples(points, {0.01f, 0.11f, 0.21f, 0.31f, 0.41f, 0.51f, 0.61f, 0.71f, 0.81f, 1.0f});
    EXPECT_EQ(points.back(), P3) << "the end parameter 1.011 is clamped onto the curve's end";
}

TEST(BezierUtilsTest, PartialCurveReplacesTheLastSampleByThePointJustPastThePercentage) {
    // floor(0.5 * 10) = 5 samples; the fifth becomes the point at 0.5 + 0.011.
    ExpectSamples(BezierUtils::GetBezierPoints(P1, P2, P3, 10, 0.5f), {0.01f, 0.11f, 0.21f, 0.31f, 0.511f});
    // 20 samples per curve up to 0.3: six samples 0.05 apart, the last at 0.311.
    ExpectSamples(BezierUtils::GetBezierPoints(P1, P2, P3, 20, 0.3f), {0.01f, 0.06f, 0.11f, 0.16f, 0.21f, 0.311f});
}

TEST(BezierUtilsTest, NoWholeSampleGivesAnEmptyList) {
    struct Case {
        int amount;
        float percentage;
    };
    // The number of samples is floor(percentage * amount). For 10 and 0.05 that is floor(0.5) = 0,
    // and a negative percentage or amount gives a negative number; all of these must yield an
    // empty list.
    for (const Case& c : {Case{10, 0.0f}, Case{10, 0.05f}, Case{10, -1.0f}, Case{0, 1.0f}, Case{-5, 1.0f}})
        EXPECT_TRUE(BezierUtils::GetBezierPoints(P1, P2, P3, c.amount, c.percentage).empty())
            << "amount " << c.amount << ", percentage " << c.percentage;
}

class BezierDataTest : public HelpersFixture {};

TEST_F(BezierDataTest, DataSamplesTheWorldPositionsOfItsTransforms) {
    engine::GameObject* root = engine::GameObject::Create("Root");
    // Moves the parent so that world and local positions differ by 10 along X. Reading local
    // positions by mistake would then fail the checks.
    root->GetTransform().SetPosition({10, 0, 0});
    BezierData data;
    data.Point1 = &Child(*root, "Start")->GetTransform();
    data.Point2 = &Child(*root, "Control")->GetTransform();
    data.Point3 = &Child(*root, "End")->GetTransform();
    data.Point2->SetLocalPosition(P2);
    data.Point3->SetLocalPosition(P3);
    data.Amount = 4;

    const BezierDataInfo info = data.Info();
    EXPECT_EQ(info.Point1, (Vector3{10, 0, 0}));
    EXPECT_EQ(info.Point3, P3 + Vector3(10, 0, 0));
    EXPECT_EQ(info.Amount, 4);
    const std::vector<Vector3> points = BezierUtils::GetPoints(data, 1.0f);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points.back(), P3 + Vector3(10, 0, 0));
    EXPECT_EQ(BezierUtils::GetPoints(info, 1.0f), points);

    // The data still refers to the destroyed transform. Info() must notice this, use zero for that
    // point and log one error.
    engine::Object::DestroyImmediate(data.Point2->GetGameObject());
    EXPECT_EQ(data.Info().Point2, Vector3::Zero());
    ExpectErrors(1, "Point2 is missing");
}

TEST_F(BezierDataTest, DebugLinesDrawBothLegsAndAChordPerSample) {
    BezierUtils::DrawDebugLines(P1, P2, P3, 4, 1.0f);
    const auto& lines = engine::CurrentDebugDraw().Lines();
    // Two legs and four chords.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].start, P1);
    EXPECT_EQ(lines[0].end, P2);
    EXPECT_EQ(lines[0].color, engine::Color::Green());
    EXPECT_EQ(lines[1].color, engine::Color(0, 1, 1, 1));
    // Chords at s = 0.125, 0.375, 0.625, 0.875 join the two legs.
    const float s[] = {0.125f, 0.375f, 0.625f, 0.875f};
    for (int i = 0; i < 4; ++i) {
        // The first two lines are the legs.
        const engine::DebugLine& chord = lines[static_cast<std::size_t>(2 + i)];
        EXPECT_EQ(chord.color, engine::Color::Red());
        EXPECT_TRUE(Vector3::NearlyEqual(chord.start, P1 + (P2 - P1) * s[i]));
        EXPECT_TRUE(Vector3::NearlyEqual(chord.end, P2 + (P3 - P2) * s[i]));
        EXPECT_FLOAT_EQ(chord.duration, 1.0f);
    }
    // Drawn lines accumulate, so the six from above would otherwise be counted again.
    engine::CurrentDebugDraw().Clear();
    BezierUtils::DrawGizmos(P1, P2, P3, 0);
    EXPECT_EQ(engine::CurrentDebugDraw().Lines().size(), 2u) << "no samples, no chords (and no endless loop)";
}

}  // namespace
}  // namespace helperstest
