#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Quaternion, DefaultIsIdentity) {
    const Quaternion q;
    EXPECT_EQ(q, Quaternion::Identity());
    EXPECT_EQ(q * Vector3(1, 2, 3), Vector3(1, 2, 3));
}

// The sense of rotation of each axis, as the engine defines it.
TEST(Quaternion, EulerRotationSense) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3(0, 0, 1), Vector3(1, 0, 0));
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3(0, 0, 1), Vector3(0, -1, 0));
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3(1, 0, 0), Vector3(0, 1, 0));
}

// z about Z first, then x about X, then y about Y.
TEST(Quaternion, EulerOrderIsZThenXThenY) {
    const Quaternion composed = Quaternion::Euler(0, 30, 0) * Quaternion::Euler(40, 0, 0) * Quaternion::Euler(0, 0, 50);
    EXPECT_TRUE(Quaternion::SameRotation(Quaternion::Euler(40, 30, 50), composed));
    const Vector3 p(0.3f, -0.7f, 1.1f);
    const Vector3 stepwise = Quaternion::Euler(0, 30, 0) * (Quaternion::Euler(40, 0, 0) * (Quaternion::Euler(0, 0, 50) * p));
    ExpectNear(Quaternion::Euler(40, 30, 50) * p, stepwise);
}

TEST(Quaternion, EulerReadBackGoldenValues) {
    const struct {
        Vector3 in;
        Vector3 out;
    } cases[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, 360}, {0, 0, 0}},
        {{10, 400, -30}, {10, 40, 330}},
        {{120, 0, 0}, {60, 180, 180}},  // x beyond 90 reads back as the equivalent turn
        {{90, 30, 20}, {90, 10, 0}},    // gimbal lock: y - z goes to y
        {{-90, 30, 20}, {270, 50, 0}},  // gimbal lock the other way: y + z
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.in.x << ", " << c.in.y << ", " << c.in.z);
        const Vector3 angles = Quaternion::Euler(c.in).EulerAngles();
        ExpectNear(angles, c.out, 2e-3f);
        for (float a : {angles.x, angles.y, angles.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        EXPECT_TRUE(Quaternion::SameRotation(Quaternion::Euler(angles), Quaternion::Euler(c.in)));
    }
}

TEST(Quaternion, MultiplyAppliesRightOperandFirst) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    const Quaternion roll = Quaternion::Euler(0, 0, 90);
    // roll takes X to Y, yaw leaves Y alone.
    ExpectNear((yaw * roll) * Vector3(1, 0, 0), Vector3(0, 1, 0));
    // yaw takes X to -Z, roll leaves Z alone.
    ExpectNear((roll * yaw) * Vector3(1, 0, 0), Vector3(0, 0, -1));
}

TEST(Quaternion, AngleAxisAndConjugate) {
    const Quaternion q = Quaternion::AngleAxis(90, Vector3(0, 2, 0));
    EXPECT_TRUE(Quaternion::SameRotation(q, Quaternion::Euler(0, 90, 0)));
    ExpectNear(q.Conjugate() * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3));
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
}

}  // namespace
}  // namespace engine
