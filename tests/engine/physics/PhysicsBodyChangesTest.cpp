/*
 * Checks that a body can be changed between steps without losing its pose, its joints or its
 * contacts. The tests switch bodies between kinematic and dynamic, change mass, and add, remove or
 * disable colliders, then look at the result both at once and after more steps. Immediate checks
 * go through velocities, rays and overlap queries; later ones through resting heights, joint gaps
 * and recorded contacts. Ray lengths are chosen to end above the floor, so that a miss really
 * means an empty place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

class PhysicsBodyChangesTest : public PhysicsFixture {
protected:
    // The defaulted comparison goes member by member, which lets whole lists of poses be compared
    // with a single check.
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        bool operator==(const Pose&) const = default;
    };
    // Keeps the order of the bodies, so two lists taken from the same bodies match limb for limb.
    static std::vector<Pose> PosesOf(const std::vector<Rigidbody*>& bodies) {
        std::vector<Pose> poses;
        for (const Rigidbody* body : bodies) poses.push_back({body->GetTransform().GetPosition(), body->GetTransform().GetRotation()});
        return poses;
    }
    static void SetKinematic(const std::vector<Rigidbody*>& bodies, bool kinematic) {
        for (Rigidbody* body : bodies) body->SetIsKinematic(kinematic);
    }
};

TEST_F(PhysicsBodyChangesTest, RagdollLimbsSwitchedBetweenKinematicAndDynamicKeepTheirPosesAndJoints) {
    MakeFloor();
    const std::vector<Rigidbody*> limbs = MakeRagdoll({0, 0.02f, 0});
    std::vector<ConfigurableJoint*> joints;
    // Where each joint's anchor sits in its connected limb, as the joint first connected.
    std::vector<Vector3> anchorInParent;
    for (Rigidbody* limb : limbs) {
        auto* joint = limb->GetGameObject()->GetComponent<ConfigurableJoint>();
        // The root limb has no joint, which is why eleven limbs give ten joints.
        if (joint == nullptr) continue;
        ASSERT_TRUE(joint->IsConnected());
        joints.push_back(joint);
        // The anchor goes from the limb's space to the world and from there into the connected
        // limb's space. Both points coincide now, so any distance between them later is how far
        // the joint has come apart.
        const Vector3 anchor = limb->GetTransform().TransformPoint(joint->GetAnchor());
        anchorInParent.push_back(joint->GetConnectedBody()->GetTransform().InverseTransformPoint(anchor));
    }
    ASSERT_EQ(limbs.size(), 11u);
    ASSERT_EQ(joints.size(), 10u);
    Frames(5);

    SetKinematic(limbs, true);
    const std::vector<Pose> held = PosesOf(limbs);
    // Gravity and the joints have twenty steps to move the limbs, and must not.
    Frames(20);
    EXPECT_EQ(PosesOf(limbs), held) << "kinematic limbs stay where they were switched";
    for (const Rigidbody* limb : limbs) EXPECT_EQ(limb->GetVelocity(), Vector3::Zero());

    // Switched back and forth between two steps: nothing happens at all.
    SetKinematic(limbs, false);
    SetKinematic(limbs, true);
    Frames(3);
    EXPECT_EQ(PosesOf(limbs), held);

    SetKinematic(limbs, false);
    // Brings the switch into the world without a step, which separates the effect of the switch
    // from that of the simulation.
    World().SyncTransforms();
    EXPECT_EQ(PosesOf(limbs), held) << "the switch itself moves nothing";
    Frames(100);
    EXPECT_LT(limbs[2]->GetTransform().GetPosition().y, 1.0f) << "the dynamic ragdoll crumples under gravity";
    for (std::size_t i = 0; i < joints.size(); ++i) {
        SCOPED_TRACE(joints[i]->GetGameObject()->GetName());
        EXPECT_TRUE(joints[i]->IsConnected());
        // The same joint point reached from both sides, through the limb's own anchor and through
        // the place remembered in its parent.
        const Vector3 onOwn = joints[i]->GetTransform().TransformPoint(joints[i]->GetAnchor());
        const Vector3 onParent = joints[i]->GetConnectedBody()->GetTransform().TransformPoint(anchorInParent[i]);
        EXPECT_LT((onOwn - onParent).Magnitude(), 0.03f) << "the limbs still meet where they first did";
    }
}

// The recorders on both objects count how often a contact begins. One landing must give one entry
// on each side, whatever the body was before.
TEST_F(PhysicsBodyChangesTest, AKinematicBodyMadeDynamicFallsAndTellsOfItsLandingOnce) {
    GameObject* floor = MakeFloor();
    auto* floorSeen = floor->AddComponent<ContactRecorder>();
    GameObject* box = MakeBox("Box", {0, 2, 0});
    auto* boxSeen = box->AddComponent<ContactRecorder>();
    BodyOf(box)->SetIsKinematic(true);
    Frames(20);
    // Twenty steps under gravity do not move a kinematic body.
    EXPECT_EQ(box->GetTransform().GetPosition(), (Vector3{0, 2, 0}));
    BodyOf(box)->SetIsKinematic(false);
    Frames(100);
    EXPECT_NEAR(box->GetTransform().GetPosition().y, 0.5f, 0.02f);
    EXPECT_EQ(boxSeen->collisions.size(), 1u);
    EXPECT_EQ(floorSeen->collisions.size(), 1u);

    // A mass switched while resting, and kinematic and back between two steps: it keeps
    // resting and nothing begins again.
    BodyOf(box)->SetMass(3);
    BodyOf(box)->SetIsKinematic(true);
    BodyOf(box)->SetIsKinematic(false);
    Frames(20);
    EXPECT_NEAR(box->GetTransform().GetPosition().y, 0.5f, 0.02f);
    // Still the one entry from the landing: the double switch must not end the contact and begin
    // it anew.
    EXPECT_EQ(boxSeen->collisions.size(), 1u);
}

// No frame runs until the last part, so every check before it sees changes that the world has not
// yet stepped over.
TEST_F(PhysicsBodyChangesTest, ChangesMadeBetweenStepsAreSeenByTheBodysCallsAndByQueries) {
    MakeFloor();
    GameObject* box = MakeBox("Box", {0, 3, 0});
    Rigidbody* body = BodyOf(box);
    body->SetUseGravity(false);
    // Mass and force in one breath: the impulse sees the new mass.
    body->SetMass(4);
    // 8 / 4 = 2; with the mass from before the call the velocity would differ.
    body->AddForce({8, 0, 0}, ForceMode::Impulse);
    EXPECT_TRUE(Vector3::NearlyEqual(body->GetVelocity(), {2, 0, 0}, 1e-5f));
    // Both velocities are set back to zero so that the box does not drift or turn away from the
    // rays once frames run.
    body->SetVelocity(Vector3::Zero());
    body->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
    EXPECT_GT(body->GetAngularVelocity().y, 0.9f) << "a body made this frame takes torque at once";
    body->SetAngularVelocity(Vector3::Zero());

    // A collider added to a body is hit by a ray in the same frame, and names itself.
    GameObject* arm = GameObject::Create("Arm");
    arm->GetTransform().SetParent(&box->GetTransform(), false);
    arm->GetTransform().SetLocalPosition({3, 0, 0});
    auto* armSphere = arm->AddComponent<SphereCollider>();
    RaycastHit hit;
    // There is no SyncTransforms call before this ray, so the query itself has to take in the new
    // collider.
    ASSERT_TRUE(World().Raycast({3, 10, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, armSphere);
    EXPECT_EQ(hit.rigidbody, body);
    ASSERT_TRUE(World().Raycast({0, 10, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, box->GetComponent<BoxCollider>());
    EXPECT_EQ(World().OverlapSphere({3, 3, 0}, 0.1f), (std::vector<Collider*>{armSphere}));

    // Its own collider destroyed, the ray finds the other one under the same body.
    Object::DestroyImmediate(box->GetComponent<BoxCollider>());
    // Eight units down from y 10 end at y 2, below the place of the box at 3 and above the floor.
    EXPECT_FALSE(World().Raycast({0, 10, 0}, Vector3::Down(), hit, 8.0f));
    ASSERT_TRUE(World().Raycast({3, 10, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, armSphere);

    // Without collision detection the body falls through the floor.
    body->SetUseGravity(true);
    body->SetDetectCollisions(false);
    Frames(60);
    // With its collisions on, the body would have been held by the floor at 0.
    EXPECT_LT(box->GetTransform().GetPosition().y, -2.0f);
}

// All parts belong to one body, so a hit has to be traced back to the right child, also after the
// body was rebuilt and after parts were removed.
TEST_F(PhysicsBodyChangesTest, ABodyOfAHundredChildCollidersMapsEveryHitToItsChild) {
    MakeFloor();
    GameObject* root = GameObject::Create("Body");
    root->GetTransform().SetPosition({0, 1, 0});
    Rigidbody* body = root->AddComponent<Rigidbody>();
    std::vector<BoxCollider*> parts;
    // A 10 x 10 grid around the body's origin (its centre of mass).
    auto at = [](int i, float y) { return Vector3{static_cast<float>(i % 10) - 4.5f, y, static_cast<float>(i / 10) - 4.5f}; };
    for (int i = 0; i < 100; ++i) {
        GameObject* part = GameObject::Create("Part" + std::to_string(i));
        part->GetTransform().SetParent(&root->GetTransform(), false);
        // Part 37, for example, sits at x = 7 - 4.5 = 2.5 and z = 3 - 4.5 = -1.5. Parts are 1
        // apart and 0.5 wide, so a ray down the middle of one meets no neighbour.
        part->GetTransform().SetLocalPosition(at(i, 0));
        parts.push_back(part->AddComponent<BoxCollider>());
        parts.back()->SetSize({0.5f, 0.5f, 0.5f});
    }
    // Takes the body with all its colliders out and brings it back in one go; the mapping must
    // hold afterwards.
    root->SetActive(false);
    root->SetActive(true);
    // Sends one ray down on each grid place. Removed parts must give no hit, and the others must
    // name exactly their own collider.
    auto expectHits = [&](auto removed) {
        RaycastHit hit;
        for (int i = 0; i < 100; ++i) {
            SCOPED_TRACE(i);
            const Vector3 above = at(i, 5);
            if (removed(i)) {
                // From y 5 a ray of 4.5 ends at 0.5, under the parts, which span 0.75 to 1.25, and
                // above the floor.
                EXPECT_FALSE(World().Raycast(above, Vector3::Down(), hit, 4.5f));
                continue;
            }
            ASSERT_TRUE(World().Raycast(above, Vector3::Down(), hit, 4.5f));
            EXPECT_EQ(hit.collider, parts[i]);
            EXPECT_EQ(hit.rigidbody, body);
        }
    };
    expectHits([](int) { return false; });
    // Removes parts 0, 3, 6 and so on up to 99, which is 34 of the 100, so nearly every remaining
    // part changes its position in any gapless list.
    for (int i = 0; i < 100; i += 3) Object::DestroyImmediate(parts[i]->GetGameObject());
    expectHits([](int i) { return i % 3 == 0; });

    Frames(60);
    // Half the height of a 0.5 part, so the body's origin rests at 0.25.
    EXPECT_NEAR(root->GetTransform().GetPosition().y, 0.25f, 0.03f) << "the parts land together, as one body";
}

}  // namespace
