/*
 * Checks the switch that takes a rigid body and its collider in or out of collision as a pair.
 * Going inactive makes the body kinematic, stops its collision detection and disables the
 * collider; going active must undo all three. A null for one of the two is reported as an error,
 * and the other part is still switched.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/values/PhysicsUtils.h"
#include "tests/support/RuntimeFixture.h"

namespace {

class PhysicsUtilsTest : public RuntimeFixture {};

TEST_F(PhysicsUtilsTest, SwitchCollisionActivityMovesBodyAndColliderTogether) {
    engine::GameObject* object = engine::GameObject::Create("Crate");
    auto* collider = object->AddComponent<engine::BoxCollider>();
    auto* body = object->AddComponent<engine::Rigidbody>();

    PhysicsUtils::SwitchCollisionActivity(false, body, collider);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(collider->GetEnabled()) << "an inactive body's collider is off as well";
    EXPECT_FALSE(body->GetDetectCollisions());

    // Run on the same objects right after the switch-off, so a setting that is not restored would
    // show here.
    PhysicsUtils::SwitchCollisionActivity(true, body, collider);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(collider->GetEnabled());
    EXPECT_TRUE(body->GetDetectCollisions());
}

TEST_F(PhysicsUtilsTest, SwitchCollisionActivityReportsAMissingPartAndSwitchesTheOther) {
    engine::GameObject* object = engine::GameObject::Create("Crate");
    auto* body = object->AddComponent<engine::Rigidbody>();
    // The null collider must not end the call early: the body has to be kinematic afterwards in
    // spite of the error.
    PhysicsUtils::SwitchCollisionActivity(false, body, nullptr);
    ExpectErrors(1, "no collider");
    EXPECT_TRUE(body->IsKinematic());
    auto* collider = object->AddComponent<engine::SphereCollider>();
    PhysicsUtils::SwitchCollisionActivity(false, nullptr, collider);
    ExpectErrors(1, "no body");
    EXPECT_FALSE(collider->GetEnabled());
}

}  // namespace
