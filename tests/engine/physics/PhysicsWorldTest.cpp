/*
 * Builds small scenes from game objects with colliders and bodies, lets time pass in 0.02 s
 * frames, and checks where things end up through the transform, the rigidbody or a ray cast
 * straight down. MakeFloor puts its top face at y = 0, so heights and distances can be worked out
 * by hand. Where no frame runs after a move, SyncTransforms has to carry the new position to the
 * physics world before a ray is cast.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

class PhysicsWorldTest : public RuntimeFixture {
protected:
    // The box is 1 unit thick and centred at y = -0.5, so its top face lies at y = 0. The position
    // is written after the collider exists, and SyncTransforms passes it on so that a caller can
    // cast a ray before a frame has run.
    GameObject* MakeFloor(int layer = 0) {
        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(layer);
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        CurrentPhysicsWorld().SyncTransforms();
        return floor;
    }

    // The position is set before the components are added, so the body is created there. Nothing
    // is synced here: callers run frames or use the rigidbody directly. The collider keeps its
    // default size of 1.
    GameObject* MakeBox(Vector3 position, int layer = 0) {
        GameObject* box = GameObject::Create("Box");
        box->SetLayer(layer);
        box->GetTransform().SetPosition(position);
        box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>();
        return box;
    }

    // The ray has no length limit and tests AllLayers by default, so a miss means that the
    // collider was filtered out or absent, not out of reach.
    bool CastDown(Vector3 from, RaycastHit& hit, std::uint32_t mask = PhysicsLayers::AllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return CurrentPhysicsWorld().Raycast(from, Vector3::Down(), hit, std::numeric_limits<float>::infinity(), mask,
                                             triggers);
    }
};

TEST_F(PhysicsWorldTest, BoxFallsOntoTheFloorAndMaskedRayFollowsTheMatrix) {
    PhysicsLayers& layers = CurrentPhysicsLayers();
    const int weapon = layers.NameToLayer("Weapon");
    const int wall = layers.NameToLayer("Wall");
    // A missing name gives -1, which would make 1u << weapon further down an invalid shift, so the
    // test has to stop here.
    ASSERT_GE(weapon, 0);
    ASSERT_GE(wall, 0);
    MakeFloor(wall);
    GameObject* box = MakeBox({0, 3, 0}, weapon);
    for (int i = 0; i < 150; ++i) Frame(0.02);

    const Vector3 rest = box->GetTransform().GetPosition();
    EXPECT_NEAR(rest.y, 0.5f, 0.05f) << "the box settles on the floor's top face, half its size up";
    EXPECT_NEAR(box->GetComponent<Rigidbody>()->GetVelocity().Magnitude(), 0.0f, 0.05f);

    RaycastHit hit;
    // The wall layer's mask includes the weapon layer, so the box is hit before the floor. Its top
    // is at 0.5 + 0.5 = 1, and 10 - 1 gives the distance of 9.
    ASSERT_TRUE(CastDown({0, 10, 0}, hit, layers.CollisionMask(wall)));
    EXPECT_EQ(hit.transform, &box->GetTransform());
    EXPECT_EQ(hit.rigidbody, box->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
    EXPECT_NEAR(hit.distance, 9.0f, 0.05f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    // Once the matrix separates the two layers the box falls through, and the wall's mask
    // no longer sees it: the ray reaches the floor instead.
    layers.IgnoreLayerCollision(weapon, wall);
    // The box was at rest by now, so this also needs the matrix change to reach a body that has
    // stopped moving.
    for (int i = 0; i < 50; ++i) Frame(0.02);
    EXPECT_LT(box->GetTransform().GetPosition().y, -1.0f);
    // Back above the floor and kinematic, the box stands in the ray's path without falling, so a
    // hit on the floor proves that the mask skipped it. No frame runs before the ray, hence the
    // sync.
    box->GetTransform().SetPosition({0, 3, 0});
    box->GetComponent<Rigidbody>()->SetIsKinematic(true);
    CurrentPhysicsWorld().SyncTransforms();
    ASSERT_TRUE(CastDown({0, 10, 0}, hit, layers.CollisionMask(wall)));
    EXPECT_EQ(hit.transform->GetGameObject()->GetName(), "Floor");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    // The box is still there for a mask that includes its layer.
    ASSERT_TRUE(CastDown({0, 10, 0}, hit, 1u << weapon));
    EXPECT_EQ(hit.transform, &box->GetTransform());
}

TEST_F(PhysicsWorldTest, LayerNamesMapBothWays) {
    PhysicsLayers& layers = CurrentPhysicsLayers();
    for (const char* name : {"Default", "Weapon", "Ragdoll", "Obstacles", "Wall", "Character", "ObstacleForWeapon"}) {
        const int layer = layers.NameToLayer(name);
        ASSERT_GE(layer, 0) << name;
        EXPECT_EQ(layers.LayerToName(layer), name);
    }
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_EQ(layers.NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(layers.NameToLayer(""), -1);
    EXPECT_EQ(layers.LayerToName(32), "");
    EXPECT_EQ(layers.LayerToName(-1), "");
    EXPECT_EQ(PhysicsLayers::DefaultRaycastLayers & (1u << 2), 0u);
}

// No frame and no sync runs between these changes and the ray casts, so disabling, deactivating
// and destroying must show in the very next query.
TEST_F(PhysicsWorldTest, RayCastsSkipDisabledDeactivatedAndDestroyedColliders) {
    GameObject* floor = MakeFloor();
    RaycastHit hit;
    ASSERT_TRUE(CastDown({0, 5, 0}, hit));
    floor->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(CastDown({0, 5, 0}, hit));
    EXPECT_EQ(floor->GetComponent<BoxCollider>()->GetBounds().Size(), Vector3::Zero());
    floor->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Vector3::NearlyEqual(floor->GetComponent<BoxCollider>()->GetBounds().Size(), {20, 1, 20}, 1e-3f))
        << "bounds are right in the same call that re-enables the collider";
    EXPECT_TRUE(CastDown({0, 5, 0}, hit));
    floor->SetActive(false);
    EXPECT_FALSE(CastDown({0, 5, 0}, hit));
    floor->SetActive(true);
    EXPECT_TRUE(CastDown({0, 5, 0}, hit));
    Object::DestroyImmediate(floor);
    EXPECT_FALSE(CastDown({0, 5, 0}, hit));
}

TEST_F(PhysicsWorldTest, TriggersAreHitByDefaultAndSkippedOnRequest) {
    GameObject* zone = GameObject::Create("Zone");
    auto* sphere = zone->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(1.0f);
    RaycastHit hit;
    ASSERT_TRUE(CastDown({0, 5, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_EQ(hit.collider, sphere);
    EXPECT_FALSE(CastDown({0, 5, 0}, hit, PhysicsLayers::AllLayers, QueryTriggerInteraction::Ignore));
    // This changes what UseGlobal stands for, the default in CastDown. Ignore and Collide are
    // decided per call and override it in both directions.
    CurrentPhysicsWorld().SetQueriesHitTriggers(false);
    EXPECT_FALSE(CastDown({0, 5, 0}, hit));
    EXPECT_TRUE(CastDown({0, 5, 0}, hit, PhysicsLayers::AllLayers, QueryTriggerInteraction::Collide));
}

TEST_F(PhysicsWorldTest, WritingTheTransformMovesTheBodyAndKinematicBodiesStayPut) {
    MakeFloor();
    GameObject* box = MakeBox({0, 5, 0});
    auto* body = box->GetComponent<Rigidbody>();
    body->SetIsKinematic(true);
    for (int i = 0; i < 20; ++i) Frame(0.02);
    EXPECT_FLOAT_EQ(box->GetTransform().GetPosition().y, 5.0f);
    box->GetTransform().SetPosition({3, 4, 0});
    Frame(0.02);
    EXPECT_TRUE(Vector3::NearlyEqual(body->GetPosition(), {3, 4, 0}));
    body->SetIsKinematic(false);
    body->SetUseGravity(false);
    body->SetVelocity({1, 0, 0});
    // Adding a collider rebuilds the Bullet body; the velocity must survive it.
    box->AddComponent<SphereCollider>()->SetRadius(0.1f);
    EXPECT_TRUE(Vector3::NearlyEqual(body->GetVelocity(), {1, 0, 0}));
    for (int i = 0; i < 50; ++i) Frame(0.02);
    EXPECT_NEAR(box->GetTransform().GetPosition().x, 4.0f, 0.05f) << "one second at 1 m/s, no gravity";
    EXPECT_NEAR(box->GetTransform().GetPosition().y, 4.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, AngularVelocityIsClampedAndNonFiniteInputsAreRefused) {
    GameObject* box = MakeBox({0, 5, 0});
    auto* body = box->GetComponent<Rigidbody>();
    body->SetMaxAngularVelocity(2.0f);
    body->SetAngularVelocity({0, 10, 0});
    EXPECT_NEAR(body->GetAngularVelocity().Magnitude(), 2.0f, 1e-4f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    body->SetVelocity({nan, 0, 0});
    body->AddForce({0, nan, 0}, ForceMode::Impulse);
    body->SetPosition({0, 0, std::numeric_limits<float>::infinity()});
    // One error line for each of the three refused calls. No frame has run, so gravity hasn't
    // acted yet and the velocity must still be exactly zero.
    ExpectErrors(3, "must be finite");
    EXPECT_EQ(body->GetVelocity(), Vector3::Zero());
    EXPECT_FLOAT_EQ(body->GetPosition().y, 5.0f);
    body->SetUseGravity(false);
    body->AddForce({0, 2, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body->GetVelocity().y, 2.0f, 1e-4f) << "an impulse of 2 on a 1 kg body";
}

TEST_F(PhysicsWorldTest, CapsuleAndSphereBoundsFollowScaleAndDirection) {
    GameObject* object = GameObject::Create("Shapes");
    object->GetTransform().SetLocalScale({2, 2, 2});
    auto* capsule = object->AddComponent<CapsuleCollider>();
    capsule->SetDirection(2);
    // Direction 2 is the z axis. The scale doubles the default height of 2 and radius of 0.5,
    // giving 4 along z and 2 x 0.5 x 2 = 2 across.
    EXPECT_TRUE(Vector3::NearlyEqual(capsule->GetBounds().Size(), {2, 2, 4}, 1e-3f));
    auto* sphere = object->AddComponent<SphereCollider>();
    sphere->SetCenter({0, 1, 0});
    EXPECT_TRUE(Vector3::NearlyEqual(sphere->GetBounds().center, {0, 2, 0}, 1e-3f));
    EXPECT_TRUE(Vector3::NearlyEqual(sphere->GetBounds().Size(), {2, 2, 2}, 1e-3f));
}

}  // namespace
