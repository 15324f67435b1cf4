// Cost of recording one level's progress: the whole per-level map is written to the save file
// at every record (target: at most 40 us). The map holds one record per distinct level name,
// so its size is bounded by the levels in the content, a few dozen in a game of this kind.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "framework/statistics/StatisticsManager.h"

namespace {

void BM_StatisticsSaveLevelProgress(benchmark::State& state) {
    // A fresh temporary save folder, removed with the runtime.
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>()});
    StatisticsManager& statistics = StatisticsManager::Instance();
    const int levels = static_cast<int>(state.range(0));
    for (int i = 0; i < levels; ++i)
        statistics.SaveLevelProgress("level_" + std::to_string(i), CommonLevelSaveInfo::CompletedDefault);
    const std::string played = "level_played";
    float time = 0;
    for (auto _ : state) {
        // An unfinished record is always replaced, so every iteration writes.
        time += 1;
        statistics.SaveLevelProgress(played, {0.5f, false, time});
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StatisticsSaveLevelProgress)->Arg(10)->Arg(50)->Arg(200);

}  // namespace
