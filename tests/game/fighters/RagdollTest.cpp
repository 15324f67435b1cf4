/*
 * Runs a fighter's ragdoll on simulated physics and checks how the body goes limp, how pushes and
 * spring pulls move its parts, how joints let go and come back, and which colliders ignore each
 * other. Each test builds a fighter with MakeFighter, calls Play, and only then kills it or drives
 * its parts, because the setup belongs to Play. Poses and speeds are read after a number of
 * frames, so many checks are bounds rather than exact figures. Disposal is part of the subject as
 * well: it ends some of the work but leaves direct calls on the ragdoll working.
 */
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/game/fighters/FighterFixture.h"

namespace {

using engine::Vector3;

class RagdollTest : public FighterFixture {};

// The fighter template hierarchy this game uses: the hips hang directly under the main part.
TEST_F(RagdollTest, TheHipsAreAChildOfTheMainPartAndRePlacingKeepsTheLimpBodyWhereItIs) {
    Fighter fighter = MakeFighter("Enemy");
    Play(fighter);
    // A child moves with its parent, so the hips shift whenever the main part does. If they were
    // not placed again after the main part, they would end at the target plus their own offset.
    ASSERT_EQ(fighter.Part("Hips").GetTransform().GetParent(), &fighter.main->GetTransform());
    fighter.health->ForceKill();
    const Vector3 hips{2.5f, 0.4f, 0};
    fighter.ragdoll->SetHipsPosition(hips);
    const Vector3 main = PositionOf(*fighter.main);
    EXPECT_FLOAT_EQ(main.x, hips.x);
    EXPECT_FLOAT_EQ(main.y, hips.y);
    EXPECT_FLOAT_EQ(main.z, 0);
    const Vector3 after = PositionOf(fighter.Part("Hips"));
    EXPECT_NEAR(after.x, hips.x, 1e-5f);
    EXPECT_NEAR(after.y, hips.y, 1e-5f);
    // The head keeps its height of 0.65 over the hips, so with the hips at 0.4 it ends near 1.05.
    EXPECT_NEAR(PositionOf(fighter.Part("Head")).y - after.y, 0.65f, 1e-4f) << "the limbs come along";
}

// Real Bullet: the killing hit from the left turns the body into a ragdoll that falls and is
// thrown to the right. The level disposed the fighter at its death, which stops the per-step
// work: the main part stays where it was.
TEST_F(RagdollTest, ADeadFighterCollapsesAsARagdollPushedByTheKillingHit) {
    Fighter fighter = MakeFighter("Enemy");
    Play(fighter);
    Frames(5);
    const Vector3 headBefore = PositionOf(fighter.Part("Head"));
    // One hit has to kill, because no second one follows and the checks right after it expect the
    // ragdoll without a frame in between.
    weapon->Info.Damage = 500;
    weapon->Info.ForceMultiplier = 3;
    ASSERT_EQ(weapon->Hit(*fighter.main->GetGameObject(), {0, 1.3f, 0}, {6, 0, 0}), 1);
    EXPECT_TRUE(fighter.ragdoll->IsRagdoll());
    // The animator and the kinematic flags have to change together: a running animator would write
    // its pose over the simulated one, and a kinematic body does not react to forces.
    EXPECT_FALSE(fighter.animator->Animator()->GetEnabled());
    for (const auto& [name, part] : fighter.parts) {
        EXPECT_FALSE(part->Rigidbody()->IsKinematic()) << name;
        EXPECT_TRUE(part->Collider()->GetEnabled()) << name;
    }
    EXPECT_FALSE(fighter.main->Collider()->GetEnabled());
    Frames(100);
    const Vector3 head = PositionOf(fighter.Part("Head"));
    EXPECT_LT(head.y, 0.6f) << "fallen";
    EXPECT_GT(PositionOf(fighter.Part("Spine")).x, headBefore.x + 0.3f) << "pushed along the hit";
    EXPECT_NEAR(PositionOf(*fighter.main).x, 0, 1e-3f);
    EXPECT_EQ(fighter.character->GetCharacterState(), CharacterState::Killed);
}

TEST_F(RagdollTest, PushesRunOverFramesAndALaterPushSetsTheForceOfBoth) {
    Fighter fighter = MakeFighter("Enemy", {}, {.pushIterations = 3});
    Play(fighter);
    fighter.health->ForceKill();
    engine::Rigidbody* head = fighter.Part("Head").Rigidbody();
    engine::Rigidbody* shin = fighter.Part("ShinL").Rigidbody();
    fighter.ragdoll->AddForce(head, {0, 0, 1});
    Frame();
    // Both pushes share one push record. This call replaces the head's entry while the first
    // routine is still under way, so that routine goes on with the shin and its force.
    fighter.ragdoll->AddForce(shin, {0, 0, 2});
    EXPECT_EQ(fighter.ragdoll->CurrentPushInfo().DamagedRigidbody.Get(), shin);
    EXPECT_EQ(fighter.ragdoll->CurrentPushInfo().Iterations, 3);
    Frames(6);
    // Both routines pushed the shin (3 + 3 impulses of 2 along Z against a body of 5 kg,
    // shared with the joints); the head got none.
    EXPECT_GT(shin->GetTransform().GetPosition().z, fighter.Part("Head").GetTransform().GetPosition().z);
}

TEST_F(RagdollTest, AStateWithoutAnEntryLeavesAPartAsItWasAndDisposalStopsOnlyTheStepImpulse) {
    Fighter fighter = MakeFighter("Enemy", {}, {.idleForce = {0, 0, 30}});
    Play(fighter);
    // The idle impulse of 30 along Z acts during these frames too, but with Z frozen it cannot
    // build up any speed.
    fighter.character->SwitchConstraints(true);
    Frames(5);
    const float moving = fighter.main->Rigidbody()->GetVelocity().z;
    EXPECT_LT(std::abs(moving), 1e-5f) << "Z is frozen while moving";
    // Overwriting the constraints with rotation only releases Z, so the same impulse now shows up
    // as velocity.
    fighter.main->Rigidbody()->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    Frames(2);
    EXPECT_GT(fighter.main->Rigidbody()->GetVelocity().z, 0.1f) << "the idle impulse pushes the main part";
    fighter.character->Dispose();
    // The body keeps the speed it already has after disposal, so the test compares with this value
    // instead of expecting zero.
    const float velocity = fighter.main->Rigidbody()->GetVelocity().z;
    Frames(2);
    EXPECT_LE(fighter.main->Rigidbody()->GetVelocity().z, velocity + 1e-4f) << "no impulse after disposal";

    fighter.ragdoll->ApplyNewCharacterState(CharacterState::None);
    EXPECT_TRUE(fighter.Part("Head").Rigidbody()->IsKinematic()) << "no entry for None";
    fighter.ragdoll->ApplyNewCharacterState(CharacterState::Killed);
    EXPECT_FALSE(fighter.Part("Head").Rigidbody()->IsKinematic()) << "state changes still reach the parts";
}

TEST_F(RagdollTest, ReEnablingAJointedPartRestoresItsRotationAndItsJoint) {
    Fighter fighter = MakeFighter("Enemy");
    Play(fighter);
    CollisionEntity& arm = fighter.Part("ArmL");
    engine::Rigidbody* spine = fighter.Part("Spine").Rigidbody();
    const engine::Quaternion rotation = arm.GetTransform().GetRotation();
    arm.SetEnabled(false);
    EXPECT_EQ(arm.ConfigurableJoint()->GetConnectedBody(), nullptr);
    // The arm is turned well away from its first pose while its joint is released. Without this
    // turn the rotation check below would pass even if nothing were restored.
    arm.GetTransform().SetRotation(engine::Quaternion::Euler(0, 0, 70));
    arm.SetEnabled(true);
    EXPECT_EQ(arm.ConfigurableJoint()->GetConnectedBody(), spine);
    const engine::Quaternion restored = arm.GetTransform().GetRotation();
    // A quaternion and its negative describe the same rotation, so a dot product of 1 or -1 means
    // equal; the absolute value accepts both.
    EXPECT_NEAR(std::abs(engine::Quaternion::Dot(restored, rotation)), 1.0f, 1e-5f);
    // Disposed: the part no longer lets go.
    fighter.character->Dispose();
    arm.SetEnabled(false);
    EXPECT_EQ(arm.ConfigurableJoint()->GetConnectedBody(), spine);
}

TEST_F(RagdollTest, TheJointedPartsIgnoreEachOtherAndTheExcludedColliders) {
    Fighter fighter = MakeFighter("Enemy");
    engine::GameObject* rope = engine::GameObject::Create("Rope");
    auto* ropeCollider = rope->AddComponent<engine::BoxCollider>();
    // The list is filled between MakeFighter and Play, so that it is in place when the ignored
    // pairs are set up.
    testsupport::ConfigureFields(*fighter.ragdoll, {{"_excludeColliders", {testsupport::Handle(ropeCollider)}}});
    Play(fighter);
    const engine::PhysicsWorld& world = engine::CurrentPhysicsWorld();
    EXPECT_TRUE(world.GetIgnoreCollision(*fighter.Part("Head").Collider(), *fighter.Part("ShinR").Collider()));
    // The same pair in the other order: the answer must not depend on which collider is named
    // first.
    EXPECT_TRUE(world.GetIgnoreCollision(*fighter.Part("ShinR").Collider(), *fighter.Part("Head").Collider()));
    EXPECT_TRUE(world.GetIgnoreCollision(*ropeCollider, *fighter.main->Collider()));
    EXPECT_TRUE(world.GetIgnoreCollision(*ropeCollider, *fighter.Part("HandL").Collider()));
    // The main part ignores the rope but not the fighter's own head, so it is not treated as one
    // of the jointed parts.
    EXPECT_FALSE(world.GetIgnoreCollision(*fighter.main->Collider(), *fighter.Part("Head").Collider()));
}

TEST_F(RagdollTest, TheSpringPullDrawsAPartToItsTarget) {
    Fighter fighter = MakeFighter("Enemy");
    Play(fighter);
    // The fighter is killed first because the parts of a living one are kinematic, and a spring
    // force would not move them.
    fighter.health->ForceKill();
    engine::GameObject* grip = engine::GameObject::Create("Grip");
    grip->GetTransform().SetPosition({0, 3, 0});
    CollisionEntity& hand = fighter.Part("HandR");
    // The target is the grip's position plus the attach offset: (0, 3, 0) + (0.5, 0, 0) = (0.5, 3,
    // 0).
    const Vector3 target{0.5f, 3, 0};
    const float before = engine::Vector3::Distance(hand.Rigidbody()->GetPosition(), target);
    hand.SetAttachInfo({.Speed = 3000, .Target = &grip->GetTransform(), .Offset = {0.5f, 0, 0}, .Drag = 4});
    EXPECT_FLOAT_EQ(hand.Rigidbody()->GetDrag(), 4);
    Frames(60);
    EXPECT_LT(engine::Vector3::Distance(hand.Rigidbody()->GetPosition(), target), before * 0.5f);
    hand.SetAttachInfo(CollisionEntityAttachInfo::ZeroAttach());
    Frames(60);
    EXPECT_LT(hand.Rigidbody()->GetPosition().y, 2.0f) << "let go, it falls";
}

}  // namespace
