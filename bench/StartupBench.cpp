// Start-up on the shipped content, from opening the loading scene to the end of the main
// scene's steps, on a fixed 0.02 s step. The manual clock makes the timed waits (splash, step
// delays) cost no CPU, so the figure is the CPU work of start-up itself.
#include <benchmark/benchmark.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "framework/loading/LoadingGameEntryPoint.h"

namespace {

void BM_StartupToEndOfMainSceneSteps(benchmark::State& state) {
    for (auto _ : state) {
        auto clock = std::make_shared<engine::ManualClock>();
        engine::Runtime runtime(engine::RuntimeOptions{.clock = clock, .contentDir = GAME_CONTENT_DIR});
        engine::InstallContent(runtime);
        runtime.Scenes().LoadScene(0);
        auto* entry = runtime.Scenes().FindActiveObject("LoadingGameEntryPoint")->GetComponent<GameLoading::LoadingGameEntryPoint>();
        int frames = 0;
        while (!entry->IsFinished() && frames < 2000) {
            clock->Advance(0.02);
            runtime.RunFrame();
            ++frames;
        }
        if (!entry->IsFinished()) state.SkipWithError("start-up did not finish");
        state.counters["frames"] = frames;
    }
}
BENCHMARK(BM_StartupToEndOfMainSceneSteps)->Unit(benchmark::kMillisecond);

}  // namespace
