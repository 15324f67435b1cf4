/*
 * Drops boxes on floors, posts and trigger spheres and checks who is told of each contact, what
 * they are told, and how often. A ContactRecorder on each watched object stores the notifications
 * as frames run, and the tests read its lists afterwards. Two tests run no frames: one exercises
 * the list of ignored pairs alone, the other hands made-up contacts straight to the world.
 * Expected counts depend on the frames given, so a box needs enough of them to reach its landing
 * place.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

// The recorder is declared in the shared fixture header but registered here, in a single source
// file; the step tests use it without registering it again.
ENGINE_REGISTER(ContactRecorder);

namespace {

class PhysicsContactsTest : public PhysicsFixture {};

// Exact counts of one are the point: the box bounces and then rests for many frames, so a
// notification per step or per bounce would fail here.
TEST_F(PhysicsContactsTest, ACollisionBeginsOnceForBothSidesUntilThePairSeparates) {
    GameObject* floor = MakeFloor();
    auto* floorSeen = floor->AddComponent<ContactRecorder>();
    GameObject* box = MakeBox("Box", {0, 2, 0});  // bottom 1.5 m up
    auto* boxSeen = box->AddComponent<ContactRecorder>();
    Frames(150);  // falls, bounces a little, comes to rest

    ASSERT_EQ(boxSeen->collisions.size(), 1u);
    ASSERT_EQ(floorSeen->collisions.size(), 1u);
    const Collision& fromBox = boxSeen->collisions[0].collision;
    EXPECT_EQ(fromBox.collider, floor->GetComponent<BoxCollider>());
    // The floor has a collider but no Rigidbody, so the body is null and gameObject falls back to
    // the collider's own object.
    EXPECT_EQ(fromBox.rigidbody, nullptr);
    EXPECT_EQ(fromBox.gameObject, floor);
    ASSERT_FALSE(fromBox.contacts.empty());
    EXPECT_NEAR(fromBox.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_NEAR(fromBox.contacts[0].normal.y, 1.0f, 1e-3f) << "away from the floor, towards the box";
    EXPECT_EQ(fromBox.contacts[0].thisCollider, box->GetComponent<BoxCollider>());
    // Speed after a free fall of 1.5 m from rest: sqrt(2 * 9.81 * 1.5) is about 5.42 m/s. The
    // velocity is the one from before the impact, as a box already stopped by the floor would give
    // nearly 0.
    const float impact = std::sqrt(2 * 9.81f * 1.5f);
    // The floor stands still, so 0 - (-5.42) gives about +5.42. The tolerance of 0.4 leaves room
    // for the fall being cut into steps.
    EXPECT_NEAR(fromBox.relativeVelocity.y, impact, 0.4f) << "the floor's velocity minus the falling box's";

    // The same contact told from the other side: normal and relative velocity change sign, and the
    // other object is now the box with its body.
    const Collision& fromFloor = floorSeen->collisions[0].collision;
    EXPECT_EQ(fromFloor.gameObject, box);
    EXPECT_EQ(fromFloor.rigidbody, BodyOf(box));
    ASSERT_FALSE(fromFloor.contacts.empty());
    EXPECT_NEAR(fromFloor.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(fromFloor.relativeVelocity.y, -impact, 0.4f);

    // Lifted and dropped again: a new contact, a new notification.
    BodyOf(box)->SetPosition({0, 2, 0});
    // Clearing the velocity makes the second drop start from rest like the first.
    BodyOf(box)->SetVelocity(Vector3::Zero());
    Frames(150);
    EXPECT_EQ(boxSeen->collisions.size(), 2u);
    EXPECT_EQ(floorSeen->collisions.size(), 2u);
}

TEST_F(PhysicsContactsTest, AChildColliderTellsItsObjectAndItsBodysObject) {
    GameObject* floor = MakeFloor();
    GameObject* body = GameObject::Create("Body");
    body->GetTransform().SetPosition({0, 1, 0});
    body->AddComponent<Rigidbody>();
    auto* bodySeen = body->AddComponent<ContactRecorder>();
    GameObject* foot = GameObject::Create("Foot");
    // The foot takes its place from the body, 1 m up, so its box starts 0.5 m above the floor. It
    // is the body's only collider.
    foot->GetTransform().SetParent(&body->GetTransform(), false);
    foot->AddComponent<BoxCollider>();
    auto* footSeen = foot->AddComponent<ContactRecorder>();
    auto* floorSeen = floor->AddComponent<ContactRecorder>();
    Frames(60);
    // One contact reaches two recorders on the same side: the one beside the collider and the one
    // beside the Rigidbody that the collider belongs to.
    ASSERT_EQ(bodySeen->collisions.size(), 1u);
    ASSERT_EQ(footSeen->collisions.size(), 1u);
    EXPECT_EQ(footSeen->collisions[0].other, "Floor");
    ASSERT_EQ(floorSeen->collisions.size(), 1u);
    EXPECT_EQ(floorSeen->collisions[0].collision.gameObject, body) << "the body is the collided object";
    // The recorder's `other` is the name of the collider's object, so it says Foot where
    // collision.gameObject says Body.
    EXPECT_EQ(floorSeen->collisions[0].other, "Foot");
}

TEST_F(PhysicsContactsTest, TriggersTellBothSidesOnceAndStopNothing) {
    GameObject* zone = GameObject::Create("Zone");
    auto* sphere = zone->AddComponent<SphereCollider>();
    sphere->SetRadius(1.0f);
    sphere->SetIsTrigger(true);
    auto* zoneSeen = zone->AddComponent<ContactRecorder>();
    // A static collider inside a static trigger: nothing moves, nothing is told.
    GameObject* post = GameObject::Create("Post");
    post->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    // The box starts with its bottom at 2.5 m and the post's top is at 0.1 m. Falling 2.4 m takes
    // about 0.7 s, or 35 frames of 0.02 s, so 60 frames cover entering the zone and landing.
    GameObject* box = MakeBox("Box", {0, 3, 0});
    auto* boxSeen = box->AddComponent<ContactRecorder>();
    Frames(60);
    // Comparing the whole list proves two things: Post is absent although it sits inside the zone,
    // and Box is there once although it stays inside.
    EXPECT_EQ(zoneSeen->triggers, (std::vector<std::string>{"Box"}));
    EXPECT_EQ(boxSeen->triggers, (std::vector<std::string>{"Zone"}));
    EXPECT_TRUE(zoneSeen->collisions.empty());
    EXPECT_EQ(boxSeen->collisions.size(), 1u) << "it lands on the post inside the zone, not on the zone";
    EXPECT_EQ(boxSeen->collisions[0].other, "Post");
}

TEST_F(PhysicsContactsTest, AnIgnoredPairPassesThroughAndRestingContactsAreDropped) {
    GameObject* floor = MakeFloor();
    auto* floorCollider = floor->GetComponent<BoxCollider>();
    GameObject* ghost = MakeBox("Ghost", {-2, 2, 0});
    GameObject* solid = MakeBox("Solid", {2, 2, 0});
    auto* ghostSeen = ghost->AddComponent<ContactRecorder>();
    World().IgnoreCollision(*ghost->GetComponent<BoxCollider>(), *floorCollider);
    // The colliders are passed in the opposite order on purpose: an ignored pair has no first or
    // second side.
    EXPECT_TRUE(World().GetIgnoreCollision(*floorCollider, *ghost->GetComponent<BoxCollider>()));
    Frames(100);
    // In 2 s of free fall the ghost drops nearly 20 m, while the solid box beside it shows that
    // the floor still holds others.
    EXPECT_LT(ghost->GetTransform().GetPosition().y, -5.0f);
    EXPECT_TRUE(ghostSeen->collisions.empty());
    EXPECT_NEAR(solid->GetTransform().GetPosition().y, 0.5f, 0.05f);

    // Ignoring a pair already at rest lets it go at once.
    World().IgnoreCollision(*solid->GetComponent<BoxCollider>(), *floorCollider);
    // 20 frames are 0.4 s, a fall of about 0.8 m: from a resting height of 0.5 to roughly -0.3,
    // below the floor's top.
    Frames(20);
    EXPECT_LT(solid->GetTransform().GetPosition().y, 0.0f);
    // And allowed again, a falling box lands once more.
    World().IgnoreCollision(*ghost->GetComponent<BoxCollider>(), *floorCollider, false);
    BodyOf(ghost)->SetPosition({-2, 2, 0});
    BodyOf(ghost)->SetVelocity(Vector3::Zero());
    Frames(100);
    EXPECT_NEAR(ghost->GetTransform().GetPosition().y, 0.5f, 0.05f);
    // The single collision comes from this last drop, as the list was still empty after the ghost
    // fell through.
    EXPECT_EQ(ghostSeen->collisions.size(), 1u);
}

// No frame runs here, so the boxes never move and only the stored pairs are tested. Deactivating
// an object drops its collider's pairs, while merely disabling the collider keeps them.
TEST_F(PhysicsContactsTest, IgnoredPairsAreForgottenWhenAnObjectIsDeactivatedOrDestroyed) {
    struct Case {
        const char* what;
        bool forgotten;
    };
    for (const Case c : {Case{"deactivate", true}, Case{"destroy other", true}, Case{"disable collider", false}}) {
        SCOPED_TRACE(c.what);
        GameObject* a = MakeBox("A", {0, 0, 0});
        GameObject* b = MakeBox("B", {3, 0, 0});
        GameObject* c2 = MakeBox("C", {6, 0, 0});
        auto* colliderA = a->GetComponent<BoxCollider>();
        // A is paired with both B and C so that destroying B can show one pair going and the other
        // staying.
        World().IgnoreCollision(*colliderA, *b->GetComponent<BoxCollider>());
        World().IgnoreCollision(*colliderA, *c2->GetComponent<BoxCollider>());
        const std::string what = c.what;
        if (what == "deactivate") {
            a->SetActive(false);
            a->SetActive(true);
        } else if (what == "destroy other") {
            Object::DestroyImmediate(b);
            // The new B has a collider that was never paired with A, so it must not inherit the
            // old one's entry.
            b = MakeBox("B", {3, 0, 0});
        } else {
            colliderA->SetEnabled(false);
            colliderA->SetEnabled(true);
        }
        if (what == "destroy other") {
            EXPECT_FALSE(World().GetIgnoreCollision(*colliderA, *b->GetComponent<BoxCollider>()));
            EXPECT_TRUE(World().GetIgnoreCollision(*colliderA, *c2->GetComponent<BoxCollider>()))
                << "only the destroyed collider's pairs go";
        } else {
            EXPECT_EQ(World().GetIgnoreCollision(*colliderA, *b->GetComponent<BoxCollider>()), !c.forgotten);
            EXPECT_EQ(World().GetIgnoreCollision(*colliderA, *c2->GetComponent<BoxCollider>()), !c.forgotten);
        }
        // Each case starts without the boxes of the one before.
        for (GameObject* object : {a, b, c2}) Object::DestroyImmediate(object);
    }
}

// A handler that destroys an object cuts off the deliveries still to come that involve it.
// Destroying the floor at once silences its own side and the whole second pair, so only Box is
// heard; destroying Box silences the floor's answer to it, yet Other and Floor still follow.
TEST_F(PhysicsContactsTest, HandlersMayDestroyEitherSideDuringDelivery) {
    // Both boxes land in the same step. Pairs go in the order their colliders were made, the
    // older side first: Box then Floor, Other then Floor.
    struct Case {
        const char* action;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"destroy the floor now", {"Box"}},
        {"destroy itself now", {"Box", "Other", "Floor"}},
        {"destroy the other box now", {"Box", "Floor"}},
        {"destroy the floor at the flush", {"Box", "Floor", "Other", "Floor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        std::vector<std::string> heard;
        // Refs turn null when their object is destroyed, which the cleanup at the end of each case
        // relies on. The floor is made last so that each box is the older side of its pair.
        Ref<GameObject> box = MakeBox("Box", {0, 1, 0});
        Ref<GameObject> other = MakeBox("Other", {3, 1, 0});
        Ref<GameObject> floor = MakeFloor();
        for (const Ref<GameObject>& object : {box, other, floor}) {
            auto* recorder = object->AddComponent<ContactRecorder>();
            recorder->onCollision = [&heard, name = object->GetName()](const Collision&) { heard.push_back(name); };
        }
        const std::string action = c.action;
        // Replaces the plain handler set in the loop above, for Box alone. The objects are
        // captured by value, so the handler does not depend on this loop's variables except
        // `heard`.
        box->GetComponent<ContactRecorder>()->onCollision = [&heard, box, other, action](const Collision& collision) {
            heard.push_back("Box");
            // The closure dies with its recorder: take what is needed before destroying.
            Object* target = nullptr;
            const bool now = action != "destroy the floor at the flush";
            if (action == "destroy the floor now" || !now) target = collision.gameObject;
            if (action == "destroy itself now") target = box.Get();
            if (action == "destroy the other box now") target = other.Get();
            if (now) Object::DestroyImmediate(target);
            else Object::Destroy(target);
        };
        Frames(40);
        EXPECT_EQ(heard, c.heard);
        // The recorders hold a reference to `heard`, so whatever survived is destroyed before that
        // list goes out of scope.
        for (const Ref<GameObject>& object : {box, other, floor})
            if (object) Object::DestroyImmediate(object.Get());
    }
}

TEST_F(PhysicsContactsTest, FakeContactsReachBothSidesWithoutSimulation) {
    GameObject* a = GameObject::Create("A");
    auto* colliderA = a->AddComponent<SphereCollider>();
    auto* seenA = a->AddComponent<ContactRecorder>();
    GameObject* b = GameObject::Create("B");
    auto* colliderB = b->AddComponent<BoxCollider>();
    Rigidbody* bodyB = b->AddComponent<Rigidbody>();
    auto* seenB = b->AddComponent<ContactRecorder>();
    // The contact is given as the first collider should see it: A receives the normal and velocity
    // unchanged, B receives both negated. The point names no collider; each side finds its own in
    // thisCollider.
    World().InjectCollisionEnter(*colliderA, *colliderB, {ContactPoint{{1, 2, 3}, {0, 1, 0}, -0.01f}}, {0, 4, 0});
    ASSERT_EQ(seenA->collisions.size(), 1u);
    ASSERT_EQ(seenB->collisions.size(), 1u);
    const Collision& toA = seenA->collisions[0].collision;
    EXPECT_EQ(toA.collider, colliderB);
    EXPECT_EQ(toA.rigidbody, bodyB);
    ASSERT_EQ(toA.contacts.size(), 1u);
    EXPECT_EQ(toA.contacts[0].thisCollider, colliderA);
    EXPECT_EQ(toA.contacts[0].point, (Vector3{1, 2, 3}));
    const Collision& toB = seenB->collisions[0].collision;
    EXPECT_EQ(toB.collider, colliderA);
    EXPECT_EQ(toB.gameObject, a);
    EXPECT_EQ(toB.contacts[0].normal, (Vector3{0, -1, 0}));
    EXPECT_EQ(toB.contacts[0].thisCollider, colliderB);
    EXPECT_EQ(toB.relativeVelocity, (Vector3{0, -4, 0}));

    World().InjectTriggerEnter(*colliderA, *colliderB);
    EXPECT_EQ(seenA->triggers, (std::vector<std::string>{"B"}));
    EXPECT_EQ(seenB->triggers, (std::vector<std::string>{"A"}));
    // Inactive objects hear nothing.
    b->SetActive(false);
    World().InjectTriggerEnter(*colliderA, *colliderB);
    // Still the one entry from the injection before B was deactivated.
    EXPECT_EQ(seenB->triggers.size(), 1u);
}

}  // namespace
