/*
 * Holds boxes by fixed and configurable joints and checks where they end up after a number of
 * frames. Joints without a connected body hold to the world; others hold to a partner that may
 * move, be destroyed or be swapped while the joint lives. The tests also cover breaking under
 * load, a joint on an object without a body, and drives that turn a body towards a target.
 * Positions are compared with small tolerances because the solver only approaches the exact pose.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Joint.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

class BreakRecorder : public Behaviour, public IJointBreakHandler {
    ENGINE_CLASS(BreakRecorder, Behaviour)
public:
    void OnJointBreak(float force) override { forces.push_back(force); }
    std::vector<float> forces;
};

}  // namespace

ENGINE_REGISTER(BreakRecorder);

namespace {

class PhysicsJointsTest : public PhysicsFixture {
protected:
    // Angle in degrees between two rotations, from 0 to 180. The absolute value is needed because
    // q and -q are the same rotation, and the cap at 1 because rounding just above it would make
    // acos return NaN. For a quarter turn the dot is 0.7071, acos gives 0.785, and twice that in
    // degrees is 90.
    float AngleBetween(Quaternion a, Quaternion b) {
        const float dot = std::min(1.0f, std::fabs(Quaternion::Dot(a.Normalized(), b.Normalized())));
        return 2 * std::acos(dot) * 57.2957795f;
    }
};

TEST_F(PhysicsJointsTest, AFixedJointHoldsAChainUntilItBreaks) {
    GameObject* top = MakeBox("Top", {0, 5, 0});
    top->AddComponent<FixedJoint>();  // to the world
    // With centres 1.5 m apart, the 1 m boxes leave a gap of 0.5 m, so the joint carries the box
    // and not a contact.
    GameObject* hanging = MakeBox("Hanging", {1.5f, 5, 0});
    auto* joint = hanging->AddComponent<FixedJoint>();
    joint->SetConnectedBody(BodyOf(top));
    EXPECT_TRUE(std::isinf(joint->GetBreakForce()));
    auto* breaks = hanging->AddComponent<BreakRecorder>();
    Frames(50);
    EXPECT_TRUE(Vector3::NearlyEqual(top->GetTransform().GetPosition(), {0, 5, 0}, 0.02f));
    EXPECT_TRUE(Vector3::NearlyEqual(hanging->GetTransform().GetPosition(), {1.5f, 5, 0}, 0.05f));
    EXPECT_LT(AngleBetween(hanging->GetTransform().GetRotation(), Quaternion::Identity()), 2.0f);
    EXPECT_TRUE(breaks->forces.empty());

    // The Ref lets the test see that the joint is gone; the raw pointer must not be used after the
    // break.
    Ref<FixedJoint> held(joint);
    joint->SetBreakForce(1.0f);  // far below the hanging box's weight
    Frames(2);
    // The handler is given the break force that was set, not the load that exceeded it, and it is
    // called once.
    EXPECT_EQ(breaks->forces, (std::vector<float>{1.0f}));
    EXPECT_FALSE(held) << "a broken joint is destroyed";
    Frames(30);
    // 30 frames are 0.6 s, a free fall of about 1.8 m, which takes the box from 5 to about 3.2.
    EXPECT_LT(hanging->GetTransform().GetPosition().y, 3.5f) << "it falls once the joint broke";
    EXPECT_TRUE(Vector3::NearlyEqual(top->GetTransform().GetPosition(), {0, 5, 0}, 0.02f));
}

TEST_F(PhysicsJointsTest, AJointKeepsHoldingAcrossARebuiltBodyAndAnchorsToTheWorldWhenItsPartnerDies) {
    GameObject* anchor = MakeBox("Anchor", {0, 5, 0});
    // A kinematic anchor does not fall, so any sinking of the hanging box comes from its own
    // joint.
    BodyOf(anchor)->SetIsKinematic(true);
    GameObject* hanging = MakeBox("Hanging", {0, 3.5f, 0});
    auto* joint = hanging->AddComponent<FixedJoint>();
    joint->SetConnectedBody(BodyOf(anchor));
    Frames(10);
    // A new collider rebuilds the Bullet body under the joint.
    hanging->AddComponent<SphereCollider>()->SetRadius(0.2f);
    EXPECT_TRUE(joint->IsConnected());
    Frames(30);
    EXPECT_NEAR(hanging->GetTransform().GetPosition().y, 3.5f, 0.05f);
    // Losing the partner must not destroy or release the joint: it stays connected and holds the
    // box to the world at its present place.
    Object::DestroyImmediate(anchor);
    Frames(30);
    EXPECT_TRUE(joint->IsConnected());
    EXPECT_NEAR(hanging->GetTransform().GetPosition().y, 3.5f, 0.05f) << "held where it was, now by the world";
}

TEST_F(PhysicsJointsTest, AJointNeedsABodyOnItsObject) {
    GameObject* plain = GameObject::Create("Plain");
    plain->AddComponent<ConfigurableJoint>();
    ExpectErrors(1, "needs a Rigidbody");
}

TEST_F(PhysicsJointsTest, AngularDrivesTurnTheBodyToTheTargetWithinTheirMaximumForce) {
    struct Case {
        float maximumForce;
        // The unlimited drive gets a wide band around 90 because it may still be short of the
        // target or past it at this moment.
        float minAngle, maxAngle;  // turned after 0.3 s, of the 90 asked
    };
    for (const Case c : {Case{std::numeric_limits<float>::infinity(), 60, 120}, Case{0.05f, 0, 20}}) {
        SCOPED_TRACE(c.maximumForce);
        GameObject* box = MakeBox("Box", {0, 5, 0});
        // Without gravity the drive is the only thing that acts on the box.
        BodyOf(box)->SetUseGravity(false);
        auto* joint = box->AddComponent<ConfigurableJoint>();
        joint->SetXMotion(ConfigurableJointMotion::Locked);
        joint->SetYMotion(ConfigurableJointMotion::Locked);
        joint->SetZMotion(ConfigurableJointMotion::Locked);
        joint->SetAngularXDrive(JointDrive{200, 10, c.maximumForce});
        joint->SetTargetRotation(Quaternion::Euler(90, 0, 0));
        Frames(15);
        const float turned = AngleBetween(box->GetTransform().GetRotation(), Quaternion::Identity());
        EXPECT_GE(turned, c.minAngle);
        EXPECT_LE(turned, c.maxAngle);
        // Only the unlimited drive is expected to arrive; the capped one is checked just for
        // having turned little.
        if (std::isinf(c.maximumForce)) {
            Frames(100);
            EXPECT_LT(AngleBetween(box->GetTransform().GetRotation(), Quaternion::Euler(90, 0, 0)), 3.0f)
                << "settles on the target rotation";
            EXPECT_TRUE(Vector3::NearlyEqual(box->GetTransform().GetPosition(), {0, 5, 0}, 0.02f));
        }
        Object::DestroyImmediate(box);
    }
}

TEST_F(PhysicsJointsTest, AConfigurableJointLetsGoOfItsBodyAndTakesItBack) {
    GameObject* carrier = MakeBox("Carrier", {0, 5, 0});
    BodyOf(carrier)->SetIsKinematic(true);
    GameObject* carried = MakeBox("Carried", {2, 5, 0});
    auto* joint = carried->AddComponent<ConfigurableJoint>();
    // Locking all six axes makes the configurable joint hold like a fixed one, so the carried box
    // keeps its full offset from the carrier.
    for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion,
                     &ConfigurableJoint::SetAngularXMotion, &ConfigurableJoint::SetAngularYMotion,
                     &ConfigurableJoint::SetAngularZMotion})
        (joint->*set)(ConfigurableJointMotion::Locked);
    joint->SetConnectedBody(BodyOf(carrier));
    // The carrier jumps to its new place at once, and the 40 frames give the joint time to pull
    // the carried box after it.
    auto moveCarrier = [&](float x) {
        BodyOf(carrier)->SetPosition({x, 5, 0});
        Frames(40);
    };
    // The offset was 2 when the joint connected, so a carrier at 1 means a carried box at 3.
    moveCarrier(1);
    EXPECT_NEAR(carried->GetTransform().GetPosition().x, 3.0f, 0.05f) << "carried along";
    EXPECT_NEAR(carried->GetTransform().GetPosition().y, 5.0f, 0.05f);

    joint->SetConnectedBody(nullptr);
    moveCarrier(-3);
    EXPECT_NEAR(carried->GetTransform().GetPosition().x, 3.0f, 0.05f) << "held by the world where it was";
    EXPECT_NEAR(carried->GetTransform().GetPosition().y, 5.0f, 0.05f);

    // The offset is measured afresh here: the box is at 3 and the carrier at -3, which makes 6.
    // Moving the carrier to -1 therefore brings the box to 5; with the first offset it would be 1.
    joint->SetConnectedBody(BodyOf(carrier));
    moveCarrier(-1);
    EXPECT_NEAR(carried->GetTransform().GetPosition().x, 5.0f, 0.05f) << "the offset taken when it reconnected";
}

}  // namespace
