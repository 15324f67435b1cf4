// How the core's per-frame paths grow with their size: destroying many objects in one frame
// (roots, a wide hierarchy, children of a parent that stays), the routine pass, a service
// lookup among many services, and an event raise to handlers with large captures. Each runs
// at a few sizes, so a quadratic path shows as a curve rather than a line.
#include <benchmark/benchmark.h>

#include <array>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

namespace {

class Part final : public engine::Behaviour {
    ENGINE_CLASS(Part, engine::Behaviour)

public:
    void OnDestroy() override { ++destroyed; }
    static inline long destroyed = 0;
};

engine::RuntimeOptions Headless(std::shared_ptr<engine::ManualClock> clock) {
    engine::RuntimeOptions options;
    options.clock = std::move(clock);
    return options;
}

engine::GameObject* MakeUnit(engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create("Unit");
    for (int i = 0; i < 3; ++i) object->AddComponent<Part>();
    if (parent != nullptr) object->GetTransform().SetParent(parent, false);
    return object;
}

enum class Shape { Roots, OneHierarchy, ChildrenOfALivingParent };

// One frame that carries out the destruction of N objects with 3 components each.
void DestroyInOneFrame(benchmark::State& state, Shape shape) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Runtime runtime(Headless(clock));
    const int count = static_cast<int>(state.range(0));
    engine::GameObject* keeper = engine::GameObject::Create("Keeper");
    for (auto _ : state) {
        state.PauseTiming();
        engine::GameObject* root = shape == Shape::OneHierarchy ? engine::GameObject::Create("Level") : nullptr;
        engine::Transform* parent = shape == Shape::Roots ? nullptr : root != nullptr ? &root->GetTransform() : &keeper->GetTransform();
        std::vector<engine::GameObject*> units;
        units.reserve(count);
        for (int i = 0; i < count; ++i) units.push_back(MakeUnit(parent));
        clock->Advance(0.016);
        runtime.RunFrame();
        state.ResumeTiming();
        if (root != nullptr) {
            engine::Object::Destroy(root);
        } else {
            for (engine::GameObject* unit : units) engine::Object::Destroy(unit);
        }
        clock->Advance(0.016);
        runtime.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_DestroyRootsInOneFrame(benchmark::State& state) { DestroyInOneFrame(state, Shape::Roots); }
void BM_DestroyAHierarchyInOneFrame(benchmark::State& state) { DestroyInOneFrame(state, Shape::OneHierarchy); }
void BM_DestroyChildrenOfALivingParentInOneFrame(benchmark::State& state) {
    DestroyInOneFrame(state, Shape::ChildrenOfALivingParent);
}
BENCHMARK(BM_DestroyRootsInOneFrame)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyAHierarchyInOneFrame)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyChildrenOfALivingParentInOneFrame)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

engine::Routine EveryFrame() {
    for (;;) co_await engine::NextFrame{};
}

// A frame whose routine pass resumes N routines (on 100 hosts).
void BM_RoutinePass(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Runtime runtime(Headless(clock));
    std::vector<engine::Component*> hosts;
    for (int i = 0; i < 100; ++i) hosts.push_back(engine::GameObject::Create("Host")->AddComponent<engine::Behaviour>());
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) runtime.Routines().Start(hosts[i % hosts.size()], EveryFrame());
    runtime.RunFrame();
    for (auto _ : state) {
        clock->Advance(0.016);
        runtime.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutinePass)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMicrosecond);

template <int I>
struct Filler {
    int value = I;
};

template <int... I>
void MakeFillers(engine::Runtime& runtime, std::integer_sequence<int, I...>) {
    (runtime.Service<Filler<I>>(), ...);
}

struct Looked {
    int value = 1;
};

// The lookup behind every singleton's Instance(), made after `Count` other services.
template <int Count>
void BM_ServiceLookup(benchmark::State& state) {
    engine::Runtime runtime(Headless(std::make_shared<engine::ManualClock>()));
    MakeFillers(runtime, std::make_integer_sequence<int, Count>());
    runtime.Service<Looked>();
    for (auto _ : state) benchmark::DoNotOptimize(&runtime.Service<Looked>());
}
BENCHMARK(BM_ServiceLookup<16>);
BENCHMARK(BM_ServiceLookup<150>);
BENCHMARK(BM_ServiceLookup<400>);

// One raise to N handlers whose captures are too big for std::function's own buffer.
void BM_EventRaise(benchmark::State& state) {
    engine::Runtime runtime(Headless(std::make_shared<engine::ManualClock>()));
    engine::Event<int> event;
    long sum = 0;
    const std::array<long*, 4> targets{&sum, &sum, &sum, &sum};
    for (int i = 0; i < state.range(0); ++i) event.Add([targets](int value) { *targets[value & 3] += value; });
    for (auto _ : state) event.Raise(1);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(16)->Arg(256);

}  // namespace
