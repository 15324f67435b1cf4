#include <gtest/gtest.h>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformPoseTest : public CoreTest {
protected:
    // A parent at (10, 0, 0), turned 90 degrees about Y and scaled 2, with one child.
    TransformPoseTest() {
        parent = &GameObject::Create("Parent")->GetTransform();
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalEulerAngles({0, 90, 0});
        parent->SetLocalScale({2, 2, 2});
        child = &GameObject::Create("Child")->GetTransform();
        child->SetParent(parent, false);
        child->SetLocalPosition({1, 0, 0});
    }
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(TransformPoseTest, WorldPoseComesThroughTheParentChain) {
    ExpectNear(child->GetPosition(), {10, 0, -2});
    ExpectNear(parent->TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(child->InverseTransformPoint(child->TransformPoint({0.5f, 2, -3})), {0.5f, 2, -3});
    ExpectNear(child->Forward(), {1, 0, 0});
    ExpectNear(child->GetLossyScale(), {2, 2, 2});
}

TEST_F(TransformPoseTest, WorldSettersWriteTheMatchingLocalPose) {
    child->SetPosition({10, 4, 0});
    ExpectNear(child->GetLocalPosition(), {0, 2, 0});
    child->SetRotation(Quaternion::Identity());
    ExpectNear(child->GetLocalEulerAngles(), {0, 270, 0});
}

TEST_F(TransformPoseTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    child->SetParent(nullptr);
    ExpectNear(child->GetPosition(), {10, 0, -2});
    ExpectNear(child->GetLossyScale(), {2, 2, 2});
    child->SetParent(parent);
    ExpectNear(child->GetLocalPosition(), {1, 0, 0});
    child->SetParent(nullptr, false);
    ExpectNear(child->GetPosition(), {1, 0, 0});
}

TEST_F(TransformPoseTest, ACopyKeepsTheLocalPoses) {
    GameObject* copy = Instantiate(*parent->GetGameObject());
    ASSERT_NE(copy, nullptr);
    ExpectNear(copy->GetTransform().GetLocalPosition(), {10, 0, 0});
    ExpectNear(copy->GetTransform().GetChild(0)->GetPosition(), {10, 0, -2});
}

}  // namespace
}  // namespace engine::coretest
