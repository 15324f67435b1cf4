/*
 * Places a few colliders by hand and asks the world what a sphere overlaps or what a ray or moving
 * sphere hits first. No frames run, so the answers depend only on the poses, layers and trigger
 * flags set up in each test. The overlap test compares whole lists, order included.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

class PhysicsQueriesTest : public PhysicsFixture {
protected:
    // A collider without a Rigidbody, so it is static.
    Collider* StaticBox(const char* name, Vector3 position, int layer) {
        GameObject* object = GameObject::Create(name);
        object->SetLayer(layer);
        object->GetTransform().SetPosition(position);
        return object->AddComponent<BoxCollider>();
    }
};

TEST_F(PhysicsQueriesTest, OverlapSphereTakesTheMaskedLayersInCreationOrder) {
    PhysicsLayers& layers = CurrentPhysicsLayers();
    const int weapon = layers.NameToLayer("Weapon");
    const int wall = layers.NameToLayer("Wall");
    Collider* wallBox = StaticBox("WallBox", {2, 0, 0}, wall);
    Collider* plain = StaticBox("Plain", {0, 0, 0}, 0);
    Collider* weaponBox = StaticBox("WeaponBox", {-2, 0, 0}, weapon);
    // Its nearest face is 9.5 m away, so it stays out of a 2 m sphere although its layer is asked
    // for.
    StaticBox("FarAway", {10, 0, 0}, wall);
    GameObject* zone = GameObject::Create("Zone");
    zone->SetLayer(wall);
    auto* trigger = zone->AddComponent<SphereCollider>();
    trigger->SetIsTrigger(true);
    // A body whose child is on another layer than the body: the child's own layer counts.
    GameObject* body = MakeBox("Body", {0, 2, 0});
    BodyOf(body)->SetIsKinematic(true);
    GameObject* blade = GameObject::Create("Blade");
    blade->SetLayer(weapon);
    blade->GetTransform().SetParent(&body->GetTransform(), false);
    // The blade's centre is at (1, 2, 0), and its nearest edge is about 1.58 m from the origin,
    // inside the query sphere.
    blade->GetTransform().SetLocalPosition({1, 0, 0});
    Collider* bladeBox = blade->AddComponent<BoxCollider>();
    World().SyncTransforms();

    struct Case {
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        std::vector<Collider*> expected;
    };
    // A mask has one bit for each layer, so two layers are joined with a bitwise or.
    const std::uint32_t weaponOrWall = (1u << weapon) | (1u << wall);
    const Case cases[] = {
        {weaponOrWall, QueryTriggerInteraction::UseGlobal, {wallBox, weaponBox, trigger, bladeBox}},
        {weaponOrWall, QueryTriggerInteraction::Ignore, {wallBox, weaponBox, bladeBox}},
        {1u << 0, QueryTriggerInteraction::UseGlobal, {plain, body->GetComponent<BoxCollider>()}},
        {0, QueryTriggerInteraction::UseGlobal, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // The lists follow the order in which the colliders were made, not distance: the trigger
        // at the origin comes third. The mask for layer 0 finds the body's own box but not the
        // blade.
        EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 2.0f, c.mask, c.triggers), c.expected);
    }
    EXPECT_TRUE(World().OverlapSphere({0, 20, 0}, 1.0f).empty());
}

TEST_F(PhysicsQueriesTest, ASphereCastHitsWhatAThinRayMisses) {
    MakeFloor();
    Collider* post = StaticBox("Post", {0, 3, 0}, 0);  // 2.5 to 3.5 high, half a metre each side
    RaycastHit hit;
    // The ray at x = 0.8 passes 0.3 m beside the post, whose side is at 0.5. A sphere of radius
    // 0.5 on the same line reaches in to 0.3 and catches the edge.
    ASSERT_TRUE(World().Raycast({0.8f, 10, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.transform->GetGameObject()->GetName(), "Floor");
    ASSERT_TRUE(World().SphereCast({0.8f, 10, 0}, 0.5f, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, post);
    EXPECT_NEAR(hit.point.x, 0.5f, 0.02f) << "on the post's edge";
    ASSERT_TRUE(World().SphereCast({3, 10, 0}, 0.5f, Vector3::Down(), hit));
    // The distance is travelled by the sphere's centre: from 10 down to 0.5 is 9.5, while the hit
    // point lies on the floor itself.
    EXPECT_NEAR(hit.distance, 9.5f, 0.02f) << "the sphere stops its radius above the floor";
    EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
    // After 5 m the sphere's bottom is still 4.5 m up, so the limit ends the cast before the
    // floor.
    EXPECT_FALSE(World().SphereCast({3, 10, 0}, 0.5f, Vector3::Down(), hit, 5.0f));
    EXPECT_FALSE(World().SphereCast({0, 3, 0}, 0.1f, Vector3::Up(), hit, 5.0f)) << "starting inside the post";
    // A negative radius is refused with a single error and no hit.
    EXPECT_FALSE(World().SphereCast({0, 3, 0}, -1.0f, Vector3::Up(), hit));
    ExpectErrors(1, "radius");
}

}  // namespace
