/*
 * Checks how rigid bodies move and how their settings act: the order of a fixed step, impulses,
 * frozen axes, compound shapes, fast bodies, overlaps and defaults. Each test builds its bodies,
 * runs frames that each hold one 0.02 s step unless told otherwise, and then reads poses,
 * velocities or ray hits. Tests that loop over cases destroy their objects after each one, because
 * what is left behind would collide with the next case's objects in the same place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/physics/PhysicsSettings.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

// Notes the x its object has at each FixedUpdate, which is the pose before the world steps.
class FixedProbe : public Behaviour {
    ENGINE_CLASS(FixedProbe, Behaviour)
public:
    void FixedUpdate() override { seen.push_back(GetTransform().GetPosition().x); }
    std::vector<float> seen;
};

}  // namespace

ENGINE_REGISTER(FixedProbe);

namespace {

// The counterpart of FixedProbe: it notes x once the world has stepped. It loops without end and
// holds its arguments by reference, so the transform and the vector must exist whenever it is
// resumed.
Routine AfterEachStep(Transform& transform, std::vector<float>& seen) {
    for (;;) {
        co_await WaitForFixedUpdate{};
        seen.push_back(transform.GetPosition().x);
    }
}

class PhysicsBodiesTest : public PhysicsFixture {};

// At a speed of 1 each step moves the box by 0.02. In the second step (i = 1) FixedUpdate must
// therefore see 0.02 and the routine 0.04.
TEST_F(PhysicsBodiesTest, TheWorldStepsBetweenFixedUpdatesAndTheRoutinesWaitingForTheStep) {
    GameObject* box = MakeBox("Box", {0, 0, 0});
    BodyOf(box)->SetUseGravity(false);
    BodyOf(box)->SetVelocity({1, 0, 0});
    auto* probe = box->AddComponent<FixedProbe>();
    std::vector<float> afterStep;
    runtime.Routines().Start(probe, AfterEachStep(box->GetTransform(), afterStep));
    Frame(0);  // the first frame has no length
    Frames(3);
    ASSERT_EQ(probe->seen.size(), 3u);
    ASSERT_EQ(afterStep.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(probe->seen[i], 0.02f * i, 1e-4f) << "FixedUpdate of step " << i << " sees the pose before it";
        EXPECT_NEAR(afterStep[i], 0.02f * (i + 1), 1e-4f) << "the routine sees the pose after step " << i;
    }
    // Two steps in one long frame, the world stepping in each.
    Frame(0.04);
    // Three steps before and two in this frame make five, so x is 5 * 0.02 = 0.1.
    EXPECT_NEAR(box->GetTransform().GetPosition().x, 0.1f, 1e-4f);
}

TEST_F(PhysicsBodiesTest, AnImpulseChangesVelocityByItsSizeOverTheMass) {
    GameObject* box = MakeBox("Box", {0, 0, 0});
    Rigidbody* body = BodyOf(box);
    body->SetUseGravity(false);
    body->SetMass(2.0f);
    // An impulse of (4, 0, -2) on a mass of 2 gives (2, 0, -1), and the velocity shows it before
    // any step has run.
    body->AddForce({4, 0, -2}, ForceMode::Impulse);
    EXPECT_TRUE(Vector3::NearlyEqual(body->GetVelocity(), {2, 0, -1}, 1e-4f));
    Frame(0);
    // Fifty steps of 0.02 s make the one second in which the box covers its velocity as a
    // distance.
    Frames(50);
    EXPECT_TRUE(Vector3::NearlyEqual(box->GetTransform().GetPosition(), {2, 0, -1}, 0.01f))
        << "one second at the new velocity";
}

// Every case pushes and twists the box on all three axes. Frozen axes must hold, and free ones
// must clearly move, so a constraint that freezes too much fails as well.
TEST_F(PhysicsBodiesTest, FrozenAxesHoldUnderGravityImpulsesAndTorque) {
    struct Case {
        RigidbodyConstraints constraints;
        // Indexed x, y, z, in step with the arrays of measured values below.
        bool positionFrozen[3];
        bool rotationFrozen[3];
    };
    using C = RigidbodyConstraints;
    const Case cases[] = {
        {C::FreezePositionY, {false, true, false}, {false, false, false}},
        {C::FreezePositionX | C::FreezeRotationZ, {true, false, false}, {false, false, true}},
        {C::FreezeRotation, {false, false, false}, {true, true, true}},
        {C::FreezeAll, {true, true, true}, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.constraints));
        GameObject* box = MakeBox("Box", {0, 10, 0});
        Rigidbody* body = BodyOf(box);
        body->SetConstraints(c.constraints);
        body->AddForce({1, 3, 1}, ForceMode::Impulse);
        body->AddTorque({0.3f, 0.3f, 0.3f}, ForceMode::Impulse);
        // A velocity written straight onto a frozen axis does not move it either.
        body->SetVelocity(body->GetVelocity() + Vector3{0.5f, 0, 0});
        Frames(10);
        // Measured from the starting point, so a frozen axis reads 0 even where the box began at a
        // height of 10.
        const Vector3 moved = box->GetTransform().GetPosition() - Vector3{0, 10, 0};
        const Vector3 spin = body->GetAngularVelocity();
        const float movedAxes[3] = {moved.x, moved.y, moved.z};
        const float spinAxes[3] = {spin.x, spin.y, spin.z};
        for (int axis = 0; axis < 3; ++axis) {
            if (c.positionFrozen[axis]) EXPECT_NEAR(movedAxes[axis], 0.0f, 1e-5f) << "position axis " << axis;
            else EXPECT_GT(std::fabs(movedAxes[axis]), 0.05f) << "position axis " << axis;
            if (c.rotationFrozen[axis]) EXPECT_NEAR(spinAxes[axis], 0.0f, 1e-5f) << "rotation axis " << axis;
            else EXPECT_GT(std::fabs(spinAxes[axis]), 0.01f) << "rotation axis " << axis;
        }
        Object::DestroyImmediate(box);
    }
}

// A box and a sphere on child objects form one body whose own object has no collider. Hits must
// name the child that was struck while the rigidbody stays the parent's.
TEST_F(PhysicsBodiesTest, ChildCollidersAreTheBodysShapeAndFollowIt) {
    MakeFloor();
    GameObject* body = GameObject::Create("Body");
    body->GetTransform().SetPosition({0, 3, 0});
    Rigidbody* rigid = body->AddComponent<Rigidbody>();
    GameObject* left = GameObject::Create("Left");
    left->GetTransform().SetParent(&body->GetTransform(), false);
    left->GetTransform().SetLocalPosition({-2, 0, 0});
    auto* leftBox = left->AddComponent<BoxCollider>();
    GameObject* right = GameObject::Create("Right");
    right->GetTransform().SetParent(&body->GetTransform(), false);
    right->GetTransform().SetLocalPosition({2, 0, 0});
    auto* rightSphere = right->AddComponent<SphereCollider>();
    // The link to the body is there as soon as the collider is added, before any frame runs.
    EXPECT_EQ(leftBox->AttachedRigidbody(), rigid);
    EXPECT_EQ(rightSphere->AttachedRigidbody(), rigid);

    Frames(100);
    // Both children reach 0.5 below their centres, which lie level with the body, so it comes to
    // rest at 0.5.
    EXPECT_NEAR(body->GetTransform().GetPosition().y, 0.5f, 0.05f) << "the children rest on the floor, the body between them";
    EXPECT_NEAR(body->GetTransform().GetPosition().x, 0.0f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({2, 5, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, rightSphere) << "the hit names the compound child that was hit";
    EXPECT_EQ(hit.rigidbody, rigid);
    EXPECT_EQ(hit.transform, &right->GetTransform());
    ASSERT_TRUE(World().Raycast({-2, 5, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, leftBox);
    // From y 5 a ray of 4.6 ends at 0.4, low enough to pass through a resting child but short of
    // the floor at 0, which would otherwise count as a hit.
    EXPECT_FALSE(World().Raycast({0, 5, 0}, Vector3::Down(), hit, 4.6f)) << "nothing between the children";

    // A child moved relative to its body takes its shape along at the next sync.
    left->GetTransform().SetLocalPosition({-4, 0, 0});
    World().SyncTransforms();
    // The old place must be empty too, or the shape would have been copied rather than moved.
    EXPECT_FALSE(World().Raycast({-2, 5, 0}, Vector3::Down(), hit, 4.6f));
    ASSERT_TRUE(World().Raycast({-4, 5, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, leftBox);

    // Deactivating a child takes only its shape away; the body keeps the other.
    right->SetActive(false);
    World().SyncTransforms();
    EXPECT_FALSE(World().Raycast({2, 5, 0}, Vector3::Down(), hit, 4.6f));
    EXPECT_NE(rigid->Entry(), nullptr);
    // The remaining collider still shares the body's entry, so the body lives on with a smaller
    // shape.
    EXPECT_EQ(leftBox->Entry(), rigid->Entry());
}

// At 300 units per second a step covers 6 units, so from 0 the ball can land beyond the 0.05 thick
// wall at 5 without ever touching it. Only the continuous modes look at the path between two
// poses.
TEST_F(PhysicsBodiesTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    struct Case {
        CollisionDetectionMode mode;
        bool passes;
    };
    for (const Case c : {Case{CollisionDetectionMode::Discrete, true}, Case{CollisionDetectionMode::Continuous, false},
                         Case{CollisionDetectionMode::ContinuousDynamic, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* wall = GameObject::Create("Wall");
        wall->AddComponent<BoxCollider>()->SetSize({0.05f, 4, 4});
        wall->GetTransform().SetPosition({5, 0, 0});
        GameObject* shot = GameObject::Create("Shot");
        shot->AddComponent<SphereCollider>()->SetRadius(0.1f);
        Rigidbody* body = shot->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetCollisionDetectionMode(c.mode);
        body->SetVelocity({300, 0, 0});
        Frames(3);
        if (c.passes) EXPECT_GT(shot->GetTransform().GetPosition().x, 5.5f);
        else EXPECT_LT(shot->GetTransform().GetPosition().x, 5.0f);
        Object::DestroyImmediate(wall);
        Object::DestroyImmediate(shot);
    }
}

// Two unit boxes placed 0.5 apart overlap by half their width, and the solver pushes them out. The
// gain is how far their distance has grown beyond that 0.5.
TEST_F(PhysicsBodiesTest, MaximumDepenetrationVelocityCapsThePushOutOfAnOverlap) {
    struct Case {
        float cap;  // below 0: the world's default
        // Ten steps last 0.2 s. At a cap of 0.1 each box moves at most 0.02, so the two part by no
        // more than 0.04, which is under the limit of 0.05.
        float minGain, maxGain;
    };
    for (const Case c : {Case{-1, 0.3f, 100}, Case{0.1f, 0.0f, 0.05f}}) {
        SCOPED_TRACE(c.cap);
        GameObject* a = MakeBox("A", {0, 20, 0});
        GameObject* b = MakeBox("B", {0.5f, 20, 0});
        for (GameObject* box : {a, b}) {
            BodyOf(box)->SetUseGravity(false);
            if (c.cap >= 0) BodyOf(box)->SetMaxDepenetrationVelocity(c.cap);
        }
        Frames(10);
        const float gain = b->GetTransform().GetPosition().x - a->GetTransform().GetPosition().x - 0.5f;
        EXPECT_GE(gain, c.minGain);
        EXPECT_LE(gain, c.maxGain);
        Object::DestroyImmediate(a);
        Object::DestroyImmediate(b);
    }
}

// A value that was never set on the body is looked up in the world's settings when asked for; once
// set, it no longer follows them.
TEST_F(PhysicsBodiesTest, BodySettingsFollowTheWorldDefaultsUntilSetAndRefuseBadValues) {
    GameObject* box = MakeBox("Box", {0, 0, 0});
    Rigidbody* body = BodyOf(box);
    CurrentPhysicsSettings().solverIterations = 9;
    EXPECT_EQ(body->GetSolverIterations(), 9);
    body->SetSolverIterations(20);
    body->SetSolverVelocityIterations(4);
    // Changed again after the body got its own value, to show that the body now ignores the
    // default.
    CurrentPhysicsSettings().solverIterations = 3;
    EXPECT_EQ(body->GetSolverIterations(), 20);
    EXPECT_EQ(body->GetSolverVelocityIterations(), 4);
    World().SetDefaultMaxDepenetrationVelocity(3);
    EXPECT_FLOAT_EQ(body->GetMaxDepenetrationVelocity(), 3);
    body->SetMaxDepenetrationVelocity(0.1f);
    World().SetDefaultMaxDepenetrationVelocity(5);
    EXPECT_FLOAT_EQ(body->GetMaxDepenetrationVelocity(), 0.1f);

    // Bad numbers are refused and not clamped, so the values set above must survive these calls.
    body->SetSolverIterations(0);
    body->SetSolverVelocityIterations(-1);
    body->SetMaxDepenetrationVelocity(-1);
    // Bit 4 is FreezePositionY and bit 1 is no constraint. The call reports an error but still
    // applies the valid part.
    body->SetConstraints(static_cast<RigidbodyConstraints>(1 | 4));
    ExpectErrors(4);
    EXPECT_EQ(body->GetSolverIterations(), 20);
    EXPECT_EQ(body->GetSolverVelocityIterations(), 4);
    EXPECT_FLOAT_EQ(body->GetMaxDepenetrationVelocity(), 0.1f);
    EXPECT_EQ(body->GetConstraints(), RigidbodyConstraints::FreezePositionY) << "only the stray bit is dropped";
}

}  // namespace
