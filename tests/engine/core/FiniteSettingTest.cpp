// A setter's guard against non-finite numbers: refused whole, one line naming the owner and the
// first bad part.
#include "engine/core/FiniteSetting.h"

#include <limits>

#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using FiniteSettingTest = CoreTest;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

TEST_F(FiniteSettingTest, ARefusedValueNamesItsOwnerAndItsFirstBadPart) {
    EXPECT_TRUE(IsFiniteSetting("Body", "position", Vector3(1, -2, 3)));
    EXPECT_TRUE(IsFiniteSetting("Body", "rotation", Quaternion::Identity()));
    // Finite values pass without a word in the log.
    ExpectLog(LogLevel::Error, 0);

    // y and z are both bad, but the line names only y, the first, and there is one line for the
    // whole value.
    EXPECT_FALSE(IsFiniteSetting("Body", "position", Vector3(1, NaN, Inf)));
    ExpectLog(LogLevel::Error, 1, "Body: position y NaN is not a finite number; kept");
    // The sign of an infinity is kept in the text.
    EXPECT_FALSE(IsFiniteSetting("Body", "rotation", Quaternion(0, 0, 0, -Inf)));
    ExpectLog(LogLevel::Error, 1, "Body: rotation w -Infinity is not a finite number; kept");
    // A plain float has no parts, so the setting's name is followed directly by the value.
    EXPECT_FALSE(IsFiniteSetting("Camera", "fog density", Inf));
    ExpectLog(LogLevel::Error, 1, "Camera: fog density Infinity is not a finite number; kept");
}

}  // namespace
}  // namespace engine::coretest
