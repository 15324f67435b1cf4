// One headless frame of a scene whose objects each have an update hook.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

class Spinner final : public engine::Behaviour {
    ENGINE_CLASS(Spinner, engine::Behaviour)

public:
    void Update() override { ++_ticks; }
    long _ticks = 0;
};

void BM_HeadlessFrameWith1000UpdatingObjects(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Runtime runtime(engine::RuntimeOptions{.clock = clock});
    for (int i = 0; i < 1000; ++i) engine::GameObject::Create("Spinner")->AddComponent<Spinner>();
    // An untimed frame first, so that whatever the 1000 new objects cost only once stays out of
    // the measured loop.
    runtime.RunFrame();
    for (auto _ : state) {
        // The manual clock is moved by hand, 16 ms per iteration, so the simulated frame time
        // doesn't depend on how fast the loop runs.
        clock->Advance(0.016);
        runtime.RunFrame();
    }
}
BENCHMARK(BM_HeadlessFrameWith1000UpdatingObjects);

}  // namespace
