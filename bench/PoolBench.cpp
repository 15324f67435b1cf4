// Cost of taking an object from a pool and returning it (target: at most 1 us for the pair),
// with a pool holding `range(0)` other free instances, and of one pooled effect played and
// returned through its handle.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "framework/pools/EffectsManager.h"
#include "framework/pools/PoolManager.h"

namespace {

// A bullet-like template: a root with a particle system (enable and disable hooks) and one child.
engine::GameObject* MakeTemplate() {
    engine::GameObject* root = engine::GameObject::CreateTemplate("Bullet");
    root->AddComponent<engine::ParticleSystem>();
    engine::GameObject* child = engine::GameObject::CreateTemplate("Trail");
    child->GetTransform().SetParent(&root->GetTransform(), false);
    return root;
}

void BM_PoolTakeAndReturn(benchmark::State& state) {
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>()});
    PoolManager& pools = *PoolManager::Instance();
    engine::GameObject* bullet = MakeTemplate();
    pools.InitializePoolForObject(bullet, static_cast<int>(state.range(0)) + 1, false);
    engine::Transform* parent = state.range(1) != 0 ? &engine::GameObject::Create("Level")->GetTransform() : nullptr;
    const engine::Vector3 position{1, 2, 3};
    const engine::Quaternion rotation = engine::Quaternion::Euler(0, 90, 0);
    for (auto _ : state) {
        engine::GameObject* instance = pools.GetFromPool(bullet, position, rotation, parent);
        benchmark::DoNotOptimize(instance);
        pools.ReturnToPool(instance);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolTakeAndReturn)->ArgNames({"free", "parent"})->Args({0, 0})->Args({0, 1})->Args({100, 0})->Args({1000, 0});

void BM_EffectPlayAndReturn(benchmark::State& state) {
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>()});
    engine::GameObject* spark = MakeTemplate();
    EffectSpawnInfo info;
    info.SourceEffect = spark->GetComponent<engine::ParticleSystem>();
    info.ShouldAutoDestroy = state.range(0) != 0;
    engine::Transform& point = engine::GameObject::Create("SpawnPoint")->GetTransform();
    EffectsManager& effects = EffectsManager::Instance();
    for (auto _ : state) {
        std::shared_ptr<SpawnedEffect> effect = effects.PlayEffect(info, &point);
        effect->DestroyEffectImmediate(true);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EffectPlayAndReturn)->ArgName("autoDestroy")->Arg(0)->Arg(1);

}  // namespace
