/*
 * Tests a component that makes transforms trail behind sudden moves for a limited time. It
 * collects its targets when it wakes and stays disabled until a run is requested; during a run,
 * the late phase of each frame moves every living target part of the way from its last shown pose
 * to the pose set in that frame. When the remaining time is used up it disables itself, and poses
 * then pass through unchanged. The numbers rely on the fixture's default frame of 0.125 s.
 */
#include <gtest/gtest.h>

#include "framework/helpers/TransformInterpolator.h"
#include "tests/framework/helpers/HelpersFixture.h"

namespace helperstest {
namespace {

using engine::Quaternion;
using engine::Vector3;

class TransformInterpolatorTest : public HelpersFixture {
protected:
    // A root with an active and an inactive child; the interpolator wakes with the root.
    TransformInterpolator* Make(const nlohmann::json& fields = nlohmann::json::object()) {
        root = Inactive("Root");
        child = Child(*root, "Child");
        hidden = Child(*root, "Hidden");
        hidden->SetActive(false);
        auto* interpolator = root->AddComponent<TransformInterpolator>();
        Configure(*interpolator, fields);
        // Activation comes last so that the fields are set and the hidden child is already
        // inactive when the targets are collected.
        root->SetActive(true);
        return interpolator;
    }

    engine::GameObject* root = nullptr;
    engine::GameObject* child = nullptr;
    engine::GameObject* hidden = nullptr;
};

TEST_F(TransformInterpolatorTest, StartsDisabledWithItselfAndItsActiveDescendantsAsTargets) {
    TransformInterpolator* interpolator = Make();
    EXPECT_FALSE(interpolator->GetEnabled());
    // Three objects exist but two are expected: the hidden child is left out.
    ASSERT_EQ(interpolator->Targets().size(), 2u);
    EXPECT_EQ(interpolator->Targets()[0].Get(), &root->GetTransform());
    EXPECT_EQ(interpolator->Targets()[1].Get(), &child->GetTransform());

    // A second call builds a new tree and points root, child and hidden at it, so the check below
    // concerns the new root.
    TransformInterpolator* own = Make({{"_shouldInterpolateChildTransforms", false}});
    ASSERT_EQ(own->Targets().size(), 1u);
    EXPECT_EQ(own->Targets()[0].Get(), &root->GetTransform());
}

TEST_F(TransformInterpolatorTest, TargetsLagBehindASuddenMoveForTheInterpolateTime) {
    TransformInterpolator* interpolator =
        Make({{"_defaultInterpolateTime", 0.3}, {"_interpolatePositionFactor", 0.5}, {"_interpolateRotationFactor", 0.5}});
    interpolator->Interpolate();
    EXPECT_TRUE(interpolator->GetEnabled());
    child->GetTransform().SetLocalPosition({8, 0, 0});
    child->GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));

    Frame();
    // With a factor of 0.5 the position shown goes from 0 to 4. The next frames start from the
    // last shown value: 4 + (8 - 4)/2 = 6, then 6 + (8 - 6)/2 = 7.
    EXPECT_TRUE(Vector3::NearlyEqual(child->GetTransform().GetLocalPosition(), {4, 0, 0}, 1e-4f)) << "half way after one late phase";
    EXPECT_NEAR(child->GetTransform().GetLocalEulerAngles().y, 45, 1e-2f);
    // Whatever drives the pose (an animation, a parent change) sets it again every frame; each
    // late phase closes half of the gap that is left.
    child->GetTransform().SetLocalPosition({8, 0, 0});
    Frame();
    EXPECT_TRUE(Vector3::NearlyEqual(child->GetTransform().GetLocalPosition(), {6, 0, 0}, 1e-4f));
    child->GetTransform().SetLocalPosition({8, 0, 0});
    Frame();
    EXPECT_TRUE(Vector3::NearlyEqual(child->GetTransform().GetLocalPosition(), {7, 0, 0}, 1e-4f));
    EXPECT_FALSE(interpolator->GetEnabled()) << "0.3 - 3 x 0.125 < 0";

    child->GetTransform().SetLocalPosition({-2, 0, 0});
    Frame();
    EXPECT_EQ(child->GetTransform().GetLocalPosition(), (Vector3{-2, 0, 0})) << "no lag once the run is over";
}

TEST_F(TransformInterpolatorTest, MinTimeExtendsButNeverShortensARun) {
    TransformInterpolator* interpolator = Make({{"_defaultInterpolateTime", 1.0}});
    interpolator->Interpolate(0.2f);
    EXPECT_FLOAT_EQ(interpolator->RemainingTime(), 0.2f) << "no run going on: minTime";
    // Without an argument the default of 1.0 applies and replaces the shorter 0.2 still left. One
    // frame later 1 - 0.125 = 0.875 remains, which a request for 0.2 must not cut short.
    interpolator->Interpolate();
    Frame();
    interpolator->Interpolate(0.2f);
    EXPECT_FLOAT_EQ(interpolator->RemainingTime(), 0.875f) << "the longer remaining time is kept";
    interpolator->Interpolate(2.0f);
    EXPECT_FLOAT_EQ(interpolator->RemainingTime(), 2.0f);

    // Had the 2.0 survived the stop, the next request for 0.2 would have kept it as the longer
    // time.
    interpolator->Disable();
    interpolator->Interpolate(0.2f);
    EXPECT_FLOAT_EQ(interpolator->RemainingTime(), 0.2f) << "a stopped run leaves nothing to keep";
}

TEST_F(TransformInterpolatorTest, DestroyedTargetIsSkipped) {
    TransformInterpolator* interpolator = Make({{"_interpolatePositionFactor", 0.5}});
    interpolator->Interpolate();
    // The child was collected as a target and is destroyed in mid-run, so the list still has an
    // entry for it. The root must go on trailing as usual, reaching 1 on its way to 2.
    engine::Object::DestroyImmediate(child);
    root->GetTransform().SetLocalPosition({2, 0, 0});
    Frame();
    EXPECT_TRUE(Vector3::NearlyEqual(root->GetTransform().GetLocalPosition(), {1, 0, 0}, 1e-4f));
}

}  // namespace
}  // namespace helperstest
