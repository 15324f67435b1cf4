/*
 * Checks the vector and colour helpers against values worked out by hand. The masking, comparison
 * and hash tests need no fixture; those that expect logged errors or create game objects run on
 * HelpersFixture. The random cone is judged by geometric bounds over many samples, since a single
 * draw has no fixed answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "framework/helpers/ColorUtils.h"
#include "framework/helpers/VectorUtills.h"
#include "tests/framework/helpers/HelpersFixture.h"

namespace helperstest {
namespace {

using engine::Vector2;
using engine::Vector3;

TEST(VectorUtillsTest, CorrectAxisKeepsOnlyTheMaskedComponents) {
    const Vector3 v{1, 2, 3};
    struct Case {
        VectorAxis axis;
        Vector3 expected;
    };
    for (const Case& c : {Case{VectorAxis::None, {0, 0, 0}}, Case{VectorAxis::X, {1, 0, 0}},
                          Case{VectorAxis::X | VectorAxis::Z, {1, 0, 3}}, Case{VectorAxis::Y, {0, 2, 0}},
                          Case{VectorAxis::All, {1, 2, 3}}})
        EXPECT_EQ(VectorUtills::CorrectAxis(v, c.axis), c.expected) << static_cast<int>(c.axis);
}

TEST(VectorUtillsTest, IsEqualsIsStrictAndLooksOnlyAtTheMaskedAxes) {
    EXPECT_TRUE(VectorUtills::IsEquals(Vector3{0, 0, 0}, Vector3{0.09f, -0.09f, 0}, 0.1f));
    // 0.5 has an exact float form, so the difference equals the accuracy with no rounding, and
    // only a strict comparison gives false here.
    EXPECT_FALSE(VectorUtills::IsEquals(Vector3{0, 0, 0}, Vector3{0, 0.5f, 0}, 0.5f)) << "a difference equal to the accuracy is not equal";
    EXPECT_FALSE(VectorUtills::IsEquals(Vector3{0, 0, 0}, Vector3{0, 0, 1}, 0.1f));
    // Y differs by 10 but lies outside the X and Z mask, so it must not count; the next line masks
    // Y alone and the same pair fails.
    EXPECT_TRUE(VectorUtills::IsEquals(Vector3{0, 5, 0}, Vector3{0, -5, 0}, VectorAxis::X | VectorAxis::Z, 0.1f));
    EXPECT_FALSE(VectorUtills::IsEquals(Vector3{0, 5, 0}, Vector3{0, -5, 0}, VectorAxis::Y, 0.1f));
    EXPECT_TRUE(VectorUtills::IsEquals(Vector2{1, 1}, Vector2{1.05f, 0.95f}, 0.1f));
}

TEST(VectorUtillsTest, HashesRoundEachComponentUp) {
    EXPECT_EQ(VectorUtills::Hash(Vector2{1.2f, -1.7f}), "2_-1");
    // Rounding -0.5 up gives zero, which must be written without a minus sign.
    EXPECT_EQ(VectorUtills::Hash(Vector3{0, 2, -0.5f}), "0_2_0");
    // Different vectors may share a hash: 0.01, 0.99 and 1 round up to 1, so equal hashes mean the
    // same whole-number cell, not the same vector.
    EXPECT_EQ(VectorUtills::Hash(Vector3{0.01f, 0.99f, 1}), VectorUtills::Hash(Vector3{1, 1, 1}));
    // Channels are scaled by 255 before rounding up: 0.5 gives 127.5, hence 128.
    EXPECT_EQ(ColorUtils::Hash(engine::Color(1, 0.5f, 0, 1)), "255_128_0_255");
    EXPECT_EQ(ColorUtils::Hash(engine::Color(0.001f, 0, 0, 0)), "1_0_0_0") << "any fraction of a step counts as the next step";
}

class ColorHashTest : public HelpersFixture {};

TEST_F(ColorHashTest, HashIntJoinsTheChannelNumbersInSixtyFourBits) {
    EXPECT_EQ(ColorUtils::HashInt(engine::Color(1, 1, 1, 1)), 255255255255ull) << "beyond 32 bits, still exact";
    // 0.04 * 255 is 10.2, hence 11. The joined text 012811255 loses its leading zero once it is a
    // number.
    EXPECT_EQ(ColorUtils::HashInt(engine::Color(0, 0.5f, 0.04f, 1)), 12811255ull) << "\"0\" \"128\" \"11\" \"255\", read as a number";
    EXPECT_EQ(ColorUtils::HashInt(engine::Color(-1, 0, 0, 1)), 0u);
    ExpectErrors(1, "negative channel");
    // 1e6 * 255 has nine digits, so four channels join to 36, while 64 bits hold at most 20.
    EXPECT_EQ(ColorUtils::HashInt(engine::Color(1e6f, 1e6f, 1e6f, 1e6f)), 0u);
    ExpectErrors(1, "beyond 64 bits");
}

class VectorTransformTest : public HelpersFixture {};

TEST_F(VectorTransformTest, TransformFormsWriteOneLocalCoordinateAndKeepTheRest) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    // The parent stands away from the origin so that a write to the world position would show:
    // world y -4 would read back as local y -104.
    parent->GetTransform().SetPosition({100, 100, 100});
    engine::Transform& t = Child(*parent, "Child")->GetTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalEulerAngles({10, 20, 30});

    VectorUtills::SetYPosition(t, -4);
    EXPECT_EQ(t.GetLocalPosition(), (Vector3{1, -4, 3}));
    VectorUtills::SetZRotation(t, 90);
    const Vector3 euler = t.GetLocalEulerAngles();
    EXPECT_NEAR(euler.x, 10, 1e-3f);
    EXPECT_NEAR(euler.y, 20, 1e-3f);
    EXPECT_NEAR(euler.z, 90, 1e-3f);
}

TEST_F(VectorTransformTest, RandomConeVectorStaysInsideTheCone) {
    const Vector3 direction = Vector3{1, 1, 0}.Normalized();
    const float range = 4;
    const float angle = 60;
    // The angle is the full opening of the cone, so the radius uses half of it: tan(30°) * 4 is
    // about 2.31.
    const float radius = std::tan(30 * engine::Deg2Rad) * range;
    float widest = 0;
    for (int i = 0; i < 500; ++i) {
        const Vector3 v = VectorUtills::RandomConeVector(direction, range, angle);
        EXPECT_NEAR(Vector3::Dot(v, direction), range, 1e-4f) << "the offset is perpendicular to the direction";
        const float offset = (v - direction * range).Magnitude();
        EXPECT_LE(offset, radius + 1e-4f);
        // The upper bound alone would also pass for a helper that returned the axis itself, so the
        // largest offset is kept and must exceed 90% of the radius, about 2.08.
        widest = std::max(widest, offset);
    }
    EXPECT_GT(widest, radius * 0.9f) << "the whole disc is used, not a fixed point";
    EXPECT_TRUE(Vector3::NearlyEqual(VectorUtills::RandomConeVector(Vector3::Up(), 2, 0), Vector3{0, 2, 0}));
}

}  // namespace
}  // namespace helperstest
