// One physics step of a level's fighters: half alive (standing, body parts carried, the upright
// main part simulated) and half dead (limp ragdolls of 11 bodies and 10 joints on the floor),
// every fighter component running (one whole frame holding one fixed step), beside the same
// bodies, joints and states stepped by raw Bullet in the same run. The fighters are copies of
// the shipped enemy template; the raw world is rebuilt from their poses and shapes after the
// dead ones have fallen, so both step the same scene.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "game/fighters/Character.h"

namespace {

using engine::Vector3;

constexpr float Step = 0.02f;
constexpr int SettleFrames = 60;

btTransform PoseOf(const engine::Transform& transform) { return btTransform(ToBt(transform.GetRotation()), ToBt(transform.GetPosition())); }

// Bullet lets a resting island sleep once all of its bodies have been slow for 2 seconds; on a
// pile of capsules that moment depends on contact noise, which differs between any two worlds.
// Both worlds keep every body awake, so both step the same work every time.
void KeepAwake(btDynamicsWorld& world) {
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        btCollisionObject* object = world.getCollisionObjectArray()[i];
        if (!object->isStaticObject() && !object->isKinematicObject()) object->forceActivationState(DISABLE_DEACTIVATION);
    }
}

struct Level {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Runtime runtime{engine::RuntimeOptions{.clock = clock, .contentDir = GAME_CONTENT_DIR}};
    std::vector<Character*> fighters;

    explicit Level(int count) {
        engine::InstallContent(runtime);
        engine::AssetDatabase& database = runtime.Service<engine::AssetDatabase>();
        const engine::GameObject* source = nullptr;
        for (const engine::ContentEntry& entry : database.Index().Entries())
            if (entry.projectPath == "Assets/Prefabs/Fighters/Enemy_Thug.prefab")
                source = dynamic_cast<const engine::GameObject*>(database.LoadGuid(entry.guid));
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        const int perRow = 10;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* copy = engine::Instantiate(*source);
            copy->GetTransform().SetPosition({static_cast<float>(i % perRow) * 4.0f - 18, 0, static_cast<float>(i / perRow) * 4.0f});
            Character* fighter = copy->GetComponent<Character>();
            fighter->Initialize();
            // As the level does: a dead fighter is disposed.
            fighter->OnKilled.Add([](Character& dead) { dead.Dispose(); });
            fighter->StartLevel();
            fighters.push_back(fighter);
        }
        for (int i = 0; i < count; i += 2) fighters[i]->HealthComponent()->ForceKill();
        for (int i = 0; i < SettleFrames; ++i) Frame();
        KeepAwake(engine::CurrentPhysicsWorld().Internal().world);
    }
    void Frame() {
        clock->Advance(Step);
        runtime.RunFrame();
    }
};

// The same scene in a bare Bullet world: each standing fighter's main part (all axes frozen),
// each dead fighter's 11 parts and 10 joints with the engine's limits, at the engine's poses.
struct RawScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btMotionState>> states;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;

    // As the engine builds a body: its colliders in a compound, the angular damping it sets.
    btRigidBody* AddBody(std::unique_ptr<btCollisionShape> child, Vector3 center, float mass, const btTransform& pose) {
        auto shape = std::make_unique<btCompoundShape>();
        shape->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(center)), child.get());
        shapes.push_back(std::move(child));
        btRigidBody* body = AddBody(std::move(shape), mass, pose);
        body->setDamping(0, 0.05f);
        return body;
    }
    btRigidBody* AddBody(std::unique_ptr<btCollisionShape> shape, float mass, const btTransform& pose) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = pose;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        shapes.push_back(std::move(shape));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
    static std::unique_ptr<btCollisionShape> ShapeOf(const engine::Collider& collider) {
        if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
            const btVector3 half = ToBt(box->GetSize()) * 0.5f;
            auto shape = std::make_unique<btBoxShape>(half);
            shape->setMargin(std::min<btScalar>(0.04f, std::min({half.x(), half.y(), half.z()}) * 0.5f));
            return shape;
        }
        const auto& capsule = dynamic_cast<const engine::CapsuleCollider&>(collider);
        const float radius = capsule.GetRadius(), cylinder = std::max(0.0f, capsule.GetHeight() - 2 * radius);
        if (capsule.GetDirection() == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    }

    explicit RawScene(const Level& level) {
        const engine::PhysicsSettings& settings = engine::CurrentPhysicsSettings();
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = settings.solverIterations + settings.solverVelocityIterations;
        AddBody(std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100)), 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        for (const Character* fighter : level.fighters) {
            const CharacterRagdollController& ragdoll = *fighter->GetCharacterRagdollController();
            if (!ragdoll.IsRagdoll()) {
                const CollisionEntity& main = *ragdoll.MainEntity();
                const auto& capsule = dynamic_cast<const engine::CapsuleCollider&>(*main.Collider());
                btRigidBody* body = AddBody(ShapeOf(capsule), capsule.GetCenter(), main.Rigidbody()->GetMass(), PoseOf(main.GetTransform()));
                body->setLinearFactor(btVector3(0, 0, 0));
                body->setAngularFactor(btVector3(0, 0, 0));
                continue;
            }
            std::map<const engine::Rigidbody*, btRigidBody*> raw;
            for (const auto& part : ragdoll.RagdollEntities())
                raw[part->Rigidbody()] = AddBody(ShapeOf(*part->Collider()), {}, part->Rigidbody()->GetMass(), PoseOf(part->GetTransform()));
            for (const auto& part : ragdoll.RagdollEntities()) {
                const engine::ConfigurableJoint* joint = part->ConfigurableJoint();
                if (joint == nullptr) continue;
                btRigidBody& own = *raw.at(part->Rigidbody());
                btRigidBody& parent = *raw.at(joint->GetConnectedBody());
                const btTransform inOwn(btQuaternion::getIdentity(), ToBt(joint->GetAnchor()));
                const btTransform inParent = parent.getWorldTransform().inverse() * own.getWorldTransform() * inOwn;
                auto constraint = std::make_unique<btGeneric6DofSpring2Constraint>(parent, own, inParent, inOwn);
                constraint->setLinearLowerLimit(btVector3(0, 0, 0));
                constraint->setLinearUpperLimit(btVector3(0, 0, 0));
                const float radians = SIMD_PI / 180;
                constraint->setAngularLowerLimit(btVector3(joint->GetLowAngularXLimit(), -joint->GetAngularYLimit(), -joint->GetAngularZLimit()) * radians);
                constraint->setAngularUpperLimit(btVector3(joint->GetHighAngularXLimit(), joint->GetAngularYLimit(), joint->GetAngularZLimit()) * radians);
                world.addConstraint(constraint.get(), true);
                joints.push_back(std::move(constraint));
            }
        }
        KeepAwake(world);
    }
    ~RawScene() {
        for (const auto& joint : joints) world.removeConstraint(joint.get());
        for (const auto& body : bodies) world.removeRigidBody(body.get());
    }
};

void BM_FightersFrame(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) level.Frame();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FightersFrame)->Arg(10)->Arg(100)->Complexity(benchmark::oN);

void BM_RawBulletFightersStep(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    RawScene raw(level);
    for (auto _ : state) raw.world.stepSimulation(Step, 0, Step);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RawBulletFightersStep)->Arg(10)->Arg(100)->Complexity(benchmark::oN);

}  // namespace
