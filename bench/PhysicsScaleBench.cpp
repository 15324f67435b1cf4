// How body changes scale: activating a body made of many child colliders, switching a ragdoll's
// limbs between kinematic and dynamic, and a steady step of resting boxes. The raw Bullet
// programs beside them do the least Bullet itself needs for the same change, so the figures
// show what the engine adds on top.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::GameObject;
using engine::Vector3;

engine::Runtime MakeRuntime() { return engine::Runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>()}); }

GameObject* MakeFloor() {
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    return floor;
}

// The child boxes of a compound body: a row per ten, 0.3 m apart.
Vector3 ChildPosition(int i) { return {static_cast<float>(i % 10) * 0.3f, 0, static_cast<float>(i / 10) * 0.3f}; }

// One body on a root object with `count` child objects carrying a box collider each.
GameObject* MakeCompoundBody(int count) {
    GameObject* root = GameObject::Create("Body");
    root->GetTransform().SetPosition({0, 5, 0});
    root->AddComponent<engine::Rigidbody>();
    for (int i = 0; i < count; ++i) {
        GameObject* child = GameObject::Create("Part");
        child->GetTransform().SetParent(&root->GetTransform(), false);
        child->GetTransform().SetLocalPosition(ChildPosition(i));
        child->AddComponent<engine::BoxCollider>()->SetSize({0.25f, 0.25f, 0.25f});
    }
    return root;
}

// Activating an inactive body of N child colliders until it is in the simulation (the world
// syncs, as before a step or a query). Deactivating it again is not timed.
void BM_ActivateBodyWithChildColliders(benchmark::State& state) {
    engine::Runtime runtime = MakeRuntime();
    engine::PhysicsWorld& world = engine::CurrentPhysicsWorld();
    GameObject* body = MakeCompoundBody(static_cast<int>(state.range(0)));
    body->SetActive(false);
    world.SyncTransforms();
    for (auto _ : state) {
        body->SetActive(true);
        world.SyncTransforms();
        state.PauseTiming();
        body->SetActive(false);
        world.SyncTransforms();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ActivateBodyWithChildColliders)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Complexity(benchmark::oN);

// A Bullet world as the engine's is made, without the engine around it.
struct RawWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

// Raw Bullet: a compound of N boxes made, its body put in a world with a floor; removing and
// freeing it is not timed.
void BM_RawBulletCompoundBodyIntoWorld(benchmark::State& state) {
    RawWorld raw;
    btDiscreteDynamicsWorld& world = raw.world;
    btBoxShape floorShape(btVector3(20, 0.5f, 20));
    btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape));
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(&floor);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto compound = std::make_unique<btCompoundShape>();
        std::vector<std::unique_ptr<btBoxShape>> boxes;
        for (int i = 0; i < count; ++i) {
            boxes.push_back(std::make_unique<btBoxShape>(btVector3(0.125f, 0.125f, 0.125f)));
            const Vector3 at = ChildPosition(i);
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)), boxes.back().get());
        }
        btVector3 inertia;
        compound->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get(), inertia);
        info.m_startWorldTransform.setOrigin(btVector3(0, 5, 0));
        auto body = std::make_unique<btRigidBody>(info);
        world.addRigidBody(body.get());
        state.PauseTiming();
        world.removeRigidBody(body.get());
        body.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RawBulletCompoundBodyIntoWorld)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Complexity(benchmark::oN);

// The limbs of a standing ragdoll: where each is, its size, and the limb it hangs from.
struct Limb {
    Vector3 position;
    Vector3 size;
    int parent;
};
constexpr Limb Limbs[] = {
    {{0, 1.0f, 0}, {0.3f, 0.2f, 0.2f}, -1},       // pelvis
    {{0, 1.3f, 0}, {0.3f, 0.35f, 0.2f}, 0},       // spine
    {{0, 1.65f, 0}, {0.22f, 0.22f, 0.22f}, 1},    // head
    {{-0.3f, 1.4f, 0}, {0.3f, 0.1f, 0.1f}, 1},    // left upper arm
    {{-0.6f, 1.4f, 0}, {0.3f, 0.09f, 0.09f}, 3},  // left forearm
    {{0.3f, 1.4f, 0}, {0.3f, 0.1f, 0.1f}, 1},     // right upper arm
    {{0.6f, 1.4f, 0}, {0.3f, 0.09f, 0.09f}, 5},   // right forearm
    {{-0.1f, 0.7f, 0}, {0.14f, 0.4f, 0.14f}, 0},  // left thigh
    {{-0.1f, 0.3f, 0}, {0.12f, 0.4f, 0.12f}, 7},  // left shin
    {{0.1f, 0.7f, 0}, {0.14f, 0.4f, 0.14f}, 0},   // right thigh
    {{0.1f, 0.3f, 0}, {0.12f, 0.4f, 0.12f}, 9},   // right shin
};
constexpr int LimbCount = static_cast<int>(std::size(Limbs));

// 11 bodies joined by configurable joints (linear axes locked, angular ones limited).
std::vector<engine::Rigidbody*> MakeRagdoll() {
    std::vector<engine::Rigidbody*> bodies;
    for (const Limb& limb : Limbs) {
        GameObject* object = GameObject::Create("Limb");
        object->GetTransform().SetPosition(limb.position);
        object->AddComponent<engine::BoxCollider>()->SetSize(limb.size);
        bodies.push_back(object->AddComponent<engine::Rigidbody>());
        if (limb.parent < 0) continue;
        auto* joint = object->AddComponent<engine::ConfigurableJoint>();
        joint->SetXMotion(engine::ConfigurableJointMotion::Locked);
        joint->SetYMotion(engine::ConfigurableJointMotion::Locked);
        joint->SetZMotion(engine::ConfigurableJointMotion::Locked);
        joint->SetAngularXMotion(engine::ConfigurableJointMotion::Limited);
        joint->SetAngularYMotion(engine::ConfigurableJointMotion::Limited);
        joint->SetAngularZMotion(engine::ConfigurableJointMotion::Limited);
        joint->SetLowAngularXLimit(-40);
        joint->SetHighAngularXLimit(40);
        joint->SetAngularYLimit(30);
        joint->SetAngularZLimit(30);
        const Vector3 towardsParent = Limbs[limb.parent].position - limb.position;
        joint->SetAnchor(towardsParent * 0.5f);
        joint->SetConnectedBody(bodies[limb.parent]);
    }
    return bodies;
}

// One switch of all 11 limbs (kinematic, then dynamic on the next iteration), until the world
// has applied it, as it does before the next step or query.
void BM_RagdollLimbsSwitchKinematicDynamic(benchmark::State& state) {
    engine::Runtime runtime = MakeRuntime();
    engine::PhysicsWorld& world = engine::CurrentPhysicsWorld();
    MakeFloor();
    const std::vector<engine::Rigidbody*> limbs = MakeRagdoll();
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
    bool kinematic = false;
    for (auto _ : state) {
        kinematic = !kinematic;
        for (engine::Rigidbody* limb : limbs) limb->SetIsKinematic(kinematic);
        world.SyncTransforms();
    }
}
BENCHMARK(BM_RagdollLimbsSwitchKinematicDynamic);

// Raw Bullet: the same 11 boxes and 10 joints; a switch changes each body's flags, mass and
// activation in place, the cheapest way Bullet allows.
void BM_RawBulletRagdollSwitchKinematicDynamic(benchmark::State& state) {
    RawWorld raw;
    btDiscreteDynamicsWorld& world = raw.world;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;
    for (const Limb& limb : Limbs) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(limb.size.x, limb.size.y, limb.size.z) * 0.5f));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform.setOrigin(btVector3(limb.position.x, limb.position.y, limb.position.z));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        if (limb.parent < 0) continue;
        btRigidBody& parent = *bodies[limb.parent];
        btRigidBody& own = *bodies.back();
        const Vector3 half = (Limbs[limb.parent].position - limb.position) * 0.5f;
        const btTransform inOwn(btQuaternion::getIdentity(), btVector3(half.x, half.y, half.z));
        const btTransform inParent = parent.getWorldTransform().inverse() * own.getWorldTransform() * inOwn;
        joints.push_back(std::make_unique<btGeneric6DofSpring2Constraint>(parent, own, inParent, inOwn));
        world.addConstraint(joints.back().get(), true);
    }
    bool kinematic = false;
    for (auto _ : state) {
        kinematic = !kinematic;
        for (const auto& body : bodies) {
            btVector3 inertia(0, 0, 0);
            if (!kinematic) body->getCollisionShape()->calculateLocalInertia(1, inertia);
            body->setMassProps(kinematic ? 0 : 1, inertia);
            body->setCollisionFlags(kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
            body->updateInertiaTensor();
            body->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        }
        benchmark::ClobberMemory();
    }
    for (const auto& joint : joints) world.removeConstraint(joint.get());
    for (const auto& body : bodies) world.removeRigidBody(body.get());
}
BENCHMARK(BM_RawBulletRagdollSwitchKinematicDynamic);

// One step of 50 boxes resting on a floor (5 x 10, settled first), each contact persisting.
void BM_StepFiftyRestingBoxes(benchmark::State& state) {
    engine::Runtime runtime = MakeRuntime();
    engine::PhysicsWorld& world = engine::CurrentPhysicsWorld();
    MakeFloor();
    for (int i = 0; i < 50; ++i) {
        GameObject* box = GameObject::Create("Box");
        box->GetTransform().SetPosition({static_cast<float>(i % 10) * 1.5f - 7, 0.5f, static_cast<float>(i / 10) * 1.5f - 3});
        box->AddComponent<engine::BoxCollider>();
        box->AddComponent<engine::Rigidbody>();
    }
    for (int i = 0; i < 100; ++i) world.Step(0.02f);
    for (auto _ : state) world.Step(0.02f);
}
BENCHMARK(BM_StepFiftyRestingBoxes);

}  // namespace
