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

// Each case: the turn that takes +Z to the direction with +Y kept up, as Euler angles.
TEST(Quaternion, LookRotationTurnsForwardOntoTheDirection) {
    const struct {
        Vector3 direction;
        Vector3 angles;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 0}},
        {{1, 0, 0}, {0, 90, 0}},
        {{0, 0, -3}, {0, 180, 0}},
        {{-1, 0, 0}, {0, 270, 0}},
        {{0, -1, 1}, {45, 0, 0}},  // looking down is a positive turn about X
        {{1, 1, 0}, {315, 90, 0}},
        {{0, 2, 0}, {270, 0, 0}},  // straight up: about X alone
        {{0, -1, 0}, {90, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.direction.x << ", " << c.direction.y << ", " << c.direction.z);
        const Quaternion look = Quaternion::LookRotation(c.direction);
        ExpectNear(look * Vector3::Forward(), c.direction.Normalized());
        EXPECT_TRUE(Quaternion::SameRotation(look, Quaternion::Euler(c.angles), 1e-4f));
    }
    // The up vector picks the roll.
    ExpectNear(Quaternion::LookRotation({0, 0, 1}, {1, 0, 0}) * Vector3::Up(), {1, 0, 0});
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, LerpTakesTheShorterArcAndClamps) {
    const Quaternion from = Quaternion::Euler(0, 10, 0);
    const Quaternion to = Quaternion::Euler(0, 350, 0);
    const Quaternion flipped(-to.x, -to.y, -to.z, -to.w);
    // Halfway between 10 and 350 degrees the short way is 0, whichever sign `to` carries.
    EXPECT_TRUE(Quaternion::SameRotation(Quaternion::Lerp(from, to, 0.5f), Quaternion::Identity()));
    EXPECT_TRUE(Quaternion::SameRotation(Quaternion::Lerp(from, flipped, 0.5f), Quaternion::Identity()));
    EXPECT_TRUE(Quaternion::SameRotation(Quaternion::Lerp(from, to, 2.0f), to));
    EXPECT_TRUE(Quaternion::SameRotation(Quaternion::Lerp(from, to, -1.0f), from));
    const Quaternion mid = Quaternion::Lerp(Quaternion::Identity(), Quaternion::Euler(90, 0, 0), 0.5f);
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
    EXPECT_TRUE(Quaternion::SameRotation(mid, Quaternion::Euler(45, 0, 0), 1e-4f));
}

}  // namespace
}  // namespace engine
