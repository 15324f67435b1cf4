#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

class PhysicsStepTest : public PhysicsFixture {};

// Bodies nested in one hierarchy (as a ragdoll's limbs are) whose bodies joined the world
// children first: writing a parent's pose back moves its child objects, so the poses must go
// back parents first, or each child would be dragged along by its falling parent every step.
TEST_F(PhysicsStepTest, NestedBodiesFallTogetherWhateverOrderTheyJoinedIn) {
    std::vector<GameObject*> chain;
    for (int i = 0; i < 4; ++i) {
        GameObject* object = GameObject::Create("Part" + std::to_string(i));
        if (i > 0) object->GetTransform().SetParent(&chain.back()->GetTransform(), false);
        object->GetTransform().SetPosition({2.0f * static_cast<float>(i), 10, 0});
        object->AddComponent<BoxCollider>();
        chain.push_back(object);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->AddComponent<Rigidbody>();
    World().SyncTransforms();
    for (int i = 0; i < 25; ++i) World().Step(0.02f);
    const float fallen = chain.front()->GetTransform().GetPosition().y;
    EXPECT_LT(fallen, 9.0f);
    for (GameObject* part : chain) {
        EXPECT_NEAR(part->GetTransform().GetPosition().y, fallen, 1e-3f) << part->GetName();
        EXPECT_NEAR(part->GetComponent<Rigidbody>()->GetPosition().y, fallen, 1e-3f) << part->GetName();
    }
}

TEST_F(PhysicsStepTest, ASteadyStepOfRestingBodiesAllocatesNothing) {
    if (!testsupport::AllocationCountingAvailable()) GTEST_SKIP() << "allocation counting is compiled out under the sanitizers";
    std::vector<ContactRecorder*> recorders{MakeFloor()->AddComponent<ContactRecorder>()};
    // 50 boxes on the floor, five more on top of the first five.
    for (int i = 0; i < 55; ++i) {
        const float x = static_cast<float>(i % 10) * 1.5f - 7;
        const float z = i < 50 ? static_cast<float>(i / 10) * 1.5f - 3 : -3;
        recorders.push_back(MakeBox("Box", {x, i < 50 ? 0.5f : 1.5f, z})->AddComponent<ContactRecorder>());
    }
    // A chain hanging from the world brings joints into the step.
    Rigidbody* link = nullptr;
    for (int i = 0; i < 4; ++i) {
        GameObject* next = MakeBox("Link", {0, 10 - 1.2f * static_cast<float>(i), 8});
        auto* joint = next->AddComponent<FixedJoint>();
        joint->SetAnchor({0, 0.6f, 0});
        joint->SetConnectedBody(link);
        link = BodyOf(next);
    }
    std::vector<std::size_t> seen;
    auto recorded = [&] {
        seen.clear();
        for (const ContactRecorder* recorder : recorders) seen.push_back(recorder->collisions.size());
        return seen;
    };
    for (int i = 0; i < 50; ++i) World().Step(0.02f);
    const std::vector<std::size_t> before = recorded();
    for (std::size_t box = 1; box <= 50; ++box) ASSERT_EQ(before[box], 2u - (box > 5)) << "box " << box << " began its contacts";

    // Awake at first, then asleep: both kinds of rest are steady.
    std::size_t allocations = 0;
    {
        testsupport::AllocationScope scope;
        for (int i = 0; i < 150; ++i) World().Step(0.02f);
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(recorded(), before) << "the contacts persisted: nothing began again";
}

// The same scene stepped the same way in a fresh runtime each time: a floor, three stacks of
// five boxes, a jointed chain swinging from the world and a fast ball thrown into a stack.
// Returns a hash of every body's pose and velocities, taken every ten steps.
std::uint64_t RunScene(bool& thrownHit) {
    auto clock = std::make_shared<ManualClock>();
    Runtime runtime(RuntimeOptions{.clock = clock});
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    std::vector<Rigidbody*> bodies;
    auto makeBody = [&](Vector3 position) {
        GameObject* object = GameObject::Create("Body");
        object->GetTransform().SetPosition(position);
        object->AddComponent<BoxCollider>();
        bodies.push_back(object->AddComponent<Rigidbody>());
        return object;
    };
    for (int stack = 0; stack < 3; ++stack)
        for (int level = 0; level < 5; ++level) makeBody({static_cast<float>(stack) * 3 - 3, 0.5f + static_cast<float>(level), 0});
    for (int link = 0; link < 5; ++link) {
        GameObject* object = makeBody({6 + static_cast<float>(link) * 1.2f, 8, 0});
        auto* joint = object->AddComponent<ConfigurableJoint>();
        joint->SetXMotion(ConfigurableJointMotion::Locked);
        joint->SetYMotion(ConfigurableJointMotion::Locked);
        joint->SetZMotion(ConfigurableJointMotion::Locked);
        joint->SetAnchor({-0.6f, 0, 0});
        if (link > 0) joint->SetConnectedBody(bodies[bodies.size() - 2]);
    }
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform().SetPosition({-3, 2.5f, -12});
    ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
    Rigidbody* thrown = ball->AddComponent<Rigidbody>();
    thrown->SetMass(5);
    thrown->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    thrown->SetVelocity({0, 2, 60});
    bodies.push_back(thrown);

    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](float value) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) hash = (hash ^ ((bits >> shift) & 0xFF)) * 1099511628211ull;
    };
    for (int step = 1; step <= 300; ++step) {
        clock->Advance(0.02);
        runtime.RunFrame();
        if (step % 10 != 0) continue;
        for (const Rigidbody* body : bodies) {
            const Vector3 position = body->GetPosition();
            const Quaternion rotation = body->GetRotation();
            const Vector3 velocity = body->GetVelocity();
            const Vector3 angular = body->GetAngularVelocity();
            for (float value : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w, velocity.x,
                                velocity.y, velocity.z, angular.x, angular.y, angular.z})
                mix(value);
        }
    }
    const Vector3 hitBox = bodies[2]->GetPosition();
    thrownHit = hitBox.z > 0.5f || hitBox.y < 0.4f;
    return hash;
}

TEST(PhysicsDeterminismTest, TheSameSceneSteppedTheSameWayGivesTheSamePoses) {
    bool thrownHit = false;
    const std::uint64_t first = RunScene(thrownHit);
    EXPECT_TRUE(thrownHit) << "the thrown ball reaches its stack, so the hash covers a collision";
    // Each later run starts with the heap laid out differently, so an order taken from
    // addresses would show.
    std::vector<std::unique_ptr<char[]>> ballast;
    for (int run = 0; run < 3; ++run) {
        for (int i = 0; i < 40 * (run + 1); ++i) ballast.push_back(std::make_unique<char[]>(24 + 40 * (i % 7)));
        EXPECT_EQ(RunScene(thrownHit), first) << "run " << run + 2;
    }
}

}  // namespace
