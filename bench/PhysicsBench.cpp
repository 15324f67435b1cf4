#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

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
