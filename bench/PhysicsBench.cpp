#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

// One ray cast through a field of 1,000 static boxes on a 40 x 25 grid, aimed down at one of them.
static void BM_RaycastAmongThousandStaticColliders(benchmark::State& state) {
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>()});
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Box");
        object->GetTransform().SetPosition({static_cast<float>(i % 40) * 2.0f, 0, static_cast<float>(i / 40) * 2.0f});
        object->AddComponent<engine::BoxCollider>();
    }
    engine::PhysicsWorld& world = engine::CurrentPhysicsWorld();
    world.SyncTransforms();
    engine::RaycastHit hit;
    for (auto _ : state) {
        const bool found = world.Raycast({21.0f, 10.0f, 24.0f}, engine::Vector3::Down(), hit, 100.0f);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_RaycastAmongThousandStaticColliders);

// One physics step of 100 boxes falling in a 10 x 10 grid onto a floor, measured while they
// are in the air and while they land and pile (the world is rebuilt every 150 steps).
static void BM_StepHundredFallingBodies(benchmark::State& state) {
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>()});
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Box");
        object->AddComponent<engine::BoxCollider>();
        bodies.push_back(object->AddComponent<engine::Rigidbody>());
    }
    auto drop = [&] {
        for (int i = 0; i < 100; ++i) {
            const float x = static_cast<float>(i % 10) * 1.5f - 7;
            const float z = static_cast<float>(i / 10) * 1.5f - 7;
            bodies[i]->SetPosition({x, 5.0f + static_cast<float>(i % 7), z});
            bodies[i]->SetVelocity({0, 0, 0});
            bodies[i]->SetAngularVelocity({0, 0, 0});
        }
    };
    engine::PhysicsWorld& world = engine::CurrentPhysicsWorld();
    drop();
    int steps = 0;
    for (auto _ : state) {
        if (++steps % 150 == 0) {
            state.PauseTiming();
            drop();
            state.ResumeTiming();
        }
        world.Step(0.02f);
    }
}
BENCHMARK(BM_StepHundredFallingBodies);
